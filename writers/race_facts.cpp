// What the vendor says of a race and its card (see race_facts.h).
#include "writers/race_facts.h"

#include <charconv>
#include <cstdlib>

#include "trans/pace_figures.h"
#include "writers/html.h"
#include "writers/text.h"

namespace writers {
namespace {

std::optional<long long> WholeNumber(const std::string& text) {
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

RaceFacts FactsOf(const cardrun::Card& card, const cardrun::RaceResult& race) {
  RaceFacts facts;
  for (const cardrun::HorseResult& horse : race.horses) {
    if (horse.record < 0) continue;
    const readcdf::VendorRecord& r = card.records[static_cast<size_t>(horse.record)];
    if (std::optional<long long> yards = WholeNumber(CleanText(r.distance))) {
      facts.yards = std::llabs(*yards);
      facts.about = *yards < 0;
    }
    facts.surface = CleanText(r.surface);
    facts.race_type = CleanText(r.race_type);
    facts.class_text = CleanText(r.classification);
    facts.purse = WholeNumber(CleanText(r.purse));
    facts.breed = CleanText(r.breed);
    break;
  }
  return facts;
}

std::string FurlongsText(long long yards) {
  std::string furlongs = Fixed(static_cast<double>(yards) / trans::kYardsPerFurlong, 2);
  while (furlongs.back() == '0') furlongs.pop_back();
  if (furlongs.back() == '.') furlongs.pop_back();
  return furlongs;
}

std::string IsoDate(const std::string& yyyymmdd) {
  if (yyyymmdd.size() != 8 || !WholeNumber(yyyymmdd)) return yyyymmdd;
  return yyyymmdd.substr(0, 4) + "-" + yyyymmdd.substr(4, 2) + "-" + yyyymmdd.substr(6);
}

CardFacts CardFactsOf(const cardrun::Card& card) {
  CardFacts facts;
  if (card.records.empty()) return facts;
  const readcdf::VendorRecord& first = card.records.front();
  facts.track = CleanText(first.track);
  facts.date = IsoDate(CleanText(first.date));
  return facts;
}

}  // namespace writers
