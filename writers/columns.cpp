// The spreadsheets' columns (see columns.h).
#include "writers/columns.h"

#include <algorithm>
#include <cmath>

#include "platform/number_text.h"
#include "writers/text.h"

namespace writers {

Cell Cell::Figure(float value) {
  if (!std::isfinite(value)) return Nothing();
  return {Kind::kFigure, "", 0, value};
}

Cell Cell::VendorNumber(std::string text) {
  if (text.empty()) return Nothing();
  if (!platform::DoubleOfText(text)) return Text(std::move(text));
  return {Kind::kVendorNumber, std::move(text), 0, 0};
}

std::vector<LineRow> LineRows(const cardrun::Card& card, const cardrun::RaceResult& race) {
  std::vector<LineRow> rows;
  size_t next = 0;
  for (const cardrun::HorseResult& horse : race.horses) {
    for (int number : horse.written_lines) {
      if (next == race.analysis.lines.size()) return rows;
      rows.push_back({&card, &race, &horse, number, &race.analysis.lines[next++]});
    }
  }
  return rows;
}

std::vector<HorseRow> HorseRows(const cardrun::Card& card, const cardrun::RaceResult& race) {
  std::vector<HorseRow> rows;
  for (const cardrun::HorseResult& horse : race.horses) {
    const int lines = static_cast<int>(horse.written_lines.size());
    const pace::HorseAverages* averages = nullptr;
    const int post = horse.horse.post_position;
    if (lines > 0 && post >= 1 && static_cast<size_t>(post) <= race.analysis.horses.size() &&
        race.analysis.horses[post - 1].races > 0) {
      averages = &race.analysis.horses[post - 1];
    }
    rows.push_back({&card, &race, &horse, lines, averages});
  }
  std::stable_sort(rows.begin(), rows.end(), [](const HorseRow& a, const HorseRow& b) {
    return a.horse->horse.post_position < b.horse->horse.post_position;
  });
  return rows;
}

std::string HorseStatus(const HorseRow& row) {
  if (row.horse->scratched) return "scratched";
  return row.lines == 0 ? "no lines" : "starter";
}

std::string FullName(const cardrun::Card& card, const cardrun::HorseResult& horse) {
  if (horse.record < 0) return CleanText(horse.horse.horse_name);
  return CleanText(card.records[static_cast<size_t>(horse.record)].name);
}

namespace {

const readcdf::VendorRecord* Vendor(const HorseRow& row) {
  if (row.horse->record < 0) return nullptr;
  return &row.card->records[static_cast<size_t>(row.horse->record)];
}

Cell VendorText(const HorseRow& row, std::string readcdf::VendorRecord::*field) {
  const readcdf::VendorRecord* vendor = Vendor(row);
  return vendor == nullptr ? Cell::Nothing() : Cell::Text(CleanText(vendor->*field));
}

Cell VendorNumber(const HorseRow& row, std::string readcdf::VendorRecord::*field) {
  const readcdf::VendorRecord* vendor = Vendor(row);
  return vendor == nullptr ? Cell::Nothing() : Cell::VendorNumber(CleanText(vendor->*field));
}

// The horse's program number as the DRF file gives it; nothing when its record is unknown.
Cell ProgramNumber(const cardrun::Card& card, const cardrun::HorseResult& horse) {
  if (horse.record < 0) return Cell::Nothing();
  return Cell::Text(CleanText(card.records[static_cast<size_t>(horse.record)].program));
}

Cell Average(const HorseRow& row, float pace::HorseAverages::*field) {
  return row.averages == nullptr ? Cell::Nothing() : Cell::Figure(row.averages->*field);
}

Cell AverageRank(const HorseRow& row, int16_t pace::HorseAverages::*field) {
  return row.averages == nullptr ? Cell::Nothing() : Cell::Integer(row.averages->*field);
}

}  // namespace

const std::vector<Column<LineRow>>& LineColumns() {
  using R = const LineRow&;
  using N = const std::string&;
  static const std::vector<Column<LineRow>> columns = {
      {"card", [](N card, R) { return Cell::Text(card); }},
      {"race", [](N, R r) { return Cell::Integer(r.race->race_number); }},
      {"post", [](N, R r) { return Cell::Integer(r.line->input.post); }},
      {"program", [](N, R r) { return ProgramNumber(*r.card, *r.horse); }},
      {"horse", [](N, R r) { return Cell::Text(FullName(*r.card, *r.horse)); }},
      {"line", [](N, R r) { return Cell::Integer(r.line_number); }},
      {"track", [](N, R r) { return Cell::Text(CleanText(r.line->input.trk)); }},
      {"surface", [](N, R r) { return Cell::Text(CleanText(r.line->input.s)); }},
      {"condition", [](N, R r) { return Cell::Text(CleanText(r.line->input.cd)); }},
      {"rlgth", [](N, R r) { return Cell::Figure(r.line->input.rlgth); }},
      {"t1", [](N, R r) { return Cell::Figure(r.line->input.t1); }},
      {"t2", [](N, R r) { return Cell::Figure(r.line->input.t2); }},
      {"t3", [](N, R r) { return Cell::Figure(r.line->input.t3); }},
      {"l1", [](N, R r) { return Cell::Figure(r.line->input.l1); }},
      {"l2", [](N, R r) { return Cell::Figure(r.line->input.l2); }},
      {"l3", [](N, R r) { return Cell::Figure(r.line->input.l3); }},
      {"bris", [](N, R r) { return Cell::Integer(r.line->input.bris); }},
      {"ep", [](N, R r) { return Cell::Figure(r.line->figures.ep); }},
      {"sp", [](N, R r) { return Cell::Figure(r.line->figures.sp); }},
      {"pct_early", [](N, R r) { return Cell::Figure(r.line->percent_early); }},
      {"s1", [](N, R r) { return Cell::Figure(r.line->s1a); }},
      {"s2", [](N, R r) { return Cell::Figure(r.line->figures.s2); }},
      {"s3", [](N, R r) { return Cell::Figure(r.line->figures.s3); }},
      {"s3a", [](N, R r) { return Cell::Figure(r.line->s3a); }},
      {"epa", [](N, R r) { return Cell::Figure(r.line->epa); }},
      {"spa", [](N, R r) { return Cell::Figure(r.line->spa); }},
      {"r1", [](N, R r) { return Cell::Integer(r.line->r1); }},
      {"r2", [](N, R r) { return Cell::Integer(r.line->r2); }},
      {"r3", [](N, R r) { return Cell::Integer(r.line->r3); }},
      {"time", [](N, R r) { return Cell::Figure(r.line->time); }},
      {"bl", [](N, R r) { return Cell::Figure(r.line->bl); }},
      {"line_speed", [](N, R r) { return Cell::Figure(r.line->line_speed); }},
  };
  return columns;
}

const std::vector<Column<HorseRow>>& HorseColumns() {
  using R = const HorseRow&;
  using N = const std::string&;
  using A = pace::HorseAverages;
  using V = readcdf::VendorRecord;
  static const std::vector<Column<HorseRow>> columns = {
      {"card", [](N card, R) { return Cell::Text(card); }},
      {"race", [](N, R r) { return Cell::Integer(r.race->race_number); }},
      {"post", [](N, R r) { return Cell::Integer(r.horse->horse.post_position); }},
      {"program", [](N, R r) { return VendorText(r, &V::program); }},
      {"horse", [](N, R r) { return Cell::Text(FullName(*r.card, *r.horse)); }},
      {"status", [](N, R r) { return Cell::Text(HorseStatus(r)); }},
      {"morning_line", [](N, R r) { return VendorNumber(r, &V::morning_line); }},
      {"run_style", [](N, R r) { return VendorText(r, &V::run_style); }},
      {"quirin", [](N, R r) { return VendorNumber(r, &V::quirin); }},
      {"prime_power", [](N, R r) { return VendorNumber(r, &V::prime_power); }},
      {"lines", [](N, R r) { return Cell::Integer(r.lines); }},
      {"avg_s1", [](N, R r) { return Average(r, &A::s1); }},
      {"avg_s2", [](N, R r) { return Average(r, &A::s2); }},
      {"avg_s3a", [](N, R r) { return Average(r, &A::s3a); }},
      {"avg_epa", [](N, R r) { return Average(r, &A::epa); }},
      {"avg_spa", [](N, R r) { return Average(r, &A::spa); }},
      {"r_s1", [](N, R r) { return AverageRank(r, &A::rank_s1); }},
      {"r_s2", [](N, R r) { return AverageRank(r, &A::rank_s2); }},
      {"r_s3a", [](N, R r) { return AverageRank(r, &A::rank_s3a); }},
      {"r_epa", [](N, R r) { return AverageRank(r, &A::rank_epa); }},
      {"r_spa", [](N, R r) { return AverageRank(r, &A::rank_spa); }},
      {"avg_bris", [](N, R r) { return AverageRank(r, &A::bris); }},
      {"pct_early", [](N, R r) { return Average(r, &A::percent_early); }},
      {"proj_speed", [](N, R r) { return Average(r, &A::proj_speed); }},
      {"proj_rank", [](N, R r) { return AverageRank(r, &A::rank_proj); }},
      {"peak_speed", [](N, R r) { return Average(r, &A::peak_speed); }},
      {"peak_rank", [](N, R r) { return AverageRank(r, &A::rank_peak); }},
  };
  return columns;
}

}  // namespace writers
