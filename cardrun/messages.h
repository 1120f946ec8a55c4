// The messages of the faces that run cards (pacecard, the web page), all in pacecard's voice:
// "FILE: what went wrong", the file named once, lower case after it (pacecard puts "pacecard: "
// before each). A failure (platform/result.h) is worded
// here and nowhere else; the dialogue's own failure texts are never passed through. The damage of
// a card's DRF file is worded where it is found (readcdf::ProblemLines), as handicap words it.
#ifndef CARDRUN_MESSAGES_H_
#define CARDRUN_MESSAGES_H_

#include <string>
#include <string_view>

#include "platform/result.h"

namespace cardrun {

// "FILE: ACCOUNT", "FILE line N: ACCOUNT"; `subject`, what the file is to the user ("the data
// file"), stands before the account when given: "PACE.DAT: the data file cannot be opened".
std::string FailureMessage(const platform::Failure& failure, const std::string& subject = "");

// `text` as it is shown on standard error: each control byte (below a space, and DEL) written as
// \xNN, two lower-case hexadecimal digits, so that a name cannot move the cursor, clear the
// screen or break a line; every other byte as it is.
std::string Shown(std::string_view text);

}  // namespace cardrun

#endif  // CARDRUN_MESSAGES_H_
