// summary.json, written and read (see card_summary.h).
#include "writers/card_summary.h"

#include <nlohmann/json.hpp>

namespace writers {
namespace {

// ReadSummary accepts this number alone, so raising it makes summaries already on disk read as
// nothing until they are written again.
constexpr int kFormatVersion = 1;

}  // namespace

std::string SummaryJson(const CardSummary& summary) {
  // The ordered type keeps the keys as listed here; plain nlohmann::json would sort them by name.
  const nlohmann::ordered_json json = {
      {"format_version", kFormatVersion}, {"card", summary.card},   {"drf_file", summary.drf_file},
      {"track", summary.track},           {"date", summary.date},   {"races", summary.races},
      {"horses", summary.horses},         {"files", summary.files},
  };
  // With the replace handler, bytes that are not valid UTF-8 become U+FFFD; the default handler
  // would throw.
  return json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

std::optional<CardSummary> ReadSummary(const std::string& bytes) {
  // With exceptions off, malformed text gives a discarded value, which fails the object check just
  // as an array does.
  const nlohmann::json json = nlohmann::json::parse(bytes, nullptr, false);
  if (!json.is_object()) return std::nullopt;
  try {
    // A missing key or a wrong type throws here and below, so a partly filled summary is never
    // returned.
    if (json.at("format_version").get<int>() != kFormatVersion) return std::nullopt;
    CardSummary summary;
    summary.card = json.at("card").get<std::string>();
    summary.drf_file = json.at("drf_file").get<std::string>();
    summary.track = json.at("track").get<std::string>();
    summary.date = json.at("date").get<std::string>();
    summary.races = json.at("races").get<int>();
    summary.horses = json.at("horses").get<int>();
    summary.files = json.at("files").get<std::vector<std::string>>();
    return summary;
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  }
}

}  // namespace writers
