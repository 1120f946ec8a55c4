// The pages of a card (see pages.h).
#include "pacecard/pages.h"

#include <algorithm>
#include <charconv>
#include <map>

#include "console/fields.h"
#include "pacecard/charts.h"
#include "pacecard/columns.h"
#include "pacecard/html.h"
#include "pacecard/race_facts.h"
#include "pacecard/text.h"

namespace pacecard {
namespace {

// The stylesheet that Page copies into the head, so a page asks for no separate style file. Its
// class names are matched by hand with those in the markup written below, so renaming one means
// changing both. The print rules carry the paper layout: first-sheet ends with a page break, the
// segment and line tables start on fresh pages, and the chart height is read from --chart-height,
// which RacePage sets on the first-sheet element; 3in applies where it is not set.
constexpr char kStyle[] = R"(
:root { --ink: #1c2833; --muted: #5d6d7e; --line: #d5d8dc; --band: #f4f6f7; }
* { box-sizing: border-box; }
body { margin: 0; padding: 16px 24px 32px; color: var(--ink); background: #fff;
       font: 15px/1.4 system-ui, -apple-system, "Segoe UI", Roboto, Helvetica, Arial, sans-serif; }
h1 { font-size: 1.5em; margin: 0 0 4px; }
h2 { font-size: 1.15em; margin: 20px 0 6px; }
a { color: #1a5276; }
.facts, .shape { margin: 2px 0; color: var(--muted); }
.shape b { color: var(--ink); }
nav { margin: 4px 0 8px; font-size: 0.9em; }
.charts { display: flex; flex-wrap: wrap; gap: 16px; margin-top: 8px; }
.charts figure { margin: 0; flex: 1 1 520px; min-width: 0; }
.charts figcaption { font-weight: 600; margin-bottom: 2px; }
svg.chart { width: 100%; height: auto; display: block; border: 1px solid var(--line);
            border-radius: 4px; background: #fff; }
svg .grid { stroke: #e5e8e8; stroke-width: 1; }
svg .frame { fill: none; stroke: #99a3a4; stroke-width: 1; }
svg .tick { font-size: 11px; fill: var(--muted); }
svg .axis-label { font-size: 12px; fill: var(--ink); }
svg .median { stroke: #7b7d7d; stroke-width: 1.2; stroke-dasharray: 5 4; }
svg .median-label { font-size: 10px; fill: #7b7d7d; }
svg .leader { stroke: #6c7a7b; stroke-width: 1; }
svg .horse circle { stroke: #fff; stroke-width: 1.5; }
svg .horse circle.ring { stroke-width: 2; }
svg .horse.best circle { stroke: #1c2833; stroke-width: 2.5; }
svg .rank { font-size: 10px; font-weight: 700; fill: #fff; text-anchor: middle; }
svg .rank.on-white { fill: var(--ink); }
svg .label { font-size: 11px; fill: var(--ink); paint-order: stroke; stroke: #fff;
             stroke-width: 3px; stroke-linejoin: round; }
svg .label.best { font-weight: 700; }
svg .legend { font-size: 11px; fill: var(--ink); }
svg .legend-best { fill: #fff; stroke: #1c2833; stroke-width: 2.5; }
svg .trace polyline { fill: none; }
svg .trace.faint polyline { stroke-width: 1.3; opacity: 0.75; }
svg .trace.strong polyline { stroke-width: 3; }
.table-box { overflow-x: auto; border: 1px solid var(--line); border-radius: 4px; }
table { border-collapse: collapse; font-size: 13px; white-space: nowrap; width: 100%; }
th, td { padding: 3px 7px; text-align: right; border-bottom: 1px solid var(--line); }
th { background: var(--band); font-weight: 600; }
td.text, th.text { text-align: left; }
tbody tr:nth-child(even) { background: #fbfcfc; }
tr.no-lines td { color: var(--muted); }
tr.new-horse td { border-top: 2px solid #aab7b8; }
.style { display: inline-block; min-width: 2.4em; padding: 0 4px; border-radius: 3px;
         text-align: center; font-size: 0.85em; }
.apart { color: var(--muted); margin: 6px 0; }
footer { margin-top: 24px; color: var(--muted); font-size: 0.85em; }
@media (max-width: 700px) {
  body { padding: 10px; font-size: 14px; }
  .charts figure { flex-basis: 100%; overflow-x: auto; }
  svg.chart { min-width: 540px; }
}
@media print {
  @page { size: letter landscape; margin: 0.3in; }
  body { padding: 0; font-size: 9pt; line-height: 1.25; }
  * { -webkit-print-color-adjust: exact; print-color-adjust: exact; }
  h1 { font-size: 13pt; }
  h2 { font-size: 10pt; margin: 6px 0 3px; }
  nav, footer { display: none; }
  .charts { flex-wrap: nowrap; gap: 10px; margin-top: 4px; }
  .charts figure { flex: 1 1 0; }
  svg.chart { height: var(--chart-height, 3in); width: auto; max-width: 100%; }
  .table-box { overflow: visible; border: none; }
  table { font-size: 7.5pt; line-height: 9pt; width: auto; }
  table.races, table.cards { font-size: 9pt; line-height: 11pt; }
  th, td { padding: 1px 5px; }
  thead { display: table-header-group; }
  tr { break-inside: avoid; }
  .first-sheet { break-after: page; }
  section.segments-section, section.lines-section { break-before: page; }
}
)";

// Wraps a finished body in the document's head and foot. The title is escaped here, so callers
// pass it as plain text; the body goes in as it stands, so whatever built it must already have
// escaped its texts.
std::string Page(const std::string& title, const std::string& body) {
  const std::string_view head =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>";
  const std::string_view foot =
      "<footer>Made by pacecard from the vendor's DRF file; the figures are those of the "
      "handicap reports.</footer>\n</body>\n</html>\n";
  const std::string escaped_title = Escape(title);
  std::string page;
  // The 64 spare bytes cover the fixed tags appended between the parts, 40 characters in all, so
  // the string is not grown again while it is filled.
  page.reserve(head.size() + escaped_title.size() + std::string_view(kStyle).size() + body.size() +
               foot.size() + 64);
  page += head;
  page += escaped_title;
  page += "</title>\n<style>";
  page += kStyle;
  page += "</style>\n</head>\n<body>\n";
  page += body;
  page += foot;
  return page;
}

// A figure as the report prints it in `width` columns, without the blanks before it.
std::string Shown(float value, int width, int decimals) {
  return std::string(Trimmed(console::FormatReal(value, width, decimals)));
}

// The text goes into the cell as markup, unescaped, because some callers pass links or bold text;
// a caller with plain text escapes it first.
std::string Td(const std::string& text, bool is_text = false) {
  return std::string(is_text ? "<td class=\"text\">" : "<td>") + text + "</td>";
}

// A row of a race page's table, written straight into the page: figures as the report prints
// them, texts of the DRF file escaped.
class Row {
 public:
  // The opening tag is written on construction and the closing one by the destructor. A chain such
  // as Row(body).Integer(...).Text(...); works on a temporary, which ends at the semicolon, so the
  // row closes right after its last cell. The string is held by reference and must outlive the
  // row, and nothing else should be appended to it in between. Copying is deleted because each
  // copy would write a closing tag of its own.
  explicit Row(std::string& out, const char* open = "<tr>") : out_(out) { out_ += open; }
  ~Row() { out_ += "</tr>"; }
  Row(const Row&) = delete;
  Row& operator=(const Row&) = delete;

  // The blanks are trimmed before the unit is added, so a unit such as " %" keeps its own leading
  // space. The formatted text is a temporary that lives until the end of the statement, long
  // enough for Cell to append it.
  Row& Figure(float value, int width, int decimals, const char* unit = "") {
    return Cell(Trimmed(console::FormatReal(value, width, decimals)), unit);
  }
  Row& Integer(long value, int width) { return Cell(Trimmed(console::FormatInt(value, width))); }
  Row& Text(std::string_view text) {
    out_ += "<td class=\"text\">";
    AppendEscaped(out_, text);
    out_ += "</td>";
    return *this;
  }
  // A cell of markup made here.
  Row& Markup(std::string_view html, bool is_text) {
    // Unlike Text, this does not escape: the caller vouches for the markup, as with the span from
    // StyleBadge.
    out_ += is_text ? "<td class=\"text\">" : "<td>";
    out_ += html;
    out_ += "</td>";
    return *this;
  }

 private:
  // No escaping here, which is why it is private: Figure and Integer pass it only formatted
  // numbers and a fixed unit.
  Row& Cell(std::string_view text, const char* unit = "") {
    out_ += "<td>";
    out_ += text;
    out_ += unit;
    out_ += "</td>";
    return *this;
  }
  std::string& out_;
};

// The flag in each pair marks a left-aligned text column. Headings and cells are tied together by
// position alone, so a column added here needs its cell at the same place in the loop that writes
// the rows, with the same alignment.
std::string HeadRow(std::initializer_list<std::pair<const char*, bool>> headings) {
  std::string row = "<thead><tr>";
  for (const auto& [heading, is_text] : headings) {
    row += std::string(is_text ? "<th class=\"text\">" : "<th>") + Escape(heading) + "</th>";
  }
  return row + "</tr></thead>";
}

// Turns a year-month-day text into words, dropping the day's leading zero: month 07 and day 04
// give "July 4" and the year. Text of another shape comes back unchanged, so the result still
// needs escaping before it goes into a page.
std::string MonthDay(const std::string& iso) {
  static const char* const kMonths[] = {"January",   "February", "March",    "April",
                                        "May",       "June",     "July",     "August",
                                        "September", "October",  "November", "December"};
  int year = 0, month = 0, day = 0;
  // The length is tested before parsing, and the month's range before it is used as an index:
  // month 7 reads kMonths[6], while 0 or 13 would read outside the array.
  if (iso.size() == 10 && std::sscanf(iso.c_str(), "%4d-%2d-%2d", &year, &month, &day) == 3 &&
      month >= 1 && month <= 12) {
    return std::string(kMonths[month - 1]) + " " + std::to_string(day) + ", " +
           std::to_string(year);
  }
  return iso;
}

// Upper and lower case are different surfaces here, so the code must not be folded. An unknown
// code is returned as it is, and an empty one stays empty.
std::string SurfaceName(const std::string& code) {
  if (code == "D") return "dirt";
  if (code == "T") return "turf";
  if (code == "d") return "inner dirt";
  if (code == "t") return "inner turf";
  return code;
}

// The yards are divided by 220, the yards in a furlong, and shown with no needless decimals: 1430
// yards give "6.50" and then "6.5 furlongs". An unknown distance gives an empty string, which
// RacePage leaves out of its facts.
std::string Distance(const RaceFacts& facts) {
  if (!facts.yards) return "";
  std::string furlongs = Fixed(static_cast<double>(*facts.yards) / 220, 2);
  while (furlongs.back() == '0') furlongs.pop_back();
  // The zeros are removed only as far as the decimal point, which is then dropped by itself. That
  // keeps the zeros of the whole number: 2200 yards go from "10.00" to "10." to "10", not to "1".
  if (furlongs.back() == '.') furlongs.pop_back();
  return (facts.about ? "about " : "") + furlongs + " furlongs";
}

std::string Purse(const RaceFacts& facts) {
  if (!facts.purse) return "";
  std::string digits = std::to_string(*facts.purse);
  // Commas go in from the right, so an insertion does not shift the places still to come: 1250000
  // becomes "1250,000" at place 4, then "1,250,000" at place 1. Stopping above 0 keeps a comma
  // from leading a number such as 500.
  for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(i, ",");
  return "$" + digits;
}

// The run style and Quirin points of the horse, from its DRF record.
struct Vendor {
  std::string run_style;
  std::optional<int> quirin;
};
// A negative record index means the horse has no DRF record, and both fields then stay empty. The
// index must be tested before the cast to size_t, which would turn -1 into a huge one.
Vendor VendorOf(const CardResult& card, const HorseResult& horse) {
  Vendor v;
  if (horse.record < 0) return v;
  const readcdf::VendorRecord& r = card.records[static_cast<size_t>(horse.record)];
  v.run_style = CleanText(r.run_style);
  const std::string points = CleanText(r.quirin);
  int value = 0;
  const auto [end, error] = std::from_chars(points.data(), points.data() + points.size(), value);
  // The points count only when the whole text is a number: "7" gives 7, but for "7x" the parse
  // stops before the end and quirin stays empty. This keeps a real 0 apart from a missing value.
  if (!points.empty() && error == std::errc() && end == points.data() + points.size()) {
    v.quirin = value;
  }
  return v;
}

// The horse's program number as the DRF file gives it; empty when its record is unknown.
std::string ProgramNumber(const CardResult& card, const HorseResult& horse) {
  if (horse.record < 0) return "";
  return CleanText(card.records[static_cast<size_t>(horse.record)].program);
}

// An empty run style is shown as a dash, though the colours are still looked up with the empty
// text. The style text is escaped; the colours come from the RunStyle entry and go in as they are.
std::string StyleBadge(const Vendor& v) {
  const RunStyle& style = RunStyleOf(v.run_style);
  const std::string text = v.run_style.empty() ? "-" : v.run_style;
  return "<span class=\"style\" style=\"background:" + std::string(style.colour) +
         ";color:" + style.ink + "\">" + Escape(text) + "</span>";
}

// The race's horses by post: the first with lines, else the first of that post.
std::map<int, const HorseResult*> HorsesByPost(const RaceResult& race) {
  // The values point into race.horses, so the map is good only while that vector is alive and
  // unchanged.
  std::map<int, const HorseResult*> by_post;
  for (const HorseResult& h : race.horses) {
    auto [it, added] = by_post.emplace(h.horse.post_position, &h);
    // emplace keeps the first horse of a post. A later one takes its place only if the held one
    // has no lines and the new one has some, so once a horse with lines is held it stays.
    if (!added && it->second->written_lines.empty() && !h.written_lines.empty()) it->second = &h;
  }
  return by_post;
}

// The charts' height on paper: what the first sheet (7.9 inches high inside its margins, 568.8
// points) leaves beside the header, the headings and captions (85 points with a margin of 24),
// the averages table (11.25 points a row) and the notes below it (about 20 points a line), within
// 2 inches and the 3.65 that the half width of the sheet allows.
std::string PrintedChartHeight(size_t table_rows, double note_lines) {
  // One row is added to the table for its heading. With 20 horses and no notes, 568.8 - 85 - 24 -
  // 236.25 leaves 223.55 points, and at 72 points to the inch the charts are 3.10 inches high.
  // With 10 horses and one note line, 316.05 points would give 4.39 inches, cut to 3.65.
  const double points =
      568.8 - 85 - 24 - 11.25 * static_cast<double>(table_rows + 1) - 20 * note_lines;
  return Fixed(std::clamp(points / 72, 2.0, 3.65), 2) + "in";
}

// Returns markup with the label already escaped, so callers must not escape it again. The gap is
// added only when the shape has one.
std::string ShapeText(const PaceShape& shape) {
  std::string text = "<b>" + Escape(shape.label) + "</b>";
  if (shape.epa_gap) {
    text += ", early pace gap " + Fixed(*shape.epa_gap, 2) + " yards per second";
  }
  return text;
}

}  // namespace

// Swaps the report's extension for .html, so "R1.TXT" gives "R1.html"; a name without a dot just
// gets .html added. CardPage builds its links from this function, so the file of a race page has
// to be saved under the same name.
std::string RacePageName(const RaceResult& race) {
  std::string name = race.report_file_name;
  return name.substr(0, name.rfind('.')) + ".html";
}

PaceShape PaceShapeOfRace(const CardResult& card, const RaceResult& race) {
  std::vector<Starter> starters;
  for (const HorseRow& row : HorseRows(card, race)) {
    // Scratched horses are left out because they will not shape the pace. A horse without averages
    // is still a starter, passed on with its run style and points but an empty epa.
    if (row.horse->scratched) continue;
    const Vendor v = VendorOf(card, *row.horse);
    std::optional<float> epa;
    if (row.averages != nullptr) epa = row.averages->epa;
    starters.push_back({v.run_style, v.quirin, epa});
  }
  return PaceShapeOf(starters);
}

// Builds the page from top to bottom in one string: header, charts, averages, then the segment and
// line tables. The horses to be listed apart are gathered first, since the space their notes take
// decides the chart height, which is written at the very start of the body.
std::string RacePage(const PageCard& page, const RaceResult& race) {
  const CardResult& card = *page.card;
  const CardFacts card_facts = CardFactsOf(card);
  const RaceFacts facts = FactsOf(card, race);
  const pace::RaceAnalysis& a = race.analysis;
  const std::map<int, const HorseResult*> by_post = HorsesByPost(race);
  const std::string title = card_facts.track + " race " + std::to_string(race.race_number) + ", " +
                            MonthDay(card_facts.date);

  // The horses listed apart, below the averages table.
  std::string scratched, without_lines;
  for (const HorseResult& h : race.horses) {
    const std::string entry = std::to_string(h.horse.post_position) + " " + FullName(card, h);
    // The scratched test comes first, so a scratched horse without lines is listed once, as
    // scratched.
    if (h.scratched) {
      scratched += (scratched.empty() ? "" : ", ") + entry;
    } else if (h.written_lines.empty()) {
      without_lines += (without_lines.empty() ? "" : ", ") + entry;
    }
  }
  // Estimates the printed lines at 140 characters each: a list of 300 characters counts as 1 + 300
  // / 140 = 3 lines, an empty one as none. It is measured before the escaping below, because an
  // entity such as &amp; is several characters long but prints as one.
  const double note_lines = (scratched.empty() ? 0 : 1 + scratched.size() / 140) +
                            (without_lines.empty() ? 0 : 1 + without_lines.size() / 140);
  scratched = Escape(scratched);
  without_lines = Escape(without_lines);

  std::string body = "<div class=\"first-sheet\" style=\"--chart-height:" +
                     PrintedChartHeight(a.averages_order.size(), note_lines) +
                     "\">\n<header>\n<h1>" + Escape(card_facts.track) + " &middot; " +
                     Escape(MonthDay(card_facts.date)) + " &middot; Race " +
                     std::to_string(race.race_number) + "</h1>\n<p class=\"facts\">";
  body.reserve(16384 + 1024 * (race.horses.size() + a.lines.size()));  // about its size
  std::vector<std::string> facts_shown;
  // Empty facts are dropped so that no separator stands beside nothing. The purse needs its own
  // test, because the word "purse " in front would make even a missing one look filled.
  for (const std::string& fact : {Distance(facts), SurfaceName(facts.surface), facts.class_text,
                                  facts.purse ? "purse " + Purse(facts) : std::string()}) {
    if (!fact.empty()) facts_shown.push_back(Escape(fact));
  }
  facts_shown.push_back("today's race length " + Shown(race.header.race_length, 4, 1) +
                        " furlongs");
  facts_shown.push_back("data file " + Escape(CleanText(page.data_file_name)));
  // The facts were escaped as they were collected, so they are joined as they are; the separator
  // is an entity and must stay unescaped.
  for (size_t i = 0; i < facts_shown.size(); ++i) body += (i ? " &middot; " : "") + facts_shown[i];
  body += "</p>\n<p class=\"shape\">Pace shape: " + ShapeText(PaceShapeOfRace(card, race)) +
          "</p>\n<nav><a href=\"index.html\">The card</a></nav>\n</header>\n";

  // The charts: every horse with lines.
  std::vector<ChartHorse> chart_horses;
  // The analysis keeps its horses by post, with index 0 for post 1, hence the + 1 here and in the
  // averages table. Posts with no races behind their averages are not drawn.
  for (size_t h = 0; h < a.horses.size(); ++h) {
    const pace::HorseAverages& avg = a.horses[h];
    if (avg.races == 0) continue;
    ChartHorse c;
    c.post = static_cast<int>(h) + 1;
    auto found = by_post.find(c.post);
    // When no horse of the race has this post, the name held by the analysis is used, and the run
    // style and program number stay empty.
    c.name = found != by_post.end() ? FullName(card, *found->second) : CleanText(avg.horse);
    if (found != by_post.end()) {
      c.run_style = VendorOf(card, *found->second).run_style;
      c.program = ProgramNumber(card, *found->second);
    }
    c.proj_rank = avg.rank_proj;
    c.epa = avg.epa;
    c.spa = avg.spa;
    c.s1 = avg.s1;
    c.s2 = avg.s2;
    c.s3a = avg.s3a;
    chart_horses.push_back(c);
  }
  body +=
      "<section class=\"charts\">\n<figure><figcaption>Early pace against sustained "
      "pace</figcaption>" +
      EarlyAgainstSustainedChart(chart_horses) +
      "</figure>\n<figure><figcaption>Segment velocities</figcaption>" +
      SegmentVelocityChart(chart_horses) + "</figure>\n</section>\n";

  // The averages table, in projected-speed order, with the vendor's run style and points.
  body +=
      "<section class=\"averages-section\">\n<h2>Averages, by projected race speed</h2>\n"
      "<div class=\"table-box\"><table class=\"averages\">" +
      HeadRow({{"Post", false},
               {"Races", false},
               {"Horse", true},
               {"Style", true},
               {"Quirin", false},
               {"S1", false},
               {"S2", false},
               {"S3", false},
               {"R1", false},
               {"R2", false},
               {"R3", false},
               {"Early", false},
               {"Rank", false},
               {"Sustained", false},
               {"Rank", false},
               {"BRIS", false},
               {"% Early", false}}) +
      "<tbody>";
  // averages_order holds indexes into a.horses, already ranked, so this loop does no sorting.
  // Posts without lines are kept here, unlike in the charts: they get a muted row with "N/A" for a
  // name, though the vendor's style and points are still shown when the post is known.
  for (size_t h : a.averages_order) {
    const pace::HorseAverages& avg = a.horses[h];
    const int post = static_cast<int>(h) + 1;
    auto found = by_post.find(post);
    const bool lines = avg.races > 0;
    std::string name = lines && found != by_post.end() ? FullName(card, *found->second) : "N/A";
    Vendor v;
    if (found != by_post.end()) v = VendorOf(card, *found->second);
    // The 17 cells follow the headings above one for one. Missing points leave an empty cell, so
    // that they are not read as 0.
    Row(body, lines ? "<tr>" : "<tr class=\"no-lines\">")
        .Integer(post, 2)
        .Integer(avg.races, 2)
        .Text(name)
        .Markup(StyleBadge(v), true)
        .Markup(v.quirin ? std::to_string(*v.quirin) : "", false)
        .Figure(avg.s1, 6, 2)
        .Figure(avg.s2, 6, 2)
        .Figure(avg.s3a, 6, 2)
        .Integer(avg.rank_s1, 2)
        .Integer(avg.rank_s2, 2)
        .Integer(avg.rank_s3a, 2)
        .Figure(avg.epa, 6, 2)
        .Integer(avg.rank_epa, 2)
        .Figure(avg.spa, 6, 2)
        .Integer(avg.rank_spa, 2)
        .Integer(avg.bris, 3)
        .Figure(avg.percent_early, 6, 2, " %");
  }
  body += "</tbody></table></div>\n";
  // Both lists were escaped once above and go in as they are; a second pass would show the
  // entities as text.
  if (!scratched.empty()) body += "<p class=\"apart scratched\">Scratched: " + scratched + "</p>\n";
  if (!without_lines.empty()) {
    body += "<p class=\"apart\">Without past performance lines: " + without_lines + "</p>\n";
  }
  body += "</section>\n</div>\n";

  // The lines' horses' full names.
  std::vector<std::string> line_name(a.lines.size());
  {
    size_t i = 0;
    // Names are matched to lines by position, so LineRows has to give its rows in the order of
    // a.lines. The bounds test ignores surplus rows, and lines left over after the loop take the
    // name in their own input.
    for (const LineRow& row : LineRows(card, race)) {
      if (i < line_name.size()) line_name[i++] = FullName(card, *row.horse);
    }
    for (; i < line_name.size(); ++i) line_name[i] = CleanText(a.lines[i].input.horse);
  }

  body +=
      "<section class=\"segments-section\">\n<h2>Segment table: figures carried over to "
      "today's race length, fastest average first</h2>\n<div class=\"table-box\">"
      "<table class=\"segments\">" +
      HeadRow({{"Post", false},
               {"Horse", true},
               {"S1", false},
               {"S2", false},
               {"S3", false},
               {"R1", false},
               {"R2", false},
               {"R3", false},
               {"Trk", true},
               {"S", true},
               {"Cd", true},
               {"Lgth.", false},
               {"Comment", true},
               {"Time", false},
               {"BL", false},
               {"Early", false},
               {"Sus't'd", false},
               {"% Early", false},
               {"BRIS", false}}) +
      "<tbody>";
  // segment_order visits the lines in another order than they are stored, so the line and its name
  // must both be taken by i, not by a running row count.
  for (size_t i : a.segment_order) {
    const pace::Line& l = a.lines[i];
    Row(body)
        .Integer(l.input.post, 2)
        .Text(line_name[i])
        .Figure(l.s1a, 6, 2)
        .Figure(l.figures.s2, 6, 2)
        .Figure(l.s3a, 6, 2)
        .Integer(l.r1, 2)
        .Integer(l.r2, 2)
        .Integer(l.r3, 2)
        .Text(CleanText(l.input.trk))
        .Text(CleanText(l.input.s))
        .Text(CleanText(l.input.cd))
        .Figure(l.input.rlgth, 4, 1)
        .Text(CleanText(l.input.comment))
        .Figure(l.time, 6, 2)
        .Figure(l.bl, 5, 2)
        .Figure(l.epa, 6, 2)
        .Figure(l.spa, 6, 2)
        .Figure(l.pcte, 6, 2, " %")
        .Integer(l.input.bris, 3);
  }
  body += "</tbody></table></div>\n</section>\n";

  body +=
      "<section class=\"lines-section\">\n<h2>Past performance lines and their pace "
      "figures</h2>\n<div class=\"table-box\"><table class=\"lines\">" +
      HeadRow({{"Post", false},
               {"Horse", true},
               {"T1", false},
               {"T2", false},
               {"T3", false},
               {"L1", false},
               {"L2", false},
               {"L3", false},
               {"Trk", true},
               {"S", true},
               {"Cd", true},
               {"RLgth", false},
               {"Comment", true},
               {"EP", false},
               {"SP", false},
               {"% Early", false},
               {"BRIS", false}}) +
      "<tbody>";
  for (size_t i = 0; i < a.lines.size(); ++i) {
    const pace::Line& l = a.lines[i];
    // A heavier rule separates one horse's lines from the next. The first row gets none, since it
    // already stands below the heading.
    Row(body, l.new_horse && i > 0 ? "<tr class=\"new-horse\">" : "<tr>")
        .Integer(l.input.post, 2)
        .Text(line_name[i])
        .Figure(l.input.t1, 6, 2)
        .Figure(l.input.t2, 6, 2)
        .Figure(l.input.t3, 6, 2)
        .Figure(l.input.l1, 5, 2)
        .Figure(l.input.l2, 5, 2)
        .Figure(l.input.l3, 5, 2)
        .Text(CleanText(l.input.trk))
        .Text(CleanText(l.input.s))
        .Text(CleanText(l.input.cd))
        .Figure(l.input.rlgth, 5, 1)
        .Text(CleanText(l.input.comment))
        .Figure(l.figures.ep, 6, 3)
        .Figure(l.figures.sp, 6, 3)
        .Figure(l.percent_early, 6, 2, " %")
        .Integer(l.input.bris, 3);
  }
  body += "</tbody></table></div>\n</section>\n";
  return Page(title, body);
}

// Writes one table row per race, with a relative link to the race's page, so this page and the
// race pages have to stay in the same folder.
std::string CardPage(const PageCard& page) {
  const CardResult& card = *page.card;
  const CardFacts facts = CardFactsOf(card);
  std::string body = "<header>\n<h1>" + Escape(facts.track) + " &middot; " +
                     Escape(MonthDay(facts.date)) + "</h1>\n<p class=\"facts\">" +
                     std::to_string(card.races.size()) + " races &middot; card " +
                     Escape(page.name) + "</p>\n</header>\n";
  body += "<div class=\"table-box\"><table class=\"races\">" +
          HeadRow({{"Race", false},
                   {"Distance", true},
                   {"Surface", true},
                   {"Class", true},
                   {"Purse", false},
                   {"Field", false},
                   {"Best projected speed", true},
                   {"Pace shape", true}}) +
          "<tbody>";
  for (const RaceResult& race : card.races) {
    const RaceFacts f = FactsOf(card, race);
    int field = 0;
    for (const HorseResult& h : race.horses) field += h.scratched ? 0 : 1;
    const std::map<int, const HorseResult*> by_post = HorsesByPost(race);
    std::string best;
    int shown = 0;
    for (size_t h : race.analysis.averages_order) {
      // Shows three horses at most, and the list ends at the first one without races instead of
      // skipping past it.
      if (shown == 3 || race.analysis.horses[h].races == 0) break;
      const int post = static_cast<int>(h) + 1;
      auto found = by_post.find(post);
      const std::string name = found != by_post.end() ? FullName(card, *found->second)
                                                      : CleanText(race.analysis.horses[h].horse);
      best += (shown++ ? ", " : "") + Escape(std::to_string(post) + " " + name);
    }
    // The link is encoded twice, in this order: UrlPath makes the name fit for a URL, then Escape
    // makes that URL fit for the attribute. The best horses and the pace shape are markup already
    // and are not escaped here.
    body += "<tr>" +
            Td("<a href=\"" + Escape(UrlPath(RacePageName(race))) + "\">Race " +
               std::to_string(race.race_number) + "</a>") +
            Td(Escape(Distance(f)), true) + Td(Escape(SurfaceName(f.surface)), true) +
            Td(Escape(f.class_text), true) + Td(Escape(Purse(f))) + Td(std::to_string(field)) +
            Td(best, true) + Td(ShapeText(PaceShapeOfRace(card, race)), true) + "</tr>";
  }
  body += "</tbody></table></div>\n";
  return Page(facts.track + " " + MonthDay(facts.date), body);
}

// Each link leads to NAME/index.html relative to this page, so the page belongs in the folder that
// holds the card folders. The card pointers are followed without a test and must not be null.
std::string CardsPage(const std::vector<PageCard>& cards) {
  std::string body =
      "<header>\n<h1>The day's cards</h1>\n</header>\n<div class=\"table-box\">"
      "<table class=\"cards\">" +
      HeadRow({{"Card", true}, {"Track", true}, {"Date", true}, {"Races", false}}) + "<tbody>";
  for (const PageCard& page : cards) {
    const CardFacts facts = CardFactsOf(*page.card);
    body += "<tr>" +
            Td("<a href=\"" + Escape(UrlPath(page.name + "/index.html")) + "\">" +
                   Escape(page.name) + "</a>",
               true) +
            Td(Escape(facts.track), true) + Td(Escape(MonthDay(facts.date)), true) +
            Td(std::to_string(page.card->races.size())) + "</tr>";
  }
  body += "</tbody></table></div>\n";
  return Page("The day's cards", body);
}

}  // namespace pacecard
