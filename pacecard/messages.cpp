// pacecard's messages (see messages.h).
#include "pacecard/messages.h"

#include <cctype>
#include <cstddef>

namespace pacecard {
namespace {

// At most this many messages on the records of a card, then their count.
constexpr size_t kRecordMessages = 10;

// A text of the message alone, with its blanks around it taken off and lower case first.
std::string Plain(std::string text) {
  const size_t first = text.find_first_not_of(' ');
  text.erase(0, first == std::string::npos ? text.size() : first);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
  return text;
}

}  // namespace

std::string FailureMessage(const platform::RunFailure& failure, const std::string& file,
                           const std::string& subject) {
  using What = platform::RunFailure::What;
  const std::string named = failure.file().empty() ? file : failure.file();
  const std::string before = subject.empty() ? "" : subject + " ";
  switch (failure.what_failed()) {
    case What::kCannotOpen:
      return named + ": " + before + "cannot be opened";
    case What::kCannotRead:
      return named + ": " + before + "cannot be read";
    case What::kCannotWrite:
      return named + ": " + before + "cannot be written";
    case What::kTooShort:
      return named + ": " + before + "is too short";
    case What::kCannotOpenPrinter:
      return named + ": the printer cannot be opened";
    case What::kOther:
      break;
  }
  return named + ": " + Plain(failure.what());
}

std::vector<std::string> RecordMessages(const std::string& file,
                                        const std::vector<cardrun::RecordNote>& notes) {
  std::vector<std::string> messages;
  for (const cardrun::RecordNote& note : notes) {
    if (messages.size() == kRecordMessages) {
      messages.push_back(file + ": " + std::to_string(notes.size() - kRecordMessages) +
                         " more records like these");
      break;
    }
    std::string message = file + " line " + std::to_string(note.line) + ": ";
    if (note.field_count != cardrun::kDrfFieldCount) {
      message += std::to_string(note.field_count) +
                 (note.field_count == 1 ? " field, not " : " fields, not ") +
                 std::to_string(cardrun::kDrfFieldCount) + "; ";
    }
    message += note.skipped ? "the horse was skipped, as handicap skips it"
                            : "the horse was read as handicap reads it, by field positions";
    messages.push_back(message);
  }
  return messages;
}

}  // namespace pacecard
