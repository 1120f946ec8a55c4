// What the vendor says of a race and of its card, taken from the DRF record of the race's first
// horse whose record is known: the distance, surface, race type, class text, purse and breed of
// today's race, the track and the date.
#ifndef WRITERS_RACE_FACTS_H_
#define WRITERS_RACE_FACTS_H_

#include <optional>
#include <string>

#include "cardrun/run_card.h"

namespace writers {

struct RaceFacts {
  std::optional<long long> yards;              // today's distance; none when not a number
  bool about = false;                          // an "about" distance (the vendor's negative value)
  std::string surface, race_type, class_text;  // UTF-8, padding dropped
  std::optional<long long> purse;
  std::string breed;  // the vendor's code (TB, QH, AR, ...), padding dropped
};

RaceFacts FactsOf(const cardrun::Card& card, const cardrun::RaceResult& race);

// A distance in furlongs, to two decimals with trailing zeros and point dropped: "6", "8.5",
// "8.32".
std::string FurlongsText(long long yards);

// The vendor's yyyymmdd as yyyy-mm-dd when it is whole, else as given.
std::string IsoDate(const std::string& yyyymmdd);

struct CardFacts {
  std::string track;  // UTF-8, padding dropped
  std::string date;   // yyyy-mm-dd when the vendor's yyyymmdd is whole, else as given
};

CardFacts CardFactsOf(const cardrun::Card& card);

}  // namespace writers

#endif  // WRITERS_RACE_FACTS_H_
