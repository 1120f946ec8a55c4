// The pages of a card (see pages.h).
#include "writers/pages.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <utility>

#include "console/fields.h"
#include "pace/report_tables.h"
#include "readcdf/card_problems.h"
#include "trans/pace_figures.h"
#include "writers/charts.h"
#include "writers/columns.h"
#include "writers/html.h"
#include "writers/race_facts.h"
#include "writers/text.h"

namespace writers {
namespace {

constexpr std::string_view kFooter =
    "Made by pacecard from the vendor's DRF file; the figures are those of the handicap "
    "reports.";

std::string Page(const std::string& title, const std::string& body) {
  return PageDocument(title, body, kFooter);
}

// A figure as the report prints it in `width` columns, without the blanks before it.
std::string Shown(float value, int width, int decimals) {
  return std::string(Trimmed(console::FormatReal(value, width, decimals)));
}

std::string Td(const std::string& text, bool is_text = false) {
  return std::string(is_text ? "<td class=\"text\">" : "<td>") + text + "</td>";
}

// A row of a race page's table, written straight into the page: figures as the report prints
// them, texts of the DRF file escaped. Nothing else may write into the page while it lives.
class PageRow {
 public:
  explicit PageRow(std::string& out, const char* open = "<tr>") : out_(out) { out_ << open; }
  ~PageRow() { out_ << "</tr>"; }
  PageRow(const PageRow&) = delete;
  PageRow& operator=(const PageRow&) = delete;

  PageRow& Figure(float value, int width, int decimals, const char* unit = "") {
    out_ << "<td>";
    Field(width, [&](char* at) { console::RealInto(at, value, width, decimals); });
    if (*unit != '\0') out_ << unit;
    out_ << "</td>";
    return *this;
  }
  PageRow& Integer(long value, int width) {
    out_ << "<td>";
    Field(width, [&](char* at) { console::IntInto(at, value, width); });
    out_ << "</td>";
    return *this;
  }
  PageRow& Text(std::string_view text) {
    out_ << "<td class=\"text\">";
    out_.Escaped(text) << "</td>";
    return *this;
  }
  // A text of the DRF file, cleaned (CleanText).
  PageRow& DrfText(std::string_view text) {
    out_ << "<td class=\"text\">";
    out_.EscapedLatin1(Trimmed(text)) << "</td>";
    return *this;
  }
  // A cell of markup made here.
  PageRow& Markup(std::string_view html, bool is_text) {
    out_ << (is_text ? "<td class=\"text\">" : "<td>") << html << "</td>";
    return *this;
  }

 private:
  // The fixed-column field `width` wide that `into` writes, without the blanks around it.
  template <typename Into>
  void Field(int width, const Into& into) {
    if (width <= 0) return;
    if (width <= kNarrowField) {
      // Written on the stack, then copied whole (a copy of a fixed size needs no call), all
      // but its blanks kept.
      char field[2 * kNarrowField];
      into(field);
      const std::string_view kept = Trimmed(std::string_view(field, static_cast<size_t>(width)));
      char* at = out_.Room(kNarrowField);
      std::memcpy(at, field + (kept.data() != nullptr ? kept.data() - field : 0), kNarrowField);
      out_.Keep(at + kept.size());
      return;
    }
    std::string wide(static_cast<size_t>(width), ' ');
    into(wide.data());
    out_ << Trimmed(wide);
  }
  static constexpr int kNarrowField = 32;
  Appender out_;
};

std::string HeadRow(std::initializer_list<std::pair<const char*, bool>> headings) {
  std::string row = "<thead><tr>";
  for (const auto& [heading, is_text] : headings) {
    row += std::string(is_text ? "<th class=\"text\">" : "<th>") + Escape(heading) + "</th>";
  }
  return row + "</tr></thead>";
}

// A report column's heading on the page: its own, else the report's without its blanks.
template <typename Row>
std::string_view PageHeadingOf(const pace::Column<Row>& column) {
  return column.page_heading != nullptr ? std::string_view(column.page_heading)
                                        : Trimmed(column.heading);
}

// The heading row of a table of the report's `columns`, the page's own `after_horse` headings
// after the horse's (heading, whether the column is of text).
template <typename Row>
std::string TableHead(std::span<const pace::Column<Row>> columns,
                      std::initializer_list<std::pair<const char*, bool>> after_horse = {}) {
  std::string row = "<thead><tr>";
  const auto add = [&row](std::string_view heading, bool is_text) {
    row += is_text ? "<th class=\"text\">" : "<th>";
    AppendEscaped(row, heading);
    row += "</th>";
  };
  for (const pace::Column<Row>& column : columns) {
    add(PageHeadingOf(column), column.is_text());
    if (column.kind != pace::Column<Row>::Kind::kHorse) continue;
    for (const auto& [heading, is_text] : after_horse) add(heading, is_text);
  }
  return row + "</tr></thead>";
}

// The cells of `row` in the report's `columns`: figures as the report prints them, the horse by
// `horse_name`, followed by the page's own cells (`after_horse`), the DRF file's texts cleaned.
template <typename Row>
void TableCells(PageRow& out, std::span<const pace::Column<Row>> columns, const Row& row,
                std::string_view horse_name,
                const std::function<void(PageRow&)>& after_horse = nullptr) {
  using Kind = typename pace::Column<Row>::Kind;
  for (const pace::Column<Row>& column : columns) {
    const pace::Cell cell = column.value(row);
    switch (column.kind) {
      case Kind::kInteger:
        out.Integer(cell.integer, column.width);
        break;
      case Kind::kFigure:
        out.Figure(cell.figure, column.width, column.decimals, column.unit);
        break;
      case Kind::kText:
        out.DrfText(cell.text);
        break;
      case Kind::kHorse:
        out.Text(horse_name);
        if (after_horse) after_horse(out);
        break;
    }
  }
}

std::string MonthDay(const std::string& iso) {
  static const char* const kMonths[] = {"January",   "February", "March",    "April",
                                        "May",       "June",     "July",     "August",
                                        "September", "October",  "November", "December"};
  int year = 0, month = 0, day = 0;
  // A date as it comes, digits in their places, is read without sscanf; anything else as before.
  const auto digit = [&iso](size_t i) { return iso[i] >= '0' && iso[i] <= '9'; };
  const auto number = [&iso](size_t from, size_t to) {
    int n = 0;
    for (size_t i = from; i < to; ++i) n = n * 10 + (iso[i] - '0');
    return n;
  };
  const bool plain = iso.size() == 10 && digit(0) && digit(1) && digit(2) && digit(3) &&
                     iso[4] == '-' && digit(5) && digit(6) && iso[7] == '-' && digit(8) && digit(9);
  if (plain) {
    year = number(0, 4);
    month = number(5, 7);
    day = number(8, 10);
  }
  if (iso.size() == 10 &&
      (plain || std::sscanf(iso.c_str(), "%4d-%2d-%2d", &year, &month, &day) == 3) && month >= 1 &&
      month <= 12) {
    return std::string(kMonths[month - 1]) + " " + std::to_string(day) + ", " +
           std::to_string(year);
  }
  return iso;
}

std::string SurfaceName(const std::string& code) {
  if (code == "D") return "dirt";
  if (code == "T") return "turf";
  if (code == "d") return "inner dirt";
  if (code == "t") return "inner turf";
  return code;
}

std::string Distance(const RaceFacts& facts) {
  if (!facts.yards) return "";
  return (facts.about ? "about " : "") + FurlongsText(*facts.yards) + " furlongs";
}

std::string Purse(const RaceFacts& facts) {
  if (!facts.purse) return "";
  std::string digits = std::to_string(*facts.purse);
  for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(i, ",");
  return "$" + digits;
}

// The run style and Quirin points of the horse, from its DRF record.
struct Vendor {
  std::string run_style;
  std::optional<int> quirin;
};
Vendor VendorOf(const cardrun::Card& card, const cardrun::HorseResult& horse) {
  Vendor v;
  if (horse.record < 0) return v;
  const readcdf::VendorRecord& r = card.records[static_cast<size_t>(horse.record)];
  v.run_style = CleanText(r.run_style);
  v.quirin = QuirinPoints(CleanText(r.quirin));
  return v;
}

// The horse's program number as the DRF file gives it; empty when its record is unknown.
std::string ProgramNumber(const cardrun::Card& card, const cardrun::HorseResult& horse) {
  if (horse.record < 0) return "";
  return CleanText(card.records[static_cast<size_t>(horse.record)].program);
}

// A horse as the pages name it: its program number (its post when it has none) and its name.
std::string HorseLabel(const cardrun::Card& card, const cardrun::HorseResult& horse) {
  const std::string program = ProgramNumber(card, horse);
  return (program.empty() ? std::to_string(horse.horse.post_position) : program) + " " +
         FullName(card, horse);
}

std::string StyleBadge(const Vendor& v) {
  const RunStyle& style = RunStyleOf(v.run_style);
  const std::string text = v.run_style.empty() ? "-" : v.run_style;
  return "<span class=\"style\" style=\"background:" + std::string(style.colour) +
         ";color:" + style.ink + "\">" + Escape(text) + "</span>";
}

// The race's horses by post: the first with lines, else the first of that post.
std::map<int, const cardrun::HorseResult*> HorsesByPost(const cardrun::RaceResult& race) {
  std::map<int, const cardrun::HorseResult*> by_post;
  for (const cardrun::HorseResult& h : race.horses) {
    auto [it, added] = by_post.emplace(h.horse.post_position, &h);
    if (!added && it->second->written_lines.empty() && !h.written_lines.empty()) it->second = &h;
  }
  return by_post;
}

// The rows of the averages table: the horses with lines.
size_t HorsesWithLines(const cardrun::RaceResult& race) {
  return static_cast<size_t>(
      std::count_if(race.analysis.horses.begin(), race.analysis.horses.end(),
                    [](const pace::HorseAverages& h) { return h.races > 0; }));
}

// The charts' height on paper: what the first sheet (7.9 inches high inside its margins, 568.8
// points) leaves beside the header, the headings and captions (85 points with a margin of 24),
// the averages table (11.25 points a row) and the notes below it (about 20 points a line), within
// 2 inches and the 3.65 that the half width of the sheet allows.
std::string PrintedChartHeight(size_t table_rows, double note_lines) {
  const double points =
      568.8 - 85 - 24 - 11.25 * static_cast<double>(table_rows + 1) - 20 * note_lines;
  return Fixed(std::clamp(points / 72, 2.0, 3.65), 2) + "in";
}

// The pace shape as the pages show it, escaped: the label and the horses that make it, then the
// best early pace, its horse and its lead over the next.
std::string ShapeText(const PaceShape& shape) {
  std::string text = "<b>" + Escape(ShapeLabel(shape)) + "</b>";
  for (size_t i = 0; i < shape.horses.size(); ++i) {
    text += (i == 0 ? ": " : ", ") + Escape(ShapeHorseText(shape.horses[i]));
  }
  if (const std::optional<EarlyPaceLead>& best = shape.best_early) {
    text += "; best early pace (EPA): " + Escape(ShapeHorseText(best->horse)) + ", " +
            Fixed(best->epa, 2) + " yards per second";
    if (best->next) {
      text += ", " + Fixed(*best->lead, 2) + " ahead of " + Escape(ShapeHorseText(*best->next));
    }
  }
  return text;
}

// A race not rated: what its page says of the figures.
std::string NotRatedNote(const PaceShape& shape) {
  if (shape.breed_name.empty()) return "";
  const bool vowel =
      std::string_view("AEIOUaeiou").find(shape.breed_name[0]) != std::string_view::npos;
  return std::string("<p class=\"not-rated\">") + (vowel ? "An " : "A ") +
         Escape(shape.breed_name) +
         " race: the figures on this page assume a thoroughbred race's call points.</p>\n";
}

// The horses listed apart, below the averages table, escaped, and about how many lines of the
// printed sheet they take.
struct HorsesApart {
  std::string scratched, without_lines;
  double note_lines = 0;
};
HorsesApart HorsesApartOf(const cardrun::Card& card, const cardrun::RaceResult& race) {
  HorsesApart apart;
  for (const cardrun::HorseResult& h : race.horses) {
    const std::string entry = HorseLabel(card, h);
    if (h.scratched) {
      apart.scratched += (apart.scratched.empty() ? "" : ", ") + entry;
    } else if (h.written_lines.empty()) {
      apart.without_lines += (apart.without_lines.empty() ? "" : ", ") + entry;
    }
  }
  apart.note_lines = (apart.scratched.empty() ? 0 : 1 + apart.scratched.size() / 140) +
                     (apart.without_lines.empty() ? 0 : 1 + apart.without_lines.size() / 140);
  apart.scratched = Escape(apart.scratched);
  apart.without_lines = Escape(apart.without_lines);
  return apart;
}

// Each line's horse by its program number and full name, in the analysis' line order.
std::vector<std::string> LineHorseNames(const cardrun::Card& card,
                                        const cardrun::RaceResult& race) {
  const std::vector<pace::Line>& lines = race.analysis.lines;
  std::vector<std::string> names(lines.size());
  size_t i = 0;
  const cardrun::HorseResult* named = nullptr;  // a horse's lines follow one another
  for (const LineRow& row : LineRows(card, race)) {
    if (i == names.size()) break;
    names[i] = row.horse == named && i > 0 ? names[i - 1] : HorseLabel(card, *row.horse);
    named = row.horse;
    ++i;
  }
  for (; i < names.size(); ++i) names[i] = CleanText(lines[i].input.horse);
  return names;
}

// The damage of the card's DRF file that a page shows at its top, escaped, and about how many
// lines of the printed sheet it takes; nothing when there is none.
struct ProblemsShown {
  std::string html;
  double lines = 0;
};

// Every problem of the card, or (`race` given) those that touch that race: each by its line and
// its message; on a race page, the post of the horse it names where the message gives only its
// program number.
ProblemsShown ProblemsOf(const cardrun::Card& card, std::optional<int> race = std::nullopt) {
  ProblemsShown shown;
  std::string items;
  for (const readcdf::CardProblem& problem : card.problems) {
    if (race &&
        std::find(problem.races.begin(), problem.races.end(), *race) == problem.races.end()) {
      continue;
    }
    std::string text = problem.line > 0 ? "line " + std::to_string(problem.line) + ": " : "";
    text += problem.message;
    const bool names_post = problem.kind == readcdf::CardProblemKind::kRepeatedHorse ||
                            problem.kind == readcdf::CardProblemKind::kRaceOutOfRange ||
                            problem.kind == readcdf::CardProblemKind::kReadOtherwise;
    if (race && !problem.post.empty() && !names_post) text += " (post " + problem.post + ")";
    items += "<li>" + Escape(Latin1ToUtf8(text)) + "</li>";
    shown.lines += 1 + static_cast<double>(text.size() / 140);
  }
  if (items.empty()) return shown;
  shown.html = std::string("<section class=\"problems\">\n<h2>") +
               (race ? "The DRF file is damaged where it gives this race"
                     : "The DRF file of this card is damaged") +
               "</h2>\n<ul>" + items + "</ul>\n</section>\n";
  shown.lines += 1;
  return shown;
}

// The race page's header: the track, date and race, the race's facts and its pace shape.
void AppendRaceHeader(std::string& body, const PageCard& page, const CardFacts& card_facts,
                      const cardrun::RaceResult& race) {
  const RaceFacts facts = FactsOf(*page.card, race);
  body += "<header>\n<h1>" + Escape(card_facts.track) + " &middot; " +
          Escape(MonthDay(card_facts.date)) + " &middot; Race " + std::to_string(race.race_number) +
          "</h1>\n<p class=\"facts\">";
  std::vector<std::string> facts_shown;
  for (const std::string& fact : {Distance(facts), SurfaceName(facts.surface), facts.class_text,
                                  facts.purse ? "purse " + Purse(facts) : std::string()}) {
    if (!fact.empty()) facts_shown.push_back(Escape(fact));
  }
  facts_shown.push_back("today's race length " + Shown(race.header.race_length, 4, 1) +
                        " furlongs");
  facts_shown.push_back("data file " + Escape(CleanText(page.data_file_name)));
  for (size_t i = 0; i < facts_shown.size(); ++i) body += (i ? " &middot; " : "") + facts_shown[i];
  const PaceShape shape = PaceShapeOfRace(*page.card, race);
  body += "</p>\n<p class=\"shape\">Pace shape: " + ShapeText(shape) + "</p>\n" +
          NotRatedNote(shape) + "<nav><a href=\"" + std::string(kCardPageName) +
          "\">The card</a></nav>\n</header>\n";
}

// The horses of the charts: every horse with lines.
std::vector<ChartHorse> ChartHorsesOf(const cardrun::Card& card, const cardrun::RaceResult& race,
                                      const std::map<int, const cardrun::HorseResult*>& by_post) {
  std::vector<ChartHorse> chart_horses;
  const std::vector<pace::HorseAverages>& horses = race.analysis.horses;
  chart_horses.reserve(horses.size());
  for (size_t h = 0; h < horses.size(); ++h) {
    const pace::HorseAverages& avg = horses[h];
    if (avg.races == 0) continue;
    ChartHorse c;
    c.post = static_cast<int>(h) + 1;
    auto found = by_post.find(c.post);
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
    chart_horses.push_back(std::move(c));
  }
  return chart_horses;
}

void AppendCharts(std::string& body, const std::vector<ChartHorse>& chart_horses) {
  body +=
      "<section class=\"charts\">\n<figure><figcaption>Early pace against sustained "
      "pace</figcaption>";
  AppendEarlyAgainstSustainedChart(body, chart_horses);
  body += "</figure>\n<figure><figcaption>Segment velocities</figcaption>";
  AppendSegmentVelocityChart(body, chart_horses);
  body += "</figure>\n</section>\n";
}

// A section of the page holding a table: its heading, then the table of class `table_class`.
void OpenTableSection(std::string& body, const char* section_class, const char* heading,
                      const char* table_class, const std::string& head) {
  Appender(body) << "<section class=\"" << section_class << "\">\n<h2>" << heading
                 << "</h2>\n<div class=\"table-box\"><table class=\"" << table_class << "\">"
                 << head << "<tbody>";
}

// The peak-line speed as the averages table shows it: two decimals, as wide as its speeds.
constexpr int kPeakSpeedWidth = 6;

// A horse of the averages table by its program number and name, escaped; by its post and the
// name of its last line when the card has no horse of that post.
std::string AveragesHorseLabel(const cardrun::Card& card, const cardrun::RaceResult& race, size_t h,
                               const std::map<int, const cardrun::HorseResult*>& by_post) {
  const int post = static_cast<int>(h) + 1;
  auto found = by_post.find(post);
  return Escape(found != by_post.end()
                    ? HorseLabel(card, *found->second)
                    : std::to_string(post) + " " + CleanText(race.analysis.horses[h].horse));
}

// The first three horses with lines of `order` (indexes of the averages), escaped, a comma
// between; "none" when there is none.
std::string FirstThree(const cardrun::Card& card, const cardrun::RaceResult& race,
                       const std::vector<size_t>& order,
                       const std::map<int, const cardrun::HorseResult*>& by_post) {
  std::string text;
  int shown = 0;
  for (size_t h : order) {
    if (shown == 3) break;
    if (race.analysis.horses[h].races == 0) continue;
    text += (shown++ ? ", " : "") + AveragesHorseLabel(card, race, h, by_post);
  }
  return text.empty() ? "none" : text;
}

// The race page's own style: the race at a glance shown on a screen narrower than the averages
// table (about 1,160 pixels wide), its names and headings wrapping so that it fits a phone's 390
// pixels; on a wider screen and on paper the averages table says it all.
constexpr char kRacePageStyle[] =
    ".glance-section { display: none; }\n"
    "table.glance th { white-space: normal; vertical-align: bottom; }\n"
    // A name too long for its column breaks where it must, between its spaces first.
    "table.glance td:nth-child(2) { white-space: normal; overflow-wrap: anywhere; min-width: "
    "6em; }\n"
    "table.glance th, table.glance td { padding: 3px 4px; }\n"
    "@media (max-width: 1199px) { .glance-section { display: block; } }\n"
    "@media print { .glance-section { display: none; } }\n";

// The race at a glance: what a bettor reads first, one row per horse with lines in the averages
// order: its program number (its post when it has none) and name, its ranks by projected race
// speed and by peak line, its average early and sustained pace (as the averages table prints
// them) and the vendor's run style; each row names the horse's post (data-post).
void AppendGlanceSection(std::string& body, const cardrun::Card& card,
                         const cardrun::RaceResult& race,
                         const std::map<int, const cardrun::HorseResult*>& by_post) {
  static const std::string kHead =
      "<thead><tr><th class=\"text\" title=\"Program number\">#</th><th "
      "class=\"text\">Horse</th><th title=\"Rank by projected race speed\">Proj</th><th "
      "title=\"Rank by peak line\">Peak</th><th title=\"Average early pace (EPA)\">Early</th><th "
      "title=\"Average sustained pace (SPA)\">Sust</th><th class=\"text\" title=\"Run "
      "style\">Style</th></tr></thead>";
  OpenTableSection(body, "glance-section", "At a glance, by projected race speed", "glance", kHead);
  const std::span<const pace::Column<pace::PostAverages>> columns = pace::AveragesColumns();
  const auto column =
      [&columns](const char* page_heading) -> const pace::Column<pace::PostAverages>& {
    return *std::find_if(columns.begin(), columns.end(), [page_heading](const auto& c) {
      return c.page_heading != nullptr && std::string_view(c.page_heading) == page_heading;
    });
  };
  const pace::Column<pace::PostAverages>& early = column("Early");
  const pace::Column<pace::PostAverages>& sustained = column("Sustained");
  for (size_t h : race.analysis.averages_order) {
    const pace::HorseAverages& avg = race.analysis.horses[h];
    if (avg.races == 0) continue;
    const int post = static_cast<int>(h) + 1;
    auto found = by_post.find(post);
    std::string program = std::to_string(post);
    std::string name = CleanText(avg.horse);
    Vendor v;
    if (found != by_post.end()) {
      const std::string given = ProgramNumber(card, *found->second);
      if (!given.empty()) program = given;
      name = FullName(card, *found->second);
      v = VendorOf(card, *found->second);
    }
    PageRow row(body, ("<tr data-post=\"" + std::to_string(post) + "\">").c_str());
    row.Text(program).Text(name);
    row.Integer(avg.rank_proj, 2).Integer(avg.rank_peak, 2);
    const pace::PostAverages of{post, &avg};
    row.Figure(early.value(of).figure, early.width, early.decimals);
    row.Figure(sustained.value(of).figure, sustained.width, sustained.decimals);
    row.Markup(StyleBadge(v), true);
  }
  body += "</tbody></table></div>\n</section>\n";
}

// The averages table of the horses with lines, in projected-speed order, with the vendor's run
// style and points after the horse, then the horses listed apart.
void AppendAveragesSection(std::string& body, const cardrun::Card& card,
                           const cardrun::RaceResult& race,
                           const std::map<int, const cardrun::HorseResult*>& by_post,
                           const HorsesApart& apart) {
  const std::span<const pace::Column<pace::PostAverages>> columns = pace::AveragesColumns();
  // A table's head is the same on every page: made once. The peak line's speed and rank stand
  // after the report's columns.
  static const std::string kHead = [&columns] {
    std::string head = TableHead(columns, {{"Style", true}, {"Quirin", false}});
    const std::string_view end = "</tr></thead>";
    head.insert(head.size() - end.size(), "<th>Peak line</th><th>Peak rank</th>");
    return head;
  }();
  OpenTableSection(body, "averages-section", "Averages, by projected race speed", "averages",
                   kHead);
  for (size_t h : race.analysis.averages_order) {
    const pace::HorseAverages& avg = race.analysis.horses[h];
    if (avg.races == 0) continue;  // listed apart, or no horse at all
    const int post = static_cast<int>(h) + 1;
    auto found = by_post.find(post);
    const std::string name = found != by_post.end() ? HorseLabel(card, *found->second) : "N/A";
    Vendor v;
    if (found != by_post.end()) v = VendorOf(card, *found->second);
    PageRow row(body);
    TableCells(row, columns, pace::PostAverages{post, &avg}, name, [&v](PageRow& out) {
      out.Markup(StyleBadge(v), true).Markup(v.quirin ? std::to_string(*v.quirin) : "", false);
    });
    row.Figure(avg.peak_speed, kPeakSpeedWidth, 2).Integer(avg.rank_peak, 2);
  }
  body += "</tbody></table></div>\n";
  body += "<p class=\"orders\">First three by projected race speed: " +
          FirstThree(card, race, race.analysis.averages_order, by_post) +
          " &middot; by peak line: " + FirstThree(card, race, race.analysis.peak_order, by_post) +
          "</p>\n";
  if (!apart.scratched.empty()) {
    body += "<p class=\"apart scratched\">Scratched: " + apart.scratched + "</p>\n";
  }
  if (!apart.without_lines.empty()) {
    body += "<p class=\"apart\">Without past performance lines: " + apart.without_lines + "</p>\n";
  }
  body += "</section>\n";
}

// The segment table, in the report's segment order.
void AppendSegmentsSection(std::string& body, const cardrun::RaceResult& race,
                           const std::vector<std::string>& line_names) {
  const std::span<const pace::Column<pace::Line>> columns = pace::SegmentColumns();
  static const std::string kHead = TableHead(columns);
  OpenTableSection(body, "segments-section",
                   "Segment table: figures carried over to today's race length, fastest average "
                   "first",
                   "segments", kHead);
  for (size_t i : race.analysis.segment_order) {
    PageRow row(body);
    TableCells(row, columns, race.analysis.lines[i], line_names[i]);
  }
  body += "</tbody></table></div>\n</section>\n";
}

// The past performance lines and their pace figures, a line between horses.
void AppendLinesSection(std::string& body, const cardrun::RaceResult& race,
                        const std::vector<std::string>& line_names) {
  const std::span<const pace::Column<pace::Line>> columns = pace::DetailColumns();
  static const std::string kHead = TableHead(columns);
  OpenTableSection(body, "lines-section", "Past performance lines and their pace figures", "lines",
                   kHead);
  const std::vector<pace::Line>& lines = race.analysis.lines;
  for (size_t i = 0; i < lines.size(); ++i) {
    PageRow row(body, lines[i].new_horse && i > 0 ? "<tr class=\"new-horse\">" : "<tr>");
    TableCells(row, columns, lines[i], line_names[i]);
  }
  body += "</tbody></table></div>\n</section>\n";
}

}  // namespace

std::string RacePageName(const cardrun::RaceResult& race) {
  std::string name = race.report_file_name;
  return name.substr(0, name.rfind('.')) + ".html";
}

std::string RacePage(const PageCard& page, const cardrun::RaceResult& race) {
  const cardrun::Card& card = *page.card;
  const CardFacts card_facts = CardFactsOf(card);
  const std::map<int, const cardrun::HorseResult*> by_post = HorsesByPost(race);
  const HorsesApart apart = HorsesApartOf(card, race);
  const std::vector<std::string> line_names = LineHorseNames(card, race);
  const ProblemsShown problems = ProblemsOf(card, race.race_number);
  const double not_rated_lines = IsThoroughbred(FactsOf(card, race).breed) ? 0 : 1;

  // The page is written whole into one text, its head first (as PageDocument would).
  std::string body = PageHead(card_facts.track + " race " + std::to_string(race.race_number) +
                                  ", " + MonthDay(card_facts.date),
                              kRacePageStyle);
  body.reserve(body.size() + 16384 +
               1024 * (race.horses.size() + race.analysis.lines.size()));  // about its size
  body += "<div class=\"first-sheet\" style=\"--chart-height:";
  constexpr double kOrdersLines = 1;  // the two orders' first three, below the averages table
  body += PrintedChartHeight(HorsesWithLines(race),
                             kOrdersLines + apart.note_lines + problems.lines + not_rated_lines);
  body += "\">\n";
  AppendRaceHeader(body, page, card_facts, race);
  body += problems.html;
  AppendGlanceSection(body, card, race, by_post);
  AppendCharts(body, ChartHorsesOf(card, race, by_post));
  AppendAveragesSection(body, card, race, by_post, apart);
  body += "</div>\n";
  AppendSegmentsSection(body, race, line_names);
  AppendLinesSection(body, race, line_names);
  body += PageFoot(kFooter);
  return body;
}

std::string CardPage(const PageCard& page) {
  const cardrun::Card& card = *page.card;
  const std::vector<cardrun::RaceResult>& races = *page.races;
  const CardFacts facts = CardFactsOf(card);
  std::string body = "<header>\n<h1>" + Escape(facts.track) + " &middot; " +
                     Escape(MonthDay(facts.date)) + "</h1>\n<p class=\"facts\">" +
                     std::to_string(races.size()) + " races &middot; card " + Escape(page.name) +
                     "</p>\n</header>\n";
  body += ProblemsOf(card).html;
  body += "<div class=\"table-box\"><table class=\"races\">" +
          HeadRow({{"Race", false},
                   {"Distance", true},
                   {"Surface", true},
                   {"Class", true},
                   {"Purse", false},
                   {"Field", false},
                   {"Best projected speed", true},
                   {"Best peak line", true},
                   {"Pace shape", true}}) +
          "<tbody>";
  for (const cardrun::RaceResult& race : races) {
    const RaceFacts f = FactsOf(card, race);
    int field = 0;
    for (const cardrun::HorseResult& h : race.horses) field += h.scratched ? 0 : 1;
    const std::map<int, const cardrun::HorseResult*> by_post = HorsesByPost(race);
    std::string best;
    int shown = 0;
    for (size_t h : race.analysis.averages_order) {
      if (shown == 3 || race.analysis.horses[h].races == 0) break;
      best += (shown++ ? ", " : "") + AveragesHorseLabel(card, race, h, by_post);
    }
    const std::string peak =
        race.analysis.peak_order.empty()
            ? ""
            : AveragesHorseLabel(card, race, race.analysis.peak_order.front(), by_post);
    body += "<tr>" +
            Td("<a href=\"" + Escape(UrlPath(RacePageName(race))) + "\">Race " +
               std::to_string(race.race_number) + "</a>") +
            Td(Escape(Distance(f)), true) + Td(Escape(SurfaceName(f.surface)), true) +
            Td(Escape(f.class_text), true) + Td(Escape(Purse(f))) + Td(std::to_string(field)) +
            Td(best, true) + Td(peak, true) + Td(ShapeText(PaceShapeOfRace(card, race)), true) +
            "</tr>";
  }
  body += "</tbody></table></div>\n";
  return Page(facts.track + " " + MonthDay(facts.date), body);
}

std::string CardsPage(const std::vector<ListedCard>& cards) {
  std::string body =
      "<header>\n<h1>The day's cards</h1>\n</header>\n<div class=\"table-box\">"
      "<table class=\"cards\">" +
      HeadRow({{"Card", true}, {"Track", true}, {"Date", true}, {"Races", false}}) + "<tbody>";
  for (const ListedCard& listed : cards) {
    const std::vector<std::string>& files = listed.summary.files;
    const bool has_page = std::find(files.begin(), files.end(), kCardPageName) != files.end();
    body += "<tr>" +
            Td(has_page ? "<a href=\"" + Escape(UrlPath(listed.name + "/" + kCardPageName)) +
                              "\">" + Escape(listed.name) + "</a>"
                        : Escape(listed.name),
               true) +
            Td(Escape(listed.summary.track), true) +
            Td(Escape(MonthDay(listed.summary.date)), true) +
            Td(std::to_string(listed.summary.races)) + "</tr>";
  }
  body += "</tbody></table></div>\n";
  return Page("The day's cards", body);
}

}  // namespace writers
