// A card's entry in the backtest (see card_entry.h).
#include "backtest/card_entry.h"

#include <cmath>
#include <limits>

#include "backtest/results_index.h"
#include "platform/number_text.h"
#include "readcdf/card_format.h"
#include "writers/pages.h"
#include "writers/race_facts.h"
#include "writers/text.h"

namespace backtest {
namespace {

float Number(std::string_view text) {
  text = writers::Trimmed(text);
  return platform::FloatOfText(text).value_or(NAN);
}

}  // namespace

uint32_t TextTable::Keep(std::string_view text) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto found = numbers_.find(text);
  if (found != numbers_.end()) return found->second;
  const uint32_t number = static_cast<uint32_t>(texts_.size());
  numbers_.emplace(texts_.emplace_back(text), number);
  return number;
}

std::vector<int> OrdersWanted(int npp) {
  std::vector<int> wanted;
  for (int n = 1; n <= kMostNpp; ++n) {
    if (n != readcdf::LayoutNpp(npp)) wanted.push_back(n);
  }
  return wanted;
}

CardEntry EntryOf(const std::string& name, const cardrun::Card& card,
                  const std::vector<cardrun::RaceResult>& races, int npp, TextTable& texts) {
  CardEntry entry;
  entry.name = name;
  entry.texts = &texts;
  const int own = readcdf::LayoutNpp(npp);
  for (const cardrun::RaceResult& race : races) {
    RaceEntry& kept = entry.races.emplace_back();
    kept.race = race.race_number;
    const writers::RaceFacts facts = writers::FactsOf(card, race);
    if (facts.yards && *facts.yards <= std::numeric_limits<int32_t>::max()) {
      kept.yards = static_cast<int32_t>(*facts.yards);
    }
    kept.surface = texts.Keep(facts.surface);
    kept.page = texts.Keep(writers::RacePageName(race));
    kept.first_horse = static_cast<uint32_t>(entry.horses.size());
    bool dated = false;
    for (const cardrun::HorseResult& horse : race.horses) {
      EntryHorse& taken = entry.horses.emplace_back();
      taken.post = horse.horse.post_position;
      if (horse.record < 0) continue;
      const readcdf::VendorRecord& r = card.records[static_cast<size_t>(horse.record)];
      if (!dated) {
        dated = true;
        kept.date = DateNumber(r.date);
        kept.track = texts.Keep(writers::CleanText(r.track));
      }
      taken.name = texts.Keep(writers::CleanText(r.name));
      taken.program = texts.Keep(writers::CleanText(r.program));
      taken.morning_line = Number(r.morning_line);
      taken.power = Number(r.prime_power);
    }
    kept.horse_count = static_cast<uint32_t>(entry.horses.size()) - kept.first_horse;
    kept.posts_at = static_cast<uint32_t>(entry.posts.size());
    // The orders at NPP n: the run's own, or those it was asked for beside; none when missing.
    const cardrun::LinesOrder own_order{own, cardrun::PostsInOrder(race.analysis),
                                        cardrun::PostsInPeakOrder(race.analysis)};
    const auto orders = [&race, &own_order](int n) -> const cardrun::LinesOrder* {
      if (n == own_order.npp) return &own_order;
      const cardrun::LinesOrder* found = nullptr;
      for (const cardrun::LinesOrder& order : race.orders_at) {
        if (order.npp == n) found = &order;
      }
      return found;
    };
    for (bool peak : {false, true}) {
      uint16_t* at = peak ? kept.peak_at : kept.order_at;
      if (peak) at[0] = kept.order_at[kMostNpp];
      for (int n = 1; n <= kMostNpp; ++n) {
        if (const cardrun::LinesOrder* order = orders(n)) {
          for (int16_t post : peak ? order->peak_posts : order->posts) {
            entry.posts.push_back(static_cast<uint8_t>(post));
          }
        }
        at[n] = static_cast<uint16_t>(entry.posts.size() - kept.posts_at);
      }
    }
  }
  entry.races.shrink_to_fit();
  entry.horses.shrink_to_fit();
  entry.posts.shrink_to_fit();
  return entry;
}

std::vector<int16_t> OrderAt(const CardEntry& card, const RaceEntry& race, int npp) {
  const auto first = card.posts.begin() + race.posts_at;
  return std::vector<int16_t>(first + race.order_at[npp - 1], first + race.order_at[npp]);
}

std::vector<int16_t> PeakOrderAt(const CardEntry& card, const RaceEntry& race, int npp) {
  const auto first = card.posts.begin() + race.posts_at;
  return std::vector<int16_t>(first + race.peak_at[npp - 1], first + race.peak_at[npp]);
}

}  // namespace backtest
