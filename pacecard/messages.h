// pacecard's messages, all in one voice: "FILE: what went wrong", the file named once, lower case
// after it (the caller puts "pacecard: " before each). A failure (platform/result.h) is worded
// here and nowhere else; the dialogue's own failure texts are never passed through. The damage of
// a card's DRF file is worded where it is found (readcdf::ProblemLines), as handicap words it.
#ifndef PACECARD_MESSAGES_H_
#define PACECARD_MESSAGES_H_

#include <string>
#include <string_view>

#include "platform/result.h"

namespace pacecard {

// "FILE: ACCOUNT", "FILE line N: ACCOUNT"; `subject`, what the file is to the user ("the data
// file"), stands before the account when given: "PACE.DAT: the data file cannot be opened".
std::string FailureMessage(const platform::Failure& failure, const std::string& subject = "");

// Started from the desktop (platform/desktop.h): the folder beside the first card that the
// cards' folders go into; the two lines shown when no card was given (the program
// double-clicked); the line before the window waits for a key, after a problem.
inline constexpr char kDesktopOutputFolder[] = "pacecard";
inline constexpr char kDesktopUsage[] =
    "pacecard: drop DRF files on pacecard.exe, or open a .DRF file.\n"
    "Each card's reports and pages go into the folder pacecard beside it.\n";
inline constexpr char kPressAKey[] = "Press a key to close this window.\n";

// `text` as it is shown on standard error: each control byte (below a space, and DEL) written as
// \xNN, two lower-case hexadecimal digits, so that a name cannot move the cursor, clear the
// screen or break a line; every other byte as it is.
std::string Shown(std::string_view text);

}  // namespace pacecard

#endif  // PACECARD_MESSAGES_H_
