// The report's three tables, column by column (see report_tables.h).
#include "pace/report_tables.h"

#include <array>

namespace pace {
namespace {

// The columns of a table of `Row`s, by kind: where the heading goes and what it says, the blanks
// before the value, its width (and decimals), the value.
template <typename Row>
struct Columns {
  using Value = Cell (*)(const Row&);
  using Kind = typename Column<Row>::Kind;
  // The braces fill Column's members in their declared order and stop before `page_heading`, which
  // keeps its nullptr default; a change to that order must be carried into the functions below as
  // well. The 0 decimals are a filler, since integers print without them.
  static constexpr Column<Row> Integer(int at, const char* heading, int blanks, int width,
                                       Value value) {
    return {Kind::kInteger, at, heading, blanks, width, 0, "", value};
  }
  // `width` covers the digits and the point but not the unit: % Early, with width 6 and the unit "
  // %", takes 8 characters, as in " 52.20 %".
  static constexpr Column<Row> Figure(int at, const char* heading, int blanks, int width,
                                      int decimals, Value value, const char* unit = "") {
    return {Kind::kFigure, at, heading, blanks, width, decimals, unit, value};
  }
  static constexpr Column<Row> Text(int at, const char* heading, int blanks, int width,
                                    Value value) {
    return {Kind::kText, at, heading, blanks, width, 0, "", value};
  }
  // The width of 10 is shared by the three tables, so changing it shifts the columns after the
  // name in each of them.
  static constexpr Column<Row> Horse(int at, const char* heading, int blanks, Value value) {
    return {Kind::kHorse, at, heading, blanks, 10, 0, "", value};
  }
  // Works on its own copy of the column, so `heading` and `heading_at`, which the text report
  // uses, stay as given; the page heading is added beside them.
  static constexpr Column<Row> PageHeading(Column<Row> column, const char* page_heading) {
    column.page_heading = page_heading;
    return column;
  }
};
using L = Columns<Line>;
using A = Columns<PostAverages>;

// The order of the entries is the order in the printed line, and blanks, widths and units together
// must add up to 123. Post ends at character 4, the name at 15 and T1, which has no blanks of its
// own, at 21, so a T1 that fills its 6 places touches the name field. The value functions capture
// nothing, which lets them convert to the plain function pointers in Column.
constexpr std::array kDetailColumns{
    L::Integer(1, " Post", 2, 2, [](const Line& l) { return Cell::Integer(l.input.post); }),
    L::Horse(7, "Horse  ", 1, [](const Line& l) { return Cell::Text(l.input.horse); }),
    L::Figure(18, " T1  ", 0, 6, 2, [](const Line& l) { return Cell::Figure(l.input.t1); }),
    L::Figure(26, "T2  ", 1, 6, 2, [](const Line& l) { return Cell::Figure(l.input.t2); }),
    L::Figure(32, " T3  ", 1, 6, 2, [](const Line& l) { return Cell::Figure(l.input.t3); }),
    L::Figure(39, "L1  ", 1, 5, 2, [](const Line& l) { return Cell::Figure(l.input.l1); }),
    L::Figure(44, " L2  ", 1, 5, 2, [](const Line& l) { return Cell::Figure(l.input.l2); }),
    L::Figure(50, " L3   ", 1, 5, 2, [](const Line& l) { return Cell::Figure(l.input.l3); }),
    L::Text(56, "Trk", 1, 4, [](const Line& l) { return Cell::Text(l.input.trk); }),
    L::Text(61, "S", 2, 1, [](const Line& l) { return Cell::Text(l.input.s); }),
    L::Text(64, "Cd", 2, 2, [](const Line& l) { return Cell::Text(l.input.cd); }),
    L::Figure(67, "RLgth", 0, 5, 1, [](const Line& l) { return Cell::Figure(l.input.rlgth); }),
    L::Text(77, "Comment", 1, 25, [](const Line& l) { return Cell::Text(l.input.comment); }),
    L::Figure(99, " EP ", 1, 6, 3, [](const Line& l) { return Cell::Figure(l.figures.ep); }),
    L::Figure(104, "   SP ", 1, 6, 3, [](const Line& l) { return Cell::Figure(l.figures.sp); }),
    L::Figure(
        113, "% Early", 1, 6, 2, [](const Line& l) { return Cell::Figure(l.percent_early); }, " %"),
    L::Integer(121, "BRIS", 1, 3, [](const Line& l) { return Cell::Integer(l.input.bris); }),
};

// S1 and S3 come from `s1a` and `s3a`, the velocities as carried over to today's length, while S2
// is the line's own. Ranks, Time, BL, Early, Sus't'd and % Early are likewise results of
// ComputeSegmentTable, which must have run. BL has 5 places with 2 decimals and can be negative:
// -9.99 fits, -10.00 becomes asterisks. S1, S2 and S3 have no blanks before them and rely on their
// width of 6 for the gap: 19.36 leaves one.
constexpr std::array kSegmentColumns{
    L::Integer(1, " Post", 1, 2, [](const Line& l) { return Cell::Integer(l.input.post); }),
    L::Horse(7, "  Horse  ", 2, [](const Line& l) { return Cell::Text(l.input.horse); }),
    L::Figure(19, "S1", 0, 6, 2, [](const Line& l) { return Cell::Figure(l.s1a); }),
    L::Figure(25, "S2", 0, 6, 2, [](const Line& l) { return Cell::Figure(l.figures.s2); }),
    L::Figure(31, "S3", 0, 6, 2, [](const Line& l) { return Cell::Figure(l.s3a); }),
    L::Integer(35, "R1", 1, 2, [](const Line& l) { return Cell::Integer(l.r1); }),
    L::Integer(38, " R2", 2, 2, [](const Line& l) { return Cell::Integer(l.r2); }),
    L::Integer(42, " R3", 2, 2, [](const Line& l) { return Cell::Integer(l.r3); }),
    L::Text(47, "Trk", 1, 4, [](const Line& l) { return Cell::Text(l.input.trk); }),
    L::Text(51, "S", 1, 1, [](const Line& l) { return Cell::Text(l.input.s); }),
    L::Text(53, "Cd", 1, 2, [](const Line& l) { return Cell::Text(l.input.cd); }),
    L::Figure(57, "Lgth.", 1, 4, 1, [](const Line& l) { return Cell::Figure(l.input.rlgth); }),
    L::Text(70, "Comment", 1, 25, [](const Line& l) { return Cell::Text(l.input.comment); }),
    L::Figure(88, "Time ", 1, 6, 2, [](const Line& l) { return Cell::Figure(l.time); }),
    L::Figure(95, " BL ", 1, 5, 2, [](const Line& l) { return Cell::Figure(l.bl); }),
    L::Figure(101, "Early", 1, 6, 2, [](const Line& l) { return Cell::Figure(l.epa); }),
    L::Figure(108, "Sus't'd", 1, 6, 2, [](const Line& l) { return Cell::Figure(l.spa); }),
    L::Figure(
        117, "% Early", 3, 6, 2,
        [](const Line& l) { return Cell::Figure(l.carried_percent_early); }, " %"),
    L::Integer(125, "BRIS", 1, 3, [](const Line& l) { return Cell::Integer(l.input.bris); }),
};

// Everything but the post is read through `a.horse`, so a row needs a non-null pointer to averages
// that are still alive; the name cell is a view, not a copy. A post without races still needs a
// HorseAverages, which prints as N/A with zeros. Races ends at character 9, the name at 22, S1 at
// 29 and the line at 103.
constexpr std::array kAveragesColumns{
    A::Integer(1, " Post", 2, 2, [](const PostAverages& a) { return Cell::Integer(a.post); }),
    A::Integer(7, "Races", 3, 2,
               [](const PostAverages& a) { return Cell::Integer(a.horse->races); }),
    A::Horse(13, "  Horse ", 3, [](const PostAverages& a) { return Cell::Text(a.horse->horse); }),
    A::Figure(27, "S1", 1, 6, 2, [](const PostAverages& a) { return Cell::Figure(a.horse->s1); }),
    A::Figure(35, "S2", 2, 6, 2, [](const PostAverages& a) { return Cell::Figure(a.horse->s2); }),
    A::Figure(43, "S3", 2, 6, 2, [](const PostAverages& a) { return Cell::Figure(a.horse->s3a); }),
    A::Integer(48, "R1", 2, 2,
               [](const PostAverages& a) { return Cell::Integer(a.horse->rank_s1); }),
    A::Integer(51, " R2", 2, 2,
               [](const PostAverages& a) { return Cell::Integer(a.horse->rank_s2); }),
    A::Integer(55, " R3", 2, 2,
               [](const PostAverages& a) { return Cell::Integer(a.horse->rank_s3a); }),
    // The two speeds stand under the group heading line's "Early" and "Sustained".
    A::PageHeading(A::Figure(62, "Speed", 3, 6, 2,
                             [](const PostAverages& a) { return Cell::Figure(a.horse->epa); }),
                   "Early"),
    A::Integer(69, "Rank", 2, 2,
               [](const PostAverages& a) { return Cell::Integer(a.horse->rank_epa); }),
    A::PageHeading(A::Figure(75, "Speed", 3, 6, 2,
                             [](const PostAverages& a) { return Cell::Figure(a.horse->spa); }),
                   "Sustained"),
    A::Integer(83, "Rank", 3, 2,
               [](const PostAverages& a) { return Cell::Integer(a.horse->rank_spa); }),
    A::Integer(89, "BRIS", 4, 3,
               [](const PostAverages& a) { return Cell::Integer(a.horse->bris); }),
    A::Figure(
        95, "  % Early", 4, 6, 2,
        [](const PostAverages& a) { return Cell::Figure(a.horse->percent_early); }, " %"),
};

}  // namespace

// The spans point at arrays of static storage, so callers may keep them for the life of the
// program.
std::span<const Column<Line>> DetailColumns() { return kDetailColumns; }
std::span<const Column<Line>> SegmentColumns() { return kSegmentColumns; }
std::span<const Column<PostAverages>> AveragesColumns() { return kAveragesColumns; }

}  // namespace pace
