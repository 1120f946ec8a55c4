// The card faces' messages (see messages.h).
#include "cardrun/messages.h"

namespace cardrun {

std::string FailureMessage(const platform::Failure& failure, const std::string& subject) {
  std::string message = failure.file;
  if (failure.line > 0) message += " line " + std::to_string(failure.line);
  return message + ": " + (subject.empty() ? "" : subject + " ") + failure.what;
}

std::string Shown(std::string_view text) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string shown;
  shown.reserve(text.size());
  for (const char c : text) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) {
      shown += "\\x";
      shown += kDigits[byte >> 4];
      shown += kDigits[byte & 15];
    } else {
      shown += c;
    }
  }
  return shown;
}

}  // namespace cardrun
