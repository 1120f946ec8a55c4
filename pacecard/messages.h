// pacecard's messages, all in one voice: "FILE: what went wrong", the file named once, lower case
// after it (the caller puts "pacecard: " before each). The dialogue's own failure texts are never
// passed through: a failure of the run is worded from what failed and which file. The damage of
// a card's DRF file is worded where it is found (readcdf::ProblemLines), as handicap words it.
#ifndef PACECARD_MESSAGES_H_
#define PACECARD_MESSAGES_H_

#include <string>

#include "platform/run_failure.h"

namespace pacecard {

// `subject`: what the file is to the user ("the data file"), or empty to say nothing of it;
// `file`: the file named when the failure names none.
std::string FailureMessage(const platform::RunFailure& failure, const std::string& file,
                           const std::string& subject = "");

}  // namespace pacecard

#endif  // PACECARD_MESSAGES_H_
