// summary.json: the few lines pacecard writes into every card folder it makes, so that the page
// of a folder of cards finds each card pacecard wrote there, its track, date and races, whether
// the card was written this run or an earlier one. Its one writer and its one reader are here;
// docs/formats.md describes it.
#ifndef WRITERS_CARD_SUMMARY_H_
#define WRITERS_CARD_SUMMARY_H_

#include <optional>
#include <string>
#include <vector>

namespace writers {

constexpr char kSummaryFileName[] = "summary.json";

struct CardSummary {
  std::string card;      // NAME
  std::string drf_file;  // the DRF file's name, without its folder
  std::string track;     // UTF-8, padding dropped
  std::string date;      // yyyy-mm-dd when the vendor's date is whole, else as given
  int races = 0;
  int horses = 0;
  std::vector<std::string> files;  // every other file written into the folder, in name order

  bool operator==(const CardSummary&) const = default;
};

std::string SummaryJson(const CardSummary& summary);
// The summary in `bytes`; nothing when they are not a summary of this format's version.
std::optional<CardSummary> ReadSummary(const std::string& bytes);

}  // namespace writers

#endif  // WRITERS_CARD_SUMMARY_H_
