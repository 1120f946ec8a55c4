// The horses named by pacecard's options (see horse_names.h).
#include "pacecard/horse_names.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace pacecard {
namespace {

std::string UpperCase(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

std::string_view WithoutBlanks(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The number a name begins with (0 for none), for the order of a tote board: 1, 1A, 2, ... 10.
int LeadingNumber(std::string_view text) {
  int value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// "1, 1A, 2, 3; post 4 has none": the race's program numbers, and the posts of the horses
// without one.
std::string ProgramList(const std::vector<RaceHorse>& horses) {
  std::vector<std::string> programs;
  std::vector<int16_t> without;
  for (const RaceHorse& horse : horses) {
    if (horse.program.empty()) {
      without.push_back(horse.post);
    } else {
      programs.push_back(horse.program);
    }
  }
  std::sort(programs.begin(), programs.end(), [](const std::string& a, const std::string& b) {
    const int x = LeadingNumber(a), y = LeadingNumber(b);
    return x != y ? x < y : a < b;
  });
  std::string list;
  for (const std::string& program : programs) list += (list.empty() ? "" : ", ") + program;
  if (list.empty()) list = "none";
  std::sort(without.begin(), without.end());
  for (size_t i = 0; i < without.size(); ++i) {
    list += i == 0 ? (without.size() == 1 ? "; post " : "; posts ")
                   : (i + 1 == without.size() ? " and " : ", ");
    list += std::to_string(without[i]);
  }
  if (!without.empty()) list += without.size() == 1 ? " has none" : " have none";
  return list;
}

}  // namespace

platform::Result<int16_t> FindHorse(int16_t race, const std::vector<RaceHorse>& horses,
                                    std::string_view name) {
  const std::string upper = UpperCase(name);
  int post_named = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), post_named);
  if (error != std::errc() || end != name.data() + name.size()) post_named = -1;
  std::vector<const RaceHorse*> found;
  std::string named;  // each horse found, for the message
  for (const RaceHorse& horse : horses) {
    const bool by_program = !horse.program.empty() && UpperCase(horse.program) == upper;
    const bool by_post = horse.program.empty() && horse.post == post_named;
    if (!by_program && !by_post) continue;
    found.push_back(&horse);
    named += std::string(named.empty() ? "" : " and ") + "post " + std::to_string(horse.post) +
             (by_program ? " (program number " + horse.program + ")" : " (no program number)");
  }
  const std::string what = "race " + std::to_string(race);
  if (found.empty()) {
    return platform::Failure::NotOnTheCard(
        "", what + " has no horse with program number " + std::string(name) +
                " (its program numbers: " + ProgramList(horses) + ")");
  }
  if (found.size() > 1) {
    return platform::Failure::NotOnTheCard(
        "", what + ": " + std::string(name) + " names more than one horse: " + named);
  }
  return found.front()->post;
}

platform::Result<cardrun::CardEdits> EditsByPost(
    const std::map<std::pair<int16_t, std::string>, cardrun::HorseEdit>& edits,
    const cardrun::Card& card) {
  std::map<int16_t, std::vector<RaceHorse>> races;
  for (const trans::TranslatedHorse& horse : card.horses.horses) {
    std::string program;
    if (const int record = card.horses.RecordOf(horse); record >= 0) {
      program = WithoutBlanks(card.records[static_cast<size_t>(record)].program);
    }
    races[horse.horse.race_number].push_back({horse.horse.post_position, std::move(program)});
  }
  cardrun::CardEdits result;
  for (const auto& [horse, edit] : edits) {
    platform::Result<int16_t> found = FindHorse(horse.first, races[horse.first], horse.second);
    if (!found.ok()) {
      platform::Failure failure = std::move(found).failure();
      failure.file = card.path;
      return failure;
    }
    cardrun::HorseEdit& by_post = result[{horse.first, *found}];
    by_post.scratched = by_post.scratched || edit.scratched;
    for (size_t line = 0; line < by_post.deleted.size(); ++line) {
      by_post.deleted[line] = by_post.deleted[line] || edit.deleted[line];
    }
  }
  return result;
}

}  // namespace pacecard
