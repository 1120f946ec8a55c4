// A card's entry in the backtest (see card_entry.h).
#include "backtest/card_entry.h"

#include <charconv>
#include <cstdlib>

#include "readcdf/card_format.h"
#include "writers/pages.h"
#include "writers/race_facts.h"
#include "writers/text.h"

namespace backtest {
namespace {

std::optional<float> Number(std::string_view text) {
  text = writers::Trimmed(text);
  float value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

int32_t DateOf(std::string_view text) {
  text = writers::Trimmed(text);
  int32_t date = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), date);
  if (text.size() != 8 || error != std::errc() || end != text.data() + text.size()) return 0;
  return date;
}

}  // namespace

std::vector<int> OrdersWanted(int npp) {
  std::vector<int> wanted;
  for (int n = 1; n <= kMostNpp; ++n) {
    if (n != readcdf::LayoutNpp(npp)) wanted.push_back(n);
  }
  return wanted;
}

CardEntry EntryOf(const std::string& name, const cardrun::CardResult& card, int npp) {
  CardEntry entry;
  entry.name = name;
  const int own = readcdf::LayoutNpp(npp);
  for (const cardrun::RaceResult& race : card.races) {
    RaceEntry& kept = entry.races.emplace_back();
    kept.race = race.race_number;
    const writers::RaceFacts facts = writers::FactsOf(card, race);
    kept.yards = facts.yards;
    kept.surface = facts.surface;
    kept.page = writers::RacePageName(race);
    kept.first_horse = static_cast<uint32_t>(entry.horses.size());
    for (const cardrun::HorseResult& horse : race.horses) {
      EntryHorse& taken = entry.horses.emplace_back();
      taken.post = horse.horse.post_position;
      taken.text_at = static_cast<uint32_t>(entry.texts.size());
      if (horse.record < 0) continue;
      const readcdf::VendorRecord& r = card.records[static_cast<size_t>(horse.record)];
      if (kept.date == 0) {
        kept.date = DateOf(r.date);
        kept.track = writers::CleanText(r.track);
      }
      const std::string full_name = writers::CleanText(r.name);
      const std::string program = writers::CleanText(r.program);
      entry.texts += full_name;
      entry.texts += program;
      taken.name_size = static_cast<uint16_t>(full_name.size());
      taken.program_size = static_cast<uint16_t>(program.size());
      taken.morning_line = Number(r.morning_line);
      taken.power = Number(r.prime_power);
    }
    kept.horse_count = static_cast<uint32_t>(entry.horses.size()) - kept.first_horse;
    for (int n = 1; n <= kMostNpp; ++n) {
      std::vector<int16_t> posts;
      if (n == own) {
        posts = cardrun::PostsInOrder(race.analysis);
      } else {
        for (const cardrun::LinesOrder& order : race.orders_at) {
          if (order.npp == n) posts = order.posts;
        }
      }
      kept.posts.insert(kept.posts.end(), posts.begin(), posts.end());
      kept.order_at[n] = static_cast<uint16_t>(kept.posts.size());
    }
  }
  return entry;
}

std::vector<int16_t> OrderAt(const RaceEntry& race, int npp) {
  return std::vector<int16_t>(race.posts.begin() + race.order_at[npp - 1],
                              race.posts.begin() + race.order_at[npp]);
}

}  // namespace backtest
