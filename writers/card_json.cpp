// card.json (see card_json.h).
#include "writers/card_json.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "readcdf/card_problems.h"
#include "trans/pace_figures.h"
#include "writers/columns.h"
#include "writers/pace_shape.h"
#include "writers/race_facts.h"
#include "writers/text.h"

namespace writers {
namespace {

// Keys in the order written; figures held as the 32-bit values they are, each written as a text
// that reads back to that value (the spreadsheet's cell and the JSON number give the same value).
using Json = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool,
                                  std::int64_t, std::uint64_t, float>;

// One blank per level; the races stand two levels down (the document, then its "races").
constexpr unsigned kIndent = 1;
constexpr unsigned kRaceDepth = 2;

// `value` serialized as it stands `depth` levels down in the document: the serializer that
// Json::dump runs, told the depth it begins at, so that every line of the value is indented as
// the whole document's dump would indent it. Throws as dump does, for a text that is not UTF-8.
std::string Serialized(const Json& value, unsigned depth) {
  std::string text;
  nlohmann::detail::serializer<Json> serializer(
      nlohmann::detail::output_adapter<char, std::string>(text), ' ',
      nlohmann::detail::error_handler_t::strict);
  serializer.dump(value, true, false, kIndent, depth * kIndent);
  return text;
}

platform::Failure JsonFailure(const nlohmann::json::exception& failure) {
  return {platform::Failure::Kind::kCannotWrite, "", 0, failure.what()};
}

Json Value(const Cell& cell) {
  switch (cell.kind) {
    case Cell::Kind::kText:
      return cell.text;
    case Cell::Kind::kInteger:
      return cell.integer;
    case Cell::Kind::kFigure:
      return cell.figure;
    case Cell::Kind::kVendorNumber:
      return std::strtof(cell.text.c_str(), nullptr);
    case Cell::Kind::kNothing:
      break;
  }
  return nullptr;
}

template <typename Row>
Json Rows(const std::string& card_name, const std::vector<Column<Row>>& columns,
          const std::vector<Row>& rows) {
  Json out = Json::array();
  out.get_ref<Json::array_t&>().reserve(rows.size());
  for (const Row& row : rows) {
    Json object = Json::object();
    // The names are the columns', each once: no search for an earlier key.
    auto& members = static_cast<std::vector<std::pair<const std::string, Json>>&>(
        object.get_ref<Json::object_t&>());
    members.reserve(columns.size());
    for (const Column<Row>& column : columns) {
      members.emplace_back(column.name, Value(column.value(card_name, row)));
    }
    out.push_back(std::move(object));
  }
  return out;
}

Json ShapeHorseJson(const ShapeHorse& horse) {
  return {{"program", horse.program}, {"post", horse.post}, {"name", horse.name}};
}

// The race's pace shape (pace_shape.h): its label, the breed of a race not rated, the horses that
// make it, and the best early pace with its horse and its lead over the next.
Json PaceShapeJson(const PaceShape& shape, const std::string& breed) {
  Json horses = Json::array();
  for (const ShapeHorse& horse : shape.horses) horses.push_back(ShapeHorseJson(horse));
  Json best = nullptr;
  if (shape.best_early) {
    const EarlyPaceLead& b = *shape.best_early;
    best = {{"epa", Value(Cell::Figure(b.epa))},
            {"horse", ShapeHorseJson(b.horse)},
            {"lead", b.lead ? Value(Cell::Figure(*b.lead)) : Json(nullptr)},
            {"next", b.next ? ShapeHorseJson(*b.next) : Json(nullptr)}};
  }
  return {{"label", shape.label},
          {"rated", shape.breed_name.empty()},
          {"breed", breed},
          {"breed_name", BreedName(breed)},
          {"horses", std::move(horses)},
          {"best_early_pace", std::move(best)}};
}

std::string WithoutTrailingBlanks(std::string_view text) {
  return Latin1ToUtf8(text.substr(0, text.find_last_not_of(' ') + 1));
}

// The card's "problems": the damage of its DRF file, in line order (readcdf/card_problems.h).
Json ProblemsJson(const std::vector<readcdf::CardProblem>& problems) {
  Json out = Json::array();
  const auto number_or_null = [](int n) { return n > 0 ? Json(n) : Json(nullptr); };
  for (const readcdf::CardProblem& problem : problems) {
    Json object = Json::object();
    object["kind"] = std::string(readcdf::ProblemKindName(problem.kind));
    object["line"] = number_or_null(problem.line);
    object["other_line"] = number_or_null(problem.other_line);
    object["records"] = number_or_null(problem.records);
    object["races"] = problem.races;
    object["post"] = Latin1ToUtf8(problem.post);
    object["program"] = Latin1ToUtf8(problem.program);
    object["name"] = Latin1ToUtf8(problem.name);
    object["message"] = Latin1ToUtf8(problem.message);
    out.push_back(std::move(object));
  }
  return out;
}

}  // namespace

platform::Result<std::string> RaceJson(const std::string& card_name,
                                       const std::string& data_file_name, const cardrun::Card& card,
                                       const cardrun::RaceResult& race) {
  Json r = Json::object();
  r["race"] = race.race_number;
  const RaceFacts facts = FactsOf(card, race);
  r["distance_yards"] = facts.yards ? Json(*facts.yards) : Json(nullptr);
  r["distance_furlongs"] =
      facts.yards
          ? Json(static_cast<float>(static_cast<double>(*facts.yards) / trans::kYardsPerFurlong))
          : Json(nullptr);
  r["about_distance"] = facts.about;
  r["surface"] = facts.surface;
  r["race_type"] = facts.race_type;
  r["class_text"] = facts.class_text;
  r["purse"] = facts.purse ? Json(*facts.purse) : Json(nullptr);
  r["race_length"] = Value(Cell::Figure(race.header.race_length));
  r["race_class"] = WithoutTrailingBlanks(race.header.race_class);
  const pace::PaceData& data = race.analysis.data;
  r["data_file"] = {
      {"name", WithoutTrailingBlanks(data_file_name)},
      {"values",
       {Value(Cell::Figure(data.value1)), Value(Cell::Figure(data.value2)),
        Value(Cell::Figure(data.reference_intercept)), Value(Cell::Figure(data.reference_slope))}}};
  r["reference_velocity"] = Value(Cell::Figure(race.analysis.reference_velocity));
  r["pace_shape"] = PaceShapeJson(PaceShapeOfRace(card, race), facts.breed);
  r["horses"] = Rows(card_name, HorseColumns(), HorseRows(card, race));
  r["lines"] = Rows(card_name, LineColumns(), LineRows(card, race));
  r["segment_order"] = race.analysis.segment_order;
  Json posts = Json::array();
  for (size_t h : race.analysis.averages_order) posts.push_back(h + 1);
  r["averages_order"] = std::move(posts);
  Json peak_posts = Json::array();
  for (size_t h : race.analysis.peak_order) peak_posts.push_back(h + 1);
  r["peak_order"] = std::move(peak_posts);
  try {
    return Serialized(r, kRaceDepth);
  } catch (const nlohmann::json::exception& failure) {
    return JsonFailure(failure);
  }
}

platform::Result<std::vector<std::string>> CardJson(const std::string& card_name,
                                                    const std::string& file_name,
                                                    const cardrun::Card& card,
                                                    std::vector<std::string> races) {
  // The document, one member a line as Json::dump lays an object out, each value serialized at
  // its depth; the races, made already, stand in the last member's array.
  const CardFacts facts = CardFactsOf(card);
  const Json card_facts = {
      {"name", card_name}, {"file", file_name}, {"track", facts.track}, {"date", facts.date}};
  std::string head;
  try {
    head = "{\n \"format_version\": " + Serialized(kCardJsonFormatVersion, 1) +
           ",\n \"card\": " + Serialized(card_facts, 1) +
           ",\n \"problems\": " + Serialized(ProblemsJson(card.problems), 1) + ",\n \"races\": ";
  } catch (const nlohmann::json::exception& failure) {
    return JsonFailure(failure);
  }
  std::vector<std::string> pieces;
  if (races.empty()) {
    pieces.push_back(head + "[]\n}\n");
    return pieces;
  }
  const std::string inner(kRaceDepth * kIndent, ' ');
  pieces.push_back(head + "[\n" + inner);
  for (size_t r = 0; r < races.size(); ++r) {
    pieces.push_back(std::move(races[r]));
    pieces.push_back(r + 1 < races.size() ? ",\n" + inner
                                          : "\n" + std::string(kIndent, ' ') + "]\n}\n");
  }
  return pieces;
}

}  // namespace writers
