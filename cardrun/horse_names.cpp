// The horses named by pacecard's options and the web page's taps (see horse_names.h).
#include "cardrun/horse_names.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <set>

namespace cardrun {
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

// A whole number in `text`, within [low, high]; nullopt otherwise.
std::optional<int> NumberIn(std::string_view text, int low, int high) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < low ||
      value > high) {
    return std::nullopt;
  }
  return value;
}

constexpr int kLargestNumber = 99;  // of a race or a post

// A horse's name as given: its program number as printed (letters and digits), in upper case.
std::optional<std::string> HorseName(std::string_view text) {
  constexpr size_t kLongestName = 8;
  if (text.empty() || text.size() > kLongestName) return std::nullopt;
  std::string name;
  for (char c : text) {
    if (!std::isalnum(static_cast<unsigned char>(c))) return std::nullopt;
    name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return name;
}

}  // namespace

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (size_t start = 0;;) {
    const size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

std::optional<std::string> AddScratches(std::string_view value, NamedEdits& edits) {
  const std::string error =
      "--scratch " + std::string(value) + ": expected RACE:PROGRAM[,PROGRAM...]";
  const std::vector<std::string_view> parts = Split(value, ':');
  const std::optional<int> race =
      parts.size() == 2 ? NumberIn(parts[0], 0, kLargestNumber) : std::nullopt;
  if (!race) return error;
  for (std::string_view horse_text : Split(parts[1], ',')) {
    const std::optional<std::string> horse = HorseName(horse_text);
    if (!horse) return error;
    edits[{static_cast<int16_t>(*race), *horse}].scratched = true;
  }
  return std::nullopt;
}

std::optional<std::string> AddDeletions(std::string_view value, NamedEdits& edits) {
  const std::string error =
      "--delete " + std::string(value) + ": expected RACE:PROGRAM:LINE[,LINE...], lines 1 to 4";
  const std::vector<std::string_view> parts = Split(value, ':');
  if (parts.size() != 3) return error;
  const std::optional<int> race = NumberIn(parts[0], 0, kLargestNumber);
  const std::optional<std::string> horse = HorseName(parts[1]);
  if (!race || !horse) return error;
  HorseEdit& edit = edits[{static_cast<int16_t>(*race), *horse}];
  for (std::string_view line_text : Split(parts[2], ',')) {
    const std::optional<int> line = NumberIn(line_text, 1, kMostLinesPerHorse);
    if (!line) return error;
    edit.deleted[*line - 1] = true;
  }
  return std::nullopt;
}

platform::Status RacesOnTheCard(const std::vector<int16_t>& races, const NamedEdits& edits,
                                const Card& card) {
  std::set<int16_t> on_card;
  for (const trans::TranslatedHorse& horse : card.horses.horses) {
    on_card.insert(horse.horse.race_number);
  }
  for (int16_t race : races) {
    if (!on_card.count(race)) {
      return platform::Failure::NotOnTheCard(
          card.path, "--race " + std::to_string(race) + ": no such race on the card");
    }
  }
  for (const auto& [horse, edit] : edits) {
    if (!on_card.count(horse.first)) {
      return platform::Failure::NotOnTheCard(
          card.path, "race " + std::to_string(horse.first) + " is not on the card");
    }
  }
  return {};
}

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

platform::Result<CardEdits> EditsByPost(const NamedEdits& edits, const Card& card) {
  std::map<int16_t, std::vector<RaceHorse>> races;
  for (const trans::TranslatedHorse& horse : card.horses.horses) {
    std::string program;
    if (const int record = card.horses.RecordOf(horse); record >= 0) {
      program = WithoutBlanks(card.records[static_cast<size_t>(record)].program);
    }
    races[horse.horse.race_number].push_back({horse.horse.post_position, std::move(program)});
  }
  CardEdits result;
  for (const auto& [horse, edit] : edits) {
    platform::Result<int16_t> found = FindHorse(horse.first, races[horse.first], horse.second);
    if (!found.ok()) {
      platform::Failure failure = std::move(found).failure();
      failure.file = card.path;
      return failure;
    }
    HorseEdit& by_post = result[{horse.first, *found}];
    by_post.scratched = by_post.scratched || edit.scratched;
    for (size_t line = 0; line < by_post.deleted.size(); ++line) {
      by_post.deleted[line] = by_post.deleted[line] || edit.deleted[line];
    }
  }
  return result;
}

}  // namespace cardrun
