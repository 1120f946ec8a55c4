// pacecard's messages (see messages.h).
#include "pacecard/messages.h"

#include <cctype>
#include <cstddef>

namespace pacecard {
namespace {

// A text of the message alone, with its blanks around it taken off and lower case first.
std::string Plain(std::string text) {
  // With nothing but blanks, or no text at all, the search gives npos, and the erase below then
  // takes the whole text rather than a huge count.
  const size_t first = text.find_first_not_of(' ');
  text.erase(0, first == std::string::npos ? text.size() : first);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  // Only the first letter changes, so " Something Else " becomes "something Else". The cast to
  // unsigned char is needed because tolower is undefined for negative char values.
  if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
  return text;
}

}  // namespace

std::string FailureMessage(const platform::RunFailure& failure, const std::string& file,
                           const std::string& subject) {
  using What = platform::RunFailure::What;
  // The failure's own file wins over the caller's: a report that cannot be written is named, not
  // the card being run.
  const std::string named = failure.file().empty() ? file : failure.file();
  // The blank belongs to the subject, so an empty subject leaves no double blank after the colon.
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

}  // namespace pacecard
