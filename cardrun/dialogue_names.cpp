// The dialogue's names of a card's files and the race file that wins (see dialogue_names.h).
#include "cardrun/dialogue_names.h"

#include <map>

#include "console/fields.h"
#include "pace/report_format.h"
#include "platform/base_name.h"
#include "platform/dos_name.h"
#include "platform/file_names.h"
#include "platform/run_settings.h"
#include "trans/race_file_format.h"

namespace cardrun {

// Fits a card's file names into the forms the reports and race files use, leaving padding and
// suffixes to the console, platform and trans helpers, and settles which race survives when names
// collide. Names are compared as whole strings, blanks included.
std::string DrfFileNameField(std::string_view file_name) {
  return console::FormatText(file_name, platform::kDrfFileNameWidth);
}

std::string DataFileNameField(std::string_view file_name) {
  return console::FormatText(file_name, pace::kDataFileNameWidth);
}

std::string RaceFileName(std::string_view drf_file_name, int16_t race_number) {
  return trans::ProposedRaceFileName(platform::BaseNameOf(drf_file_name), race_number);
}

std::string ReportFileName(std::string_view race_file_name) {
  return platform::FileNameFromBase(platform::BaseNameOf(race_file_name),
                                    platform::kReportFileSuffix);
}

std::vector<size_t> RacesKept(const std::vector<std::string>& race_file_names) {
  std::vector<size_t> kept;
  std::map<std::string, size_t> place_of;
  for (size_t r = 0; r < race_file_names.size(); ++r) {
    // try_emplace leaves an existing entry untouched, so a repeated name gets back the place of
    // its first use; kept.size() is the place a new name takes.
    auto [at, first] = place_of.try_emplace(race_file_names[r], kept.size());
    if (first) {
      kept.push_back(r);
    } else {
      // For AR1, AR2, AR1, kept goes from {0, 1} to {2, 1}.
      kept[at->second] = r;
    }
  }
  return kept;
}

}  // namespace cardrun
