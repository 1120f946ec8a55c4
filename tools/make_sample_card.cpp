// make_sample_card: writes the project's sample card, an invented day of six races at track SMP,
// and the cards of the tests: a card of coupled entries (program numbers that are not the posts),
// that card with one kind of damage each, a card of every pace shape and of races of other
// breeds, a card of names that look like spreadsheet formulas, and the archive of three cards of
// the backtest, whose later cards' past lines give the earlier card's results (see kCards and
// kUsage below).
// Usage: make_sample_card [OUTPUT]   (default: SMP1231.DRF in the current directory)
//        make_sample_card --card NAME OUTPUT | --test-cards DIR
// Same bytes on every machine: its own PRNG and integer arithmetic only (sample/SMP1231.DRF).
// The build writes the test cards into build/test_cards (tools/CMakeLists.txt), where the
// end-to-end tests and the Python tests read them; sample_card_is_current checks the committed
// sample card against it.
//
// The file has the vendor's present form: one record per horse, 1435 comma-separated fields,
// texts in double quotes, numbers bare, empty fields as nothing between commas, CR LF line ends.
// Every horse, person and race is invented. The fields the card reader takes (race data, horse
// name, and per past performance line the track, condition, distance, surface, remark, race class,
// finish position, days between races, beaten lengths, speed rating, fractional and final times)
// are physically consistent: the leader's fractions come from a velocity profile that slows
// furlong by furlong, and the speed rating follows from the final time and the lengths beaten.
// The other fields hold filler of the kind the vendor puts there.
//
// What a test relies on is declared in the card's plan (CardPlan, and for the archive its races
// and horses, for the damaged cards their Damage): the races, every horse's name, the program
// numbers, run styles and points where they matter, the archive's speeds, results, morning lines
// and power ratings. The rest is drawn from the plan's own stream, from which no name comes, so
// no draw more or less renames a horse.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "readcdf/drf_format.h"
#include "readcdf/drf_record.h"

namespace {

constexpr int kPastLines = readcdf::drf::kLinesPerRun;

// SplitMix64: small, fast and fully specified, so every platform draws the same numbers.
class Prng {
 public:
  explicit Prng(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // A number from lo to hi, both included.
  int Range(int lo, int hi) { return lo + static_cast<int>(Next() % uint64_t(hi - lo + 1)); }
  bool Chance(int percent) { return Range(0, 99) < percent; }
  template <typename T, size_t N>
  const T& Pick(const T (&items)[N]) {
    return items[Next() % N];
  }

 private:
  uint64_t state_;
};

// ---- Text forms of values ----

std::string Int(long long value) { return std::to_string(value); }

// A value in hundredths with two decimals, as the vendor writes times and lengths: 22.40, -0.47.
std::string Hundredths(long long value) {
  std::string sign = value < 0 ? "-" : "";
  if (value < 0) value = -value;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%s%lld.%02lld", sign.c_str(), value / 100, value % 100);
  return buf;
}

// The same without trailing zeros (the vendor's form of the per-call fractions): 46.1, 72.
std::string TrimmedHundredths(long long value) {
  std::string text = Hundredths(value);
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text;
}

std::string PadLeft(const std::string& text, size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string PadRight(const std::string& text, size_t width) {
  return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

// ---- Calendar (days since 1970-01-01, proleptic Gregorian) ----

int DaysFromCivil(int y, int m, int d) {
  y -= m <= 2;
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

struct Civil {
  int year, month, day;
};

Civil CivilFromDays(int z) {
  z += 719468;
  const int era = (z >= 0 ? z : z - 146096) / 146097;
  const int doe = z - era * 146097;
  const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int mp = (5 * doy + 2) / 153;
  const int d = doy - (153 * mp + 2) / 5 + 1;
  const int m = mp + (mp < 10 ? 3 : -9);
  return {yoe + era * 400 + (m <= 2), m, d};
}

std::string DateYmd(int days) {
  const Civil c = CivilFromDays(days);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", c.year, c.month, c.day);
  return buf;
}

std::string DateShort(int days) {  // mm-dd-yy
  const Civil c = CivilFromDays(days);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d-%02d-%02d", c.month, c.day, c.year % 100);
  return buf;
}

// ---- The card ----

// Race classes, cheapest first; a level also shifts the pace of the races run at it.
struct RaceClass {
  const char* abbreviation;  // the past performance's class words, up to 15 characters
  const char* type;          // race type code
  int purse;
  int claiming;  // 0: not a claiming race
  bool maiden;
};

const RaceClass kClasses[] = {
    {"Md12500", "M", 20000, 12500, true},      {"MdSpWt", "S", 42000, 0, true},
    {"Clm12500", "C", 21000, 12500, false},    {"Clm16000", "C", 24000, 16000, false},
    {"Clm25000n2L", "C", 28000, 25000, false}, {"Alw45000n1x", "A", 45000, 0, false},
    {"Alw52000n2x", "A", 52000, 0, false},
};

struct Race {
  int yards;
  const char* surface;
  const char* age_sex;
  const char* classification;  // field 11, the long form
  int class_level;             // index into kClasses
  int horses;
  const char* post_time;
  const char* distance_words;
  const char* conditions;
};

const Race kRaces[] = {
    {1100, "D", "BUM", "Md Sp Wt", 1, 8, "1230", "5 FURLONGS",
     "MAIDEN SPECIAL WEIGHT. Purse $42;000 FOR MAIDENS; FILLIES AND MARES THREE YEARS OLD AND "
     "UPWARD. Three Year Olds; 120 lbs.; Older; 123 lbs. (Preference to horses that have not "
     "started for a claiming price in their last three starts). (Rail at 12 feet). "},
    {1320, "D", "BUN", "Clm 16000", 3, 9, "1258", "6 FURLONGS",
     "CLAIMING. Purse $24;000 FOR THREE YEAR OLDS AND UPWARD. Three Year Olds; 120 lbs.; Older; "
     "123 lbs. Non-winners of two races since October 1 allowed 2 lbs.; a race since then; 4 "
     "lbs. Claiming Price $16;000 (Races where entered for $12;500 or less not considered in "
     "allowances). "},
    {1760, "T", "BUN", "Alw 45000n1x", 5, 7, "0127", "1 MILE",
     "ALLOWANCE. Purse $45;000 FOR THREE YEAR OLDS AND UPWARD WHICH HAVE NEVER WON A RACE OTHER "
     "THAN MAIDEN; CLAIMING; STARTER OR STATE BRED OR WHICH HAVE NEVER WON TWO RACES. Three Year "
     "Olds; 120 lbs.; Older; 124 lbs. (If deemed inadvisable to run this race over the turf "
     "course; it will be run on the main track at One Mile). (Rail at 20 feet). "},
    {1210, "D", "BON", "Md 12500", 0, 6, "0156", "5 1/2 FURLONGS",
     "MAIDEN CLAIMING. Purse $20;000 FOR MAIDENS; THREE YEARS OLD. Weight; 122 lbs. Claiming "
     "Price $12;500; if for $10;000 allowed 2 lbs. (Preference to horses that have started for "
     "a claiming price of $16;000 or less in their last three starts). "},
    {1540, "D", "CUN", "Clm 25000n2l", 4, 8, "0225", "7 FURLONGS",
     "CLAIMING. Purse $28;000 FOR FOUR YEAR OLDS AND UPWARD WHICH HAVE NEVER WON TWO RACES. "
     "Weight; 124 lbs. Non-winners of a race since November 1 allowed 2 lbs. Claiming Price "
     "$25;000; for each $2;500 to $20;000 1 lb. (Races where entered for $16;000 or less not "
     "considered in allowances). "},
    {1870, "T", "BUM", "Alw 52000n2x", 6, 9, "0254", "1 1/16 MILES",
     "ALLOWANCE. Purse $52;000 FOR FILLIES AND MARES THREE YEARS OLD AND UPWARD WHICH HAVE NEVER "
     "WON TWO RACES OTHER THAN MAIDEN; CLAIMING; STARTER OR STATE BRED. Three Year Olds; 119 "
     "lbs.; Older; 123 lbs. (If deemed inadvisable to run this race over the turf course; it "
     "will be run on the main track at One Mile and One Sixteenth). (Rail at 20 feet). "},
};

// ---- Invented words for names ----

constexpr size_t kNameLength = 18;  // the vendor's longest horse name
constexpr size_t kNameKept = 10;    // the characters of a name the card keeps

const char* const kNameWords[] = {
    "COPPER",   "LANTERN",  "QUIET",    "HARBOR",  "VELVET",  "THISTLE", "JUNIPER", "BRASS",
    "FALCON",   "MARIGOLD", "TIN",      "CIDER",   "WILLOW",  "RUSTY",   "ORCHARD", "PEPPER",
    "SILVER",   "MEADOW",   "ROCKET",   "TANGO",   "PRAIRIE", "CANYON",  "GINGER",  "BISCUIT",
    "MIDNIGHT", "COBALT",   "SAFFRON",  "DUSTY",   "EMBER",   "HOLLOW",  "SPARROW", "BRAMBLE",
    "TOPAZ",    "LUCKY",    "FOXGLOVE", "CHARM",   "RIVER",   "GRANITE", "MAPLE",   "ZEPHYR",
    "NUTMEG",   "SUMMIT",   "PARADE",   "WHISPER", "CLOVER",  "DYNAMO",  "ECHO",    "KESTREL"};
const char* const kSurnames[] = {"MARLOWE", "QUILLAN",   "BRANDT", "OKAFOR",   "DELACRUZ",
                                 "FENWICK", "HOLLIS",    "VARGA",  "TREMAINE", "ABERNATHY",
                                 "SOLANO",  "KOWALCZYK", "PRUITT", "ESCOBEDO", "LINDQVIST",
                                 "MCBRIDE", "RAMIREZ",   "OSEI"};
const char* const kGivenNames[] = {"ANNA", "BEN",   "CARLOS", "DEV",   "ELENA", "FRANK", "GRETA",
                                   "HUGO", "IRENE", "JAMAL",  "KATE",  "LUIS",  "MARA",  "NOAH",
                                   "OLGA", "PETE",  "ROSA",   "SAMIR", "TESS",  "VICTOR"};
const char* const kOtherTracks[] = {"NVL", "BRK", "OKH", "WH", "QLT"};

// The draws the horses' names were once drawn with, each taken again in its old place in the
// card's stream and thrown away: the stream still takes the draws the names once took, so that
// every card keeps its bytes. A name took more draws when it came out too long or its first 10
// characters were another's, so the old drawing is repeated in full; the plan's names play no
// part in it and cannot change the filler, nor the filler them.
class NameDraws {
 public:
  void Take(Prng& rng) {
    for (;;) {
      std::string name = rng.Pick(kNameWords);
      if (rng.Chance(85)) name += std::string(" ") + rng.Pick(kNameWords);
      if (name.size() > kNameLength) continue;
      bool clash = false;
      for (const std::string& other : drawn_) {
        clash = clash || other.substr(0, kNameKept) == name.substr(0, kNameKept);
      }
      if (!clash) {
        drawn_.push_back(name);
        return;
      }
    }
  }

 private:
  std::vector<std::string> drawn_;
};

std::string Person(Prng& rng) {
  const std::string surname = rng.Pick(kSurnames);  // one draw per statement: a fixed order
  return surname + " " + rng.Pick(kGivenNames);
}

// Another horse's name, for the first three finishers of a past race.
std::string Rival(Prng& rng) {
  const std::string first = rng.Pick(kNameWords);
  return first + " " + rng.Pick(kNameWords);
}

// ---- Past performance lines ----

enum class Style { kEarly, kEarlyPresser, kPresser, kSustained };

struct Horse {
  std::string name;
  std::string trainer;
  Style style;
  bool maiden;
  int class_level;
  int lines;  // past performance lines, 0 to 10
  bool blinkers;
  const char* breed = "TB";  // the vendor's breed code of its races
};

// Velocity in thousandths of a yard per second of the leader in each furlong of a race: it starts
// near 19 and slows in every furlong, never below 16.
std::vector<int> LeaderProfile(Prng& rng, int yards, bool turf, int class_level,
                               const std::string& condition) {
  const bool sprint = yards <= 1430;
  int v = (sprint ? 19150 : 18550) + (class_level - 3) * 50 + rng.Range(-180, 180);
  if (turf) v -= 120;
  if (condition == "GD" || condition == "YL") v -= 80;
  if (condition == "SY" || condition == "MY") v -= 40;
  if (v > 19500) v = 19500;
  std::vector<int> furlongs;
  for (int f = 0; f * 220 < yards; ++f) {
    furlongs.push_back(v);
    const int slowing = turf     ? rng.Range(40, 150)
                        : sprint ? rng.Range(90, 230)
                                 : rng.Range(75, 200);
    v = v - slowing < 16000 ? 16000 : v - slowing;
  }
  return furlongs;
}

// The leader's time, in 1/100000 s, at every furlong point and at the finish.
struct Fractions {
  std::vector<long long> at_furlong;  // at_furlong[f]: time at f furlongs (index 0 unused)
  long long final_time;
};

Fractions LeaderTimes(const std::vector<int>& furlongs, int yards) {
  Fractions times{{0}, 0};
  long long t = 0;
  for (int furlong = 0; furlong * 220 < yards; ++furlong) {
    const int segment = yards - furlong * 220 < 220 ? yards - furlong * 220 : 220;
    t += segment * 100000000LL / furlongs[furlong];
    if (segment == 220) times.at_furlong.push_back(t);
  }
  times.final_time = t;
  return times;
}

long long ToHundredths(long long t) { return (t + 500) / 1000; }

// Lengths in hundredths, as the vendor gives them: quarters of a length, a head as .13.
int Gap(Prng& rng) {
  static const int kGaps[] = {13, 25, 50, 50, 75, 100, 100, 125, 150, 175, 200, 250, 300};
  return rng.Pick(kGaps);
}

int Clamp(int value, int lo, int hi) { return value < lo ? lo : value > hi ? hi : value; }

constexpr int kLeader = -1;  // beaten lengths of the leader at a call: the field is left empty

int PositionFromLengths(int lengths, int field_size) {
  return lengths == kLeader ? 1 : Clamp(2 + lengths / 140, 2, field_size);
}

struct PastLine {
  int date;
  std::string track, condition, surface;
  int race_number, yards, field_size, post, class_level;
  bool about;
  Fractions times;
  bool fractions_missing;                             // a race run where no fractions were taken
  int lengths1, lengths2, lengths_stretch, lengths3;  // kLeader or hundredths behind
  int margin1, margin2, margin_stretch, margin3;      // leader's margin, or lengths behind
  int finish, rating, odds, weight;
  std::string remark, trip, jockey;
};

const char* Remark(Prng& rng, const PastLine& p) {
  static const char* const kWonFront[] = {"Set pace; held sway", "Led; clear; ridden out",
                                          "Sped clear; never headed"};
  static const char* const kWonNear[] = {"Stalked; took over 1/8", "Dueled; prevailed gamely",
                                         "Bid 3/8; edged clear"};
  static const char* const kWonLate[] = {"Rallied 4w; up late", "Closed fast; got up",
                                         "Squeezed start; 6w; rallied"};
  static const char* const kFaded[] = {"Set pace; caught late", "Sped clear; tired late",
                                       "Dueled 2w; gave way 1/8"};
  static const char* const kPressed[] = {"Vied inside; weakened", "Pressed pace; faded",
                                         "Dueled 2w; gave way 1/8"};
  static const char* const kLate[] = {"Off slow; closed gap",        "4w turn; mild gain",
                                      "Bumped start; rallied",       "Steadied 3/8; late run",
                                      "Pinched back start; 5w turn", "Checked early; mild rally"};
  static const char* const kEven[] = {"Stalked 3w; no rally",  "Chased; one paced",
                                      "Inside; no threat",     "Tracked; lacked bid",
                                      "Angled out; even late", "Wide throughout; empty"};
  const bool front = p.lengths1 == kLeader;
  if (p.finish == 1) {
    return front               ? rng.Pick(kWonFront)
           : p.lengths1 <= 300 ? rng.Pick(kWonNear)
                               : rng.Pick(kWonLate);
  }
  if (front) return rng.Pick(kFaded);
  if (p.lengths1 <= 100) return rng.Pick(kPressed);
  if (p.lengths3 < p.lengths1) return rng.Pick(kLate);
  return rng.Pick(kEven);
}

std::string Trip(Prng& rng, const PastLine& p) {
  static const char* const kStart[] = {"Broke alertly", "Bobbled start",   "Away a step slow",
                                       "Hustled early", "Bumped at break", "Broke inward"};
  static const char* const kMiddle[] = {"saved ground to turn", "3 wide first turn",
                                        "tracked the leaders",  "settled off the pace",
                                        "rated kindly inside",  "4 wide on the turn"};
  static const char* const kFinish[] = {"kept on willingly",
                                        "flattened out late",
                                        "rallied to the wire",
                                        "no late response",
                                        "drifted out 1/8; finished evenly",
                                        "held on gamely"};
  const std::string start = rng.Pick(kStart);
  const std::string middle = rng.Pick(kMiddle);
  return DateShort(p.date) + " " + start + "; " + middle + "; " + rng.Pick(kFinish);
}

PastLine MakePastLine(Prng& rng, const Horse& horse, const Race& today, int date,
                      const std::string& home_track) {
  PastLine p{};
  p.date = date;
  p.track = rng.Chance(60) ? home_track : rng.Pick(kOtherTracks);
  p.race_number = rng.Range(1, 10);
  const bool turf = rng.Chance(today.surface[0] == 'T' ? 80 : 15);
  p.surface = turf ? "T" : "D";
  static const int kSprints[] = {1100, 1210, 1320, 1320, 1430, 1540};
  static const int kRoutes[] = {1540, 1650, 1760, 1760, 1830, 1870, 1870};
  const bool sprint = today.yards <= 1430 ? rng.Chance(85) : rng.Chance(15);
  p.yards = sprint ? rng.Pick(kSprints) : rng.Pick(kRoutes);
  p.about = turf && rng.Chance(4);
  static const char* const kDirt[] = {"FT", "FT", "FT", "FT", "FT", "FT", "GD", "SY", "MY"};
  static const char* const kTurf[] = {"FM", "FM", "FM", "FM", "FM", "GD", "YL"};
  p.condition = turf ? rng.Pick(kTurf) : rng.Pick(kDirt);
  p.class_level =
      horse.maiden ? rng.Range(0, 1) : Clamp(horse.class_level + rng.Range(-1, 1), 2, 6);
  p.field_size = rng.Range(6, 12);
  p.post = rng.Range(1, p.field_size);
  p.times = LeaderTimes(LeaderProfile(rng, p.yards, turf, p.class_level, p.condition), p.yards);

  // The result: maidens have never won; the others win now and then.
  const bool won = !horse.maiden && rng.Chance(20);
  p.lengths3 = kLeader;
  if (!won) {
    const int behind = rng.Range(1, p.field_size - 1);  // horses ahead at the finish
    p.lengths3 = 0;
    for (int i = 0; i < behind && p.lengths3 < 1500; ++i) p.lengths3 += Gap(rng);
  }
  int early = 0;
  switch (horse.style) {
    case Style::kEarly:
      early = rng.Chance(55) ? kLeader : rng.Range(1, 6) * 25;
      break;
    case Style::kEarlyPresser:
      early = rng.Chance(20) ? kLeader : rng.Range(2, 16) * 25;
      break;
    case Style::kPresser:
      early = rng.Range(8, 28) * 25;
      break;
    case Style::kSustained:
      early = rng.Range(20, 50) * 25;
      break;
  }
  p.lengths1 = early;
  const int l1 = early == kLeader ? 0 : early;
  const int l3 = p.lengths3 == kLeader ? 0 : p.lengths3;
  const int share = rng.Range(25, 60);
  int l2 = l1 + (l3 - l1) * share / 100 + rng.Range(-2, 2) * 25;
  if (l2 < 13) l2 = (early == kLeader || won) ? kLeader : 13;
  p.lengths2 = l2;
  const int l2v = l2 == kLeader ? 0 : l2;
  int ls = l2v + (l3 - l2v) * rng.Range(50, 85) / 100;
  if (ls < 13) ls = (won && rng.Chance(70)) || l2 == kLeader ? kLeader : 13;
  p.lengths_stretch = ls;
  for (int* l : {&p.lengths1, &p.lengths2, &p.lengths_stretch, &p.lengths3}) {
    if (*l != kLeader) *l = *l <= 13 ? 13 : Clamp((*l + 12) / 25 * 25, 25, 1575);  // quarters
  }
  auto margin = [&](int lengths) { return lengths == kLeader ? Gap(rng) : lengths; };
  p.margin1 = margin(p.lengths1);
  p.margin2 = margin(p.lengths2);
  p.margin_stretch = margin(p.lengths_stretch);
  p.margin3 = margin(p.lengths3);
  p.finish = PositionFromLengths(p.lengths3, p.field_size);

  // Speed rating: from the winner's average velocity against the par for the distance, less
  // about 1.25 points a length beaten.
  const long long velocity = p.yards * 100000000LL / p.times.final_time;  // thousandths of y/s
  const long long par = 19100 - (p.yards - 1100) * 16 / 10;
  p.rating = Clamp(
      static_cast<int>(86 + (velocity - par) / 50 - l3 * 125 / 10000) + rng.Range(-2, 2), 60, 100);
  p.odds = won ? rng.Range(12, 60) * 10 : rng.Range(15, 450) * 10;
  p.weight = rng.Range(118, 124);
  p.remark = Remark(rng, p);
  p.trip = Trip(rng, p);
  p.jockey = Person(rng);
  return p;
}

// ---- The record ----

using readcdf::DrfRecord;
namespace drf = readcdf::drf;

// Long texts are cut into fields of at most 250 characters, as the vendor does.
void LongText(DrfRecord& r, int first, int count, const std::string& text) {
  for (int i = 0; i < count && size_t(i) * 250 < text.size(); ++i)
    r.Text(first + i, text.substr(i * 250, 250));
}

std::string ClassWords(const RaceClass& c, const std::string& age_sex) {
  return (age_sex.back() == 'M' ? "f" : "") + std::string(c.abbreviation);
}

void PastLineFields(Prng& rng, DrfRecord& r, int i, const PastLine& p, const Horse& horse) {
  const RaceClass& c = kClasses[p.class_level];
  static const char* const kPastAgeSex[] = {"BUN", "BUN", "CUN", "BON", "BUM"};
  const std::string age_sex = rng.Pick(kPastAgeSex);
  r.Text(drf::kPastRaceDate + i, DateYmd(p.date));
  r.Text(drf::kPastTrackName + i, p.track);
  r.Text(drf::kPastTrack + i, p.track);
  r.Number(drf::kPastRaceNumber + i, p.race_number);
  r.Text(drf::kPastCondition + i, p.condition);
  r.Number(drf::kPastDistance + i, p.about ? -p.yards : p.yards);
  r.Text(drf::kPastSurface + i, p.surface);
  r.Number(drf::kPastStarters + i, p.field_size);
  r.Number(drf::kPastPostPosition + i, p.post);
  if (horse.blinkers) r.Text(drf::kPastEquipment + i, "b");
  r.Number(drf::kPastMedication + i, rng.Chance(90) ? 0 : 1);
  r.Text(drf::kTripComment + i, p.remark);
  for (int place = 0; place < drf::kFinisherRuns; ++place) {
    r.Text(drf::kFinisherNames + drf::kLinesPerRun * place + i,
           p.finish == place + 1 ? horse.name : Rival(rng));
    r.Number(drf::kFinisherWeights + drf::kLinesPerRun * place + i, rng.Range(118, 124));
    r.Set(drf::kFinisherMargins + drf::kLinesPerRun * place + i, Hundredths(Gap(rng)));
  }
  r.Number(drf::kPastWeight + i, p.weight);
  r.Set(drf::kPastOdds + i, Hundredths(p.odds));
  r.Text(drf::kPastClassification + i, ClassWords(c, age_sex));
  if (c.claiming) r.Number(drf::kPastClaimingPrice + i, c.claiming);
  r.Number(drf::kPastPurse + i, c.purse);
  const int pos1 = PositionFromLengths(p.lengths1, p.field_size);
  const int pos2 = PositionFromLengths(p.lengths2, p.field_size);
  const int pos_stretch = PositionFromLengths(p.lengths_stretch, p.field_size);
  r.Text(drf::kStartCallPosition + i, Int(Clamp(pos1 + rng.Range(-1, 1), 1, p.field_size)));
  r.Text(drf::kFirstCallPosition + i, Int(pos1));
  r.Text(drf::kSecondCallPosition + i, Int(pos2));
  r.Text(drf::kGateCallPosition + i, Int(pos2));
  r.Text(drf::kStretchPosition + i, Int(pos_stretch));
  r.Text(drf::kFinishPosition + i, Int(p.finish));
  r.Text(drf::kMoneyPosition + i, Int(p.finish));
  auto lengths = [&](int field, int value) {
    if (value != kLeader) r.Set(field + i, Hundredths(value));
  };
  r.Set(drf::kMarginFirstCall + i, Hundredths(p.margin1));
  lengths(drf::kLengthsFirstCall, p.lengths1);
  r.Set(drf::kMarginSecondCall + i, Hundredths(p.margin2));
  lengths(drf::kLengthsSecondCall, p.lengths2);
  r.Number(drf::kRaceShapeFirstCall + i, rng.Range(-5, 8));
  r.Set(drf::kMarginStretch + i, Hundredths(p.margin_stretch));
  lengths(drf::kLengthsStretch, p.lengths_stretch);
  r.Set(drf::kMarginFinish + i, Hundredths(p.margin3));
  lengths(drf::kLengthsFinish, p.lengths3);
  r.Number(drf::kRaceShapeSecondCall + i, rng.Range(-5, 8));
  const int early_bonus = p.lengths1 == kLeader ? 6 : 6 - (p.lengths1 / 100);
  r.Number(drf::kPace2f + i, Clamp(p.rating + early_bonus + rng.Range(-4, 4), 40, 110));
  r.Number(drf::kPace4f + i, Clamp(p.rating + early_bonus + rng.Range(-4, 4), 40, 110));
  if (p.yards >= 1760) r.Number(drf::kPace6f + i, Clamp(p.rating + rng.Range(-4, 4), 40, 110));
  r.Number(drf::kLatePace + i, Clamp(p.rating - early_bonus + rng.Range(-6, 6), 40, 110));
  r.Number(drf::kSpeedRating + i, p.rating);
  r.Number(drf::kTrackSpeedRating + i, Clamp(p.rating + rng.Range(-6, 2), 40, 105));
  r.Number(drf::kTrackVariant + i, rng.Range(10, 22));

  // Fractions: the leader's times at the points the race passed before its finish.
  if (!p.fractions_missing) {
    const std::vector<long long>& at = p.times.at_furlong;
    auto fraction = [&](int field, int furlongs) {
      if (furlongs * 220 < p.yards) r.Set(field + i, Hundredths(ToHundredths(at[furlongs])));
    };
    fraction(drf::kTime2f, 2);
    fraction(drf::kTime4f, 4);
    if (p.yards > 1100 && p.yards <= 1320) fraction(drf::kTime5f, 5);
    fraction(drf::kTime6f, 6);
    if (p.yards > 1760) fraction(drf::kTime8f, 8);
    fraction(drf::kTime10f, 10);
    const int third = p.yards <= 1100 ? 0 : p.yards <= 1320 ? 5 : 6;
    r.Set(drf::kFirstFraction + i, TrimmedHundredths(ToHundredths(at[2])));
    r.Set(drf::kSecondFraction + i, TrimmedHundredths(ToHundredths(at[4])));
    if (third) r.Set(drf::kThirdFraction + i, TrimmedHundredths(ToHundredths(at[third])));
  }
  r.Set(drf::kFinalTime + i, Hundredths(ToHundredths(p.times.final_time)));
  r.Text(drf::kPastTrainer + i, horse.trainer);
  r.Text(drf::kPastJockey + i, p.jockey);
  r.Text(drf::kPastRaceType + i, c.type);
  r.Text(drf::kPastAgeSex + i, age_sex);
  r.Number(drf::kFavorite + i, p.odds < 250 ? 1 : 0);
  r.Number(drf::kFrontBandages + i, rng.Chance(80) ? 0 : 1);
  r.Number(drf::kSpeedPar + i, Clamp(76 + 3 * p.class_level + rng.Range(-3, 3), 60, 100));
  r.Number(drf::kClaimedFromPrice + i, c.claiming);
  r.Number(drf::kClaimedPrice + i, c.claiming);
  r.Text(drf::kPastBreed + i, horse.breed);
  r.Text(drf::kExtendedComment + i, p.trip);
  std::string words = ClassWords(c, age_sex);
  if (!c.maiden && c.type[0] == 'A')
    words.replace(words.size() - 3, 3, "NW" + words.substr(words.size() - 2, 1) + "$X");
  r.Text(drf::kPastClassWords + i, words);
}

std::string Odds(Prng& rng) {
  static const int kMorningLine[] = {120, 250,  300,  400,  500,  600,
                                     800, 1000, 1200, 1500, 2000, 3000};
  return PadLeft(Hundredths(rng.Pick(kMorningLine)), 6);
}

std::string StyleCode(Style s) {
  switch (s) {
    case Style::kEarly:
      return "E  ";
    case Style::kEarlyPresser:
      return "E/P";
    case Style::kPresser:
      return "P  ";
    case Style::kSustained:
      return "S  ";
  }
  return "NA ";
}

// The style of a horse whose vendor's run style is `code`: its own, else `drawn`.
Style StyleOf(const std::string& code, Style drawn) {
  for (Style s : {Style::kEarly, Style::kEarlyPresser, Style::kPresser, Style::kSustained}) {
    if (StyleCode(s) == code) return s;
  }
  return drawn;
}

std::string Surname(const std::string& person) { return person.substr(0, person.find(' ')); }

// A post time hhmm as h:mm, h on a 12-hour clock, taken back by some hours (other time zones).
std::string ClockTime(const std::string& hhmm, int hours_back) {
  const int hour = (std::stoi(hhmm.substr(0, 2)) + 11 - hours_back) % 12 + 1;
  return Int(hour) + ":" + hhmm.substr(2);
}

// ---- The cards ----

// The run style and Quirin points the vendor gives a horse (the style as written, padding and
// all; no points: -1, the field left empty).
struct VendorStyle {
  const char* style;
  int quirin;
};

// A race of a card as its plan declares it: its conditions, the name of the horse at each post
// (as many as the race has horses), the program number of each post (none: the post's own
// number), its breed, and the run style and points of each post (none: drawn).
struct RaceOfCard {
  const Race* race;
  std::vector<std::string> names;
  std::vector<std::string> programs = {};
  const char* breed = "TB";
  std::vector<VendorStyle> styles = {};
};

// A card's plan: what it declares, and the seed of the stream its filler is drawn from.
struct CardPlan {
  std::string track;
  int today;  // days since 1970-01-01
  uint64_t filler_seed;
  std::vector<RaceOfCard> races;  // race 1 first
};

// Stops the generator when a plan does not hold what the records need: as many names as the race
// has horses, none longer than the vendor's names and no two of the card alike in their first 10
// characters (what the card keeps); as many program numbers and run styles as horses, if any.
void CheckPlan(const CardPlan& plan) {
  std::vector<std::string> kept;
  auto fail = [&](const std::string& what) {
    std::fprintf(stderr, "make_sample_card: the plan of %s: %s\n", plan.track.c_str(),
                 what.c_str());
    std::exit(3);
  };
  for (size_t i = 0; i < plan.races.size(); ++i) {
    const RaceOfCard& race = plan.races[i];
    const size_t horses = static_cast<size_t>(race.race->horses);
    const std::string where = "race " + std::to_string(i + 1);
    if (race.names.size() != horses) fail(where + ": not one name per horse");
    if (!race.programs.empty() && race.programs.size() != horses)
      fail(where + ": not one program number per horse");
    if (!race.styles.empty() && race.styles.size() != horses)
      fail(where + ": not one run style per horse");
    for (const std::string& name : race.names) {
      if (name.empty() || name.size() > kNameLength) fail(where + ": the name \"" + name + "\"");
      for (const std::string& other : kept) {
        if (other == name.substr(0, kNameKept)) fail(where + ": two names begin " + other);
      }
      kept.push_back(name.substr(0, kNameKept));
    }
  }
}

const char* const kMonths[] = {"JANUARY",   "FEBRUARY", "MARCH",    "APRIL",
                               "MAY",       "JUNE",     "JULY",     "AUGUST",
                               "SEPTEMBER", "OCTOBER",  "NOVEMBER", "DECEMBER"};

std::string RaceHeader(const Race& race, int number, const CardPlan& plan) {
  static const char* const kOrdinal[] = {"1ST", "2ND", "3RD", "4TH", "5TH",
                                         "6TH", "7TH", "8TH", "9TH"};
  const RaceClass& c = kClasses[race.class_level];
  const std::string post_time = race.post_time;
  const Civil day = CivilFromDays(plan.today);
  return std::string(" ") + race.surface + "SENTRIES " + kOrdinal[number - 1] + " " + plan.track +
         " " + kMonths[day.month - 1] + " " + Int(day.day) + " " + race.distance_words + " " +
         (race.surface[0] == 'T' || race.surface[0] == 't' ? "TURF" : "DIRT") + " " +
         race.classification + " PURSE $" + Int(c.purse) + " (" + post_time.substr(0, 2) + ":" +
         post_time.substr(2) + ") (" + PadRight(Int(race.horses), 2) + ")";
}

// The records of the card, one per horse, in race and post order.
std::vector<DrfRecord> CardRecords(const CardPlan& plan) {
  CheckPlan(plan);
  Prng rng(plan.filler_seed);
  NameDraws name_draws;
  std::vector<DrfRecord> records;
  const int races = static_cast<int>(plan.races.size());
  for (int number = 1; number <= races; ++number) {
    const Race& race = *plan.races[number - 1].race;
    const std::vector<std::string>& programs = plan.races[number - 1].programs;
    const std::vector<VendorStyle>& styles = plan.races[number - 1].styles;
    const RaceClass& today = kClasses[race.class_level];
    std::vector<Horse> horses;
    std::string entries;
    for (int post = 1; post <= race.horses; ++post) {
      Horse h;
      h.name = plan.races[number - 1].names[post - 1];
      name_draws.Take(rng);
      h.trainer = Person(rng);
      h.style = static_cast<Style>(rng.Range(0, 3));
      if (!styles.empty()) h.style = StyleOf(styles[post - 1].style, h.style);
      h.breed = plan.races[number - 1].breed;
      h.maiden = today.maiden;
      h.class_level = race.class_level;
      h.lines = today.maiden ? rng.Range(2, 7) : (rng.Chance(75) ? kPastLines : rng.Range(4, 9));
      h.blinkers = rng.Chance(40);
      horses.push_back(h);
      entries += (entries.empty() ? "" : ";") + h.name;
    }
    if (entries.size() > 200) entries.resize(200);

    for (int post = 1; post <= race.horses; ++post) {
      const Horse& h = horses[post - 1];
      DrfRecord r;
      // Race data.
      r.Text(drf::kTrack, plan.track);
      r.Text(drf::kRaceDate, DateYmd(plan.today));
      r.Set(drf::kRaceNumber, PadLeft(Int(number), 2));
      r.Set(drf::kPostPosition, PadLeft(Int(post), 2));
      r.Number(drf::kDistance, race.yards);
      r.Text(drf::kSurface, race.surface);
      r.Text(drf::kRaceType, today.type);
      r.Text(drf::kAgeSex, race.age_sex);
      r.Text(drf::kClassification, race.classification);
      r.Number(drf::kPurse, today.purse);
      if (today.claiming) {
        r.Number(drf::kClaimingPrice, today.claiming);
        r.Number(drf::kHorseClaimingPrice, today.claiming);
      }
      const long long record_time = race.yards * 100000LL / (19600 - (race.yards - 1100) * 16 / 10);
      r.Set(drf::kTrackRecord, Hundredths(record_time));
      if (post == 1) r.Text(drf::kRaceHeader, RaceHeader(race, number, plan));
      r.Text(drf::kEntries, entries);
      for (int f = drf::kReservedLists; f < drf::kSimulcastTrack; ++f) r.Text(f, "");
      r.Text(drf::kSimulcastTrack, plan.track);
      r.Set(drf::kSimulcastRaceNumber, PadLeft(Int(number), 2));
      r.Text(drf::kBreed, h.breed);
      r.Number(drf::kStarters, race.horses);
      // Connections and breeding.
      r.Text(drf::kTrainer, h.trainer);
      for (int f = drf::kTrainerMeetRecord; f < drf::kJockey; ++f) r.Number(f, rng.Range(0, 120));
      r.Text(drf::kJockey, Person(rng));
      for (int f = drf::kJockeyMeetRecord; f < drf::kOwner; ++f) r.Number(f, rng.Range(0, 300));
      r.Text(drf::kOwner, Surname(Person(rng)) + " RACING STABLE");
      const std::string silks = rng.Pick(kNameWords);
      r.Text(drf::kSilks,
             silks + " and white halves; white sleeves; " + rng.Pick(kNameWords) + " cap");
      r.TextOrEmpty(drf::kProgramNumber, programs.empty() ? Int(post) : programs[post - 1]);
      r.Set(drf::kMorningLine, Odds(rng));
      r.Text(drf::kHorseName, h.name);
      r.Number(drf::kYearOfBirth, race.age_sex[0] == 'C' ? rng.Range(20, 22) : rng.Range(21, 23));
      r.Number(drf::kFoalingMonth, rng.Range(1, 6));
      r.Text(drf::kSex,
             race.age_sex[2] == 'M' ? (rng.Chance(50) ? "F" : "M") : (rng.Chance(70) ? "G" : "C"));
      static const char* const kColors[] = {"B", "CH", "DKBBR", "GR/RO"};
      r.Text(drf::kColor, rng.Pick(kColors));
      r.Number(drf::kWeight, rng.Range(118, 124));
      for (int f = drf::kPedigree; f < drf::kBreeder; ++f) r.Text(f, Rival(rng));
      r.Text(drf::kBreeder, Surname(Person(rng)) + " FARM");
      static const char* const kBred[] = {"KY", "KY", "FL", "NY", "CA"};
      r.Text(drf::kBredIn, rng.Pick(kBred));
      for (int f = drf::kLifetimeRecords; f < drf::kLifetimeRecords + drf::kLifetimeRecordFields;
           ++f) {
        r.Number(f,
                 (f - drf::kLifetimeRecords) % 5 == 4 ? rng.Range(0, 90) * 1000 : rng.Range(0, 6));
      }
      // Workouts, newest first.
      const int works = rng.Range(2, 6);
      static const char* const kWorkGrades[] = {"B  ", "H  ", "Bg ", "Hg "};
      for (int w = 0; w < works; ++w) {
        const int yards = rng.Chance(50) ? 880 : 1100;
        r.Text(drf::kWorkoutDate + w, DateYmd(plan.today - 4 - 8 * w - rng.Range(0, 3)));
        r.Set(drf::kWorkoutTime + w,
              Hundredths(yards == 880 ? rng.Range(4700, 5100) : rng.Range(5950, 6350)));
        r.Text(drf::kWorkoutTrack + w, plan.track);
        r.Number(drf::kWorkoutDistance + w, yards);
        r.Text(drf::kWorkoutCondition + w, "ft");
        r.Text(drf::kWorkoutDescription + w, rng.Pick(kWorkGrades));
        r.Text(drf::kWorkoutCourse + w, "MT");
        r.Number(drf::kWorkoutsThatDay + w, rng.Range(10, 60));
        r.Number(drf::kWorkoutRank + w, rng.Range(1, 40));
      }
      const int quirin = rng.Range(0, 8);
      if (styles.empty()) {
        r.Text(drf::kRunStyle, StyleCode(h.style));
        r.Number(drf::kQuirinPoints, quirin);
      } else {
        r.Text(drf::kRunStyle, styles[post - 1].style);
        if (styles[post - 1].quirin >= 0) r.Number(drf::kQuirinPoints, styles[post - 1].quirin);
      }
      for (int f = drf::kPaceRatings; f < drf::kPlacingCounts; ++f) r.Number(f, rng.Range(70, 95));
      for (int f = drf::kPlacingCounts; f < drf::kRatingChange; ++f) r.Number(f, rng.Range(0, 5));
      r.Set(drf::kRatingChange, Hundredths(rng.Range(-200, 90)));
      if (post == 1) LongText(r, drf::kRaceConditions, drf::kRaceConditionsFields, race.conditions);
      for (int f = drf::kTrackRecordCounts; f < drf::kTrackEarnings; ++f)
        r.Number(f, rng.Range(0, 4));
      r.Number(drf::kTrackEarnings, rng.Range(0, 40) * 500);
      r.Number(drf::kBestRating, rng.Range(60, 95));
      if (today.claiming) r.Number(drf::kTodaysClaimingPrice, today.claiming);
      r.Text(drf::kWagers, "WIN ($2) / PLACE ($2) / SHOW ($2) / EXACTA ($1) / TRIFECTA ($.50)");
      r.Text(drf::kMoreWagers,
             number < races ? "DAILY DOUBLE ($1) / SUPERFECTA ($.10)" : "SUPERFECTA ($.10)");
      for (int f = drf::kReservedWagers; f < drf::kReservedWagers + drf::kReservedWagerFields; ++f)
        r.Text(f, "");
      r.Text(drf::kProgramPost, Int(rng.Range(1, 20)));
      r.Set(drf::kPrimePower, Hundredths(rng.Range(10500, 13500)));

      // Past performance lines, newest first.
      std::vector<PastLine> lines;
      int date = plan.today - rng.Range(14, 45);
      for (int i = 0; i < h.lines; ++i) {
        lines.push_back(MakePastLine(rng, h, race, date, plan.track));
        date -= rng.Chance(10) ? rng.Range(90, 200) : rng.Range(14, 42);
      }
      // One foreign-style race without fractions, so a reader meets a line it must drop.
      if (number == 5 && post == 3 && h.lines >= 3) lines[2].fractions_missing = true;
      if (!lines.empty()) r.Number(drf::kDaysSinceLastRace, plan.today - lines[0].date);
      for (int i = 0; i < h.lines; ++i) {
        PastLineFields(rng, r, i, lines[i], h);
        if (i + 1 < h.lines)
          r.Number(drf::kDaysBetweenRaces + i, lines[i].date - lines[i + 1].date);
      }
      for (int f = drf::kConnectionsStatistics;
           f < drf::kConnectionsStatistics + drf::kConnectionsStatisticsFields; ++f) {
        const int k = (f - drf::kConnectionsStatistics) % drf::kStatisticsGroupFields;
        r.Set(f, k == 4 ? PadLeft(Hundredths(-rng.Range(5, 70)), 6)
                        : PadLeft(Int(rng.Range(0, 1200) >> k), 4));
      }
      if (today.claiming) r.Number(drf::kLowClaimingPrice, today.claiming);
      for (int f = drf::kPedigreeRatings; f < drf::kPedigreeRatings + 4; ++f)
        r.Number(f, h.lines ? rng.Range(70, 95) : 0);
      if (rng.Chance(60)) {
        r.Number(drf::kAuctionPrice, rng.Range(5, 150) * 1000);
        const std::string sale = rng.Chance(50) ? "NVLSEP" : "BRKAPR";
        r.Text(drf::kAuctionSale, sale + "  " + Int(rng.Range(2023, 2024)));
      }
      for (int f = drf::kSurfaceRatings; f < drf::kSurfaceRatings + drf::kSurfaceRatingFields; ++f)
        r.Text(f, Int(rng.Range(100, 112)));
      r.Number(drf::kLifetimeRating, rng.Range(75, 95));
      r.Number(drf::kLifetimeRating + 1, rng.Range(70, 95));
      r.Number(drf::kLifetimeRating + 2, rng.Range(70, 95));
      r.Number(drf::kLifetimeRating + 3, rng.Range(70, 95));
      for (int f = drf::kSurfaceRecord; f < drf::kSurfaceEarnings; ++f)
        r.Number(f, rng.Range(0, 3));
      r.Number(drf::kSurfaceEarnings, rng.Range(0, 30) * 100);
      static const char* const kStatNames[] = {"Shipper",      "Turf starts",   "Sprints",
                                               "Routes",       "Dirt starts",   "Claiming",
                                               "Maiden Sp Wt", "46-90daysAway", "Blinkers on"};
      for (int g = 0; g < drf::kTrainerCategoryGroups; ++g) {
        const int f = drf::kTrainerCategories + drf::kStatisticsGroupFields * g;
        r.Text(f, rng.Pick(kStatNames));
        r.Number(f + 1, rng.Range(1, 900));
        r.Set(f + 2, Hundredths(rng.Range(0, 3000)));
        r.Set(f + 3, Hundredths(rng.Range(2000, 6000)));
        r.Set(f + 4, Hundredths(-rng.Range(5, 200)));
      }
      r.Text(drf::kTodaysCategory, race.yards <= 1430       ? "Sprints"
                                   : race.surface[0] == 'T' ? "Turf"
                                                            : "Routes");
      for (int f = drf::kTodaysCategoryRecord; f < drf::kTrainerEarnings; ++f)
        r.Number(f, rng.Range(0, 400));
      r.Number(drf::kTrainerEarnings, rng.Range(100000, 9999999));
      const std::string pt = race.post_time;
      r.Text(drf::kPostTimes, "(" + pt.substr(0, 2) + ":" + pt.substr(2) + ")/" + ClockTime(pt, 1) +
                                  "/" + ClockTime(pt, 2) + "/" + ClockTime(pt, 3));
      for (int f = drf::kJockeyCounts; f < drf::kJockeyRoi; ++f) r.Number(f, rng.Range(0, 4));
      r.Set(drf::kJockeyRoi, Hundredths(rng.Range(-200, 100)));
      r.Text(drf::kPostTime, race.post_time);
      r.Text(drf::kTodaysClassWords, ClassWords(today, race.age_sex));
      static const char kCodeChars[] =
          "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnpqrstuvwxyz23456789#$%&*+;?@";
      std::string code;
      for (int k = 0; k < 6; ++k) code += kCodeChars[rng.Range(0, sizeof kCodeChars - 2)];
      r.Text(drf::kRecordCode, code);

      records.push_back(std::move(r));
    }
  }
  return records;
}

// The sample card: six races at SMP on December 31, 2026, every program number its post.
CardPlan SampleCard() {
  return {"SMP",
          DaysFromCivil(2026, 12, 31),
          20261231,
          {{&kRaces[0],
            {"QUIET WILLOW", "FOXGLOVE MEADOW", "CIDER CHARM", "SILVER ORCHARD", "GINGER SUMMIT",
             "RIVER LANTERN", "PRAIRIE FOXGLOVE", "EMBER COPPER"}},
           {&kRaces[1],
            {"BISCUIT THISTLE", "GRANITE DUSTY", "COPPER", "ORCHARD WILLOW", "PARADE RIVER",
             "BRAMBLE", "SILVER GINGER", "MARIGOLD PRAIRIE", "CHARM COPPER"}},
           {&kRaces[2],
            {"FOXGLOVE ORCHARD", "KESTREL DYNAMO", "SAFFRON CIDER", "SILVER MARIGOLD", "VELVET",
             "CLOVER ZEPHYR", "WILLOW GRANITE"}},
           {&kRaces[3],
            {"LANTERN", "TIN CIDER", "ROCKET LUCKY", "HARBOR GINGER", "EMBER TOPAZ",
             "FOXGLOVE HOLLOW"}},
           {&kRaces[4],
            {"GRANITE", "HARBOR", "FALCON", "MEADOW", "SAFFRON", "JUNIPER ORCHARD", "NUTMEG MAPLE",
             "RUSTY"}},
           {&kRaces[5],
            {"HOLLOW MEADOW", "DYNAMO QUIET", "SPARROW SUMMIT", "VELVET HARBOR", "LANTERN SPARROW",
             "PARADE WHISPER", "KESTREL MEADOW", "THISTLE PRAIRIE", "THISTLE FALCON"}}}};
}

// A card of coupled entries, four races at CPL on January 2, 2027, for the tests: the program
// numbers of the entries (1 and 1A, 2 and 2B) put many horses' program numbers off their posts,
// and race 2 has a horse without a program number at post 3, the program number of another horse.
CardPlan CoupledCard() {
  return {"CPL",
          DaysFromCivil(2027, 1, 2),
          20270102,
          {{&kRaces[0],
            {"TANGO", "PRAIRIE HARBOR", "TANGO SILVER", "SPARROW", "LANTERN SILVER",
             "SILVER BRAMBLE", "PARADE CLOVER", "HOLLOW LANTERN"},
            {"2", "1", "3", "4", "1A", "5", "6", "7"}},
           {&kRaces[2],
            {"ECHO COPPER", "DYNAMO DYNAMO", "THISTLE ZEPHYR", "COPPER", "SILVER KESTREL",
             "HOLLOW CLOVER", "KESTREL SPARROW"},
            {"1", "2", "", "3", "4", "5", "6"}},
           {&kRaces[1],
            {"GINGER", "TOPAZ MEADOW", "COBALT LUCKY", "EMBER TANGO", "THISTLE SAFFRON",
             "PRAIRIE TANGO", "QUIET", "WHISPER BISCUIT", "NUTMEG TANGO"},
            {"1A", "2", "1", "3", "4", "2B", "5", "6", "7"}},
           {&kRaces[3],
            {"ORCHARD THISTLE", "ZEPHYR DUSTY", "JUNIPER THISTLE", "DUSTY SUMMIT", "CIDER TOPAZ",
             "ZEPHYR CANYON"}}}};
}

// Races of other breeds than thoroughbred, as the vendor gives them at a mixed meet.
const Race kQuarterHorseRace = {
    350,
    "D",
    "BUN",
    "Md Sp Wt",
    1,
    8,
    "0102",
    "350 YARDS",
    "MAIDEN SPECIAL WEIGHT. Purse $42;000 FOR QUARTER HORSE MAIDENS THREE YEARS OLD AND UPWARD. "
    "Three Year Olds; 124 lbs.; Older; 126 lbs. "};
const Race kArabianRace = {
    1540,
    "D",
    "BUN",
    "Clm 12500",
    2,
    7,
    "0131",
    "7 FURLONGS",
    "CLAIMING. Purse $21;000 FOR ARABIANS FOUR YEARS OLD AND UPWARD. Weight; 124 lbs. Claiming "
    "Price $12;500. "};

// A card of every pace shape, six races at SHP on January 3, 2027, for the tests, and races of
// other breeds: race 1 a lone speed (post 4, program 3, E/P with 7 points; no other has 5), race
// 2 a speed duel (posts 3 and 7, programs 2B and 6, E with 8 and 6 points; post 5, E/P with 7,
// is not in it), race 3 a Quarter Horse race of 350 yards without run styles or points, race 4
// an Arabian race, race 5 no speed (none with 4 points), race 6 as drawn.
CardPlan ShapesCard() {
  return {"SHP",
          DaysFromCivil(2027, 1, 3),
          20270103,
          {{&kRaces[0],
            {"ROCKET DYNAMO", "CIDER LANTERN", "HARBOR CIDER", "GRANITE BRAMBLE", "DYNAMO CLOVER",
             "GINGER", "JUNIPER CHARM", "SAFFRON"},
            {"1", "1A", "2", "3", "4", "5", "6", "7"},
            "TB",
            {{"P  ", 3},
             {"S  ", 1},
             {"E  ", 4},
             {"E/P", 7},
             {"P  ", 4},
             {"S  ", 0},
             {"E  ", 3},
             {"P  ", 2}}},
           {&kRaces[1],
            {"ZEPHYR FALCON", "TANGO MARIGOLD", "BRASS CLOVER", "NUTMEG CHARM", "LANTERN",
             "VELVET FOXGLOVE", "ECHO CHARM", "SILVER PEPPER", "THISTLE PRAIRIE"},
            {"1", "2", "2B", "3", "4", "5", "6", "7", "8"},
            "TB",
            {{"P  ", 4},
             {"S  ", 2},
             {"E  ", 8},
             {"P  ", 3},
             {"E/P", 7},
             {"E  ", 4},
             {"E  ", 6},
             {"S  ", 1},
             {"NA ", 0}}},
           {&kQuarterHorseRace,
            {"SPARROW PRAIRIE", "SUMMIT RIVER", "MIDNIGHT GRANITE", "ECHO", "DUSTY DUSTY",
             "PRAIRIE SPARROW", "ZEPHYR CLOVER", "COBALT SILVER"},
            {},
            "QH",
            {{"", -1}, {"", -1}, {"", -1}, {"", -1}, {"", -1}, {"", -1}, {"", -1}, {"", -1}}},
           {&kArabianRace,
            {"LUCKY VELVET", "TIN WILLOW", "DYNAMO HARBOR", "MARIGOLD", "JUNIPER TIN",
             "NUTMEG FALCON", "MEADOW SPARROW"},
            {},
            "AR"},
           {&kRaces[3],
            {"WILLOW SILVER", "TOPAZ BRAMBLE", "QUIET LANTERN", "VELVET SPARROW", "MARIGOLD ZEPHYR",
             "THISTLE BRAMBLE"},
            {},
            "TB",
            {{"E  ", 3}, {"P  ", 2}, {"S  ", 0}, {"E/P", 3}, {"P  ", 1}, {"S  ", 2}}},
           {&kRaces[4],
            {"EMBER", "ECHO CANYON", "FALCON FALCON", "VELVET THISTLE", "BISCUIT CHARM",
             "FALCON SUMMIT", "BRAMBLE FALCON", "ROCKET"},
            {}}}};
}

// A card of two races at FML on January 3, 2027, for the tests: names that a spreadsheet would
// take for formulas (FormulaNames), and in race 1 a horse without a program number at post 3,
// which is no other horse's program number.
CardPlan FormulaCard() {
  return {"FML",
          DaysFromCivil(2027, 1, 3),
          20270103,
          {{&kRaces[1],
            {"ROCKET DYNAMO", "CIDER LANTERN", "HARBOR CIDER", "ORCHARD CIDER", "BRASS", "GINGER",
             "JUNIPER CHARM", "THISTLE SUMMIT", "WHISPER TOPAZ"},
            {"1", "2", "", "4", "5", "6", "7", "8", "9"}},
           {&kRaces[4],
            {"WILLOW NUTMEG", "HARBOR THISTLE", "PEPPER", "MEADOW HOLLOW", "SPARROW PARADE",
             "BRAMBLE", "THISTLE CANYON", "LANTERN MEADOW"}}}};
}

// The formula card's records, the name fields of race 1's first four horses rewritten: each name
// begins with a character that makes a spreadsheet's cell a formula. The plan's names of those
// horses stay in the race's list of entries and among the finishers of their past lines.
std::vector<DrfRecord> FormulaNames(std::vector<DrfRecord> records) {
  const char* const kNames[] = {"=1+2 FORMULA", "+PLUS SIGN", "-MINUS SIGN", "@AT SIGN"};
  for (size_t i = 0; i < std::size(kNames); ++i) records[i].Text(drf::kHorseName, kNames[i]);
  return records;
}

// ---- The archive of the backtest ----
//
// Three cards a handicapper might keep: an earlier card, ARC0110 (nine races at ARC on January
// 10, 2027), whose results none of its own fields give, and two later cards, RVB0124 (RVB,
// January 24) and LKS0207 (LKS, February 7), on which some of its horses run again, their most
// recent past performance line naming the earlier card's race (date, track, race number) with its
// first three finishers as that line writes them. The later cards' other horses are as on any
// card, their names the plan's and their lines drawn: these name races at their own track or at
// kOtherTracks, never ARC, and before the card's own date, so no line but those planned here
// names a race of the archive.
//
// The earlier card's horses are planned so that the averages order is plain: every one of their
// lines is a win on the lead (no lengths behind at any call) in a race at today's distance and
// surface whose leader ran the race's template (ArchiveProfile) at the line's speed, in
// thousandths of it. The horse's own times are then the template's divided by the speed, each
// velocity and pace figure the template's times the speed, and the projected race speed of a
// horse the template's times the mean speed of its lines: the horses stand in the order of
// their mean speeds, over the first NPP lines.
//
// Race by race (the result is what most later lines name; "did not start": a later line of the
// horse, none of January 10):
//  1. 6 furlongs, dirt, program numbers 1, 1A, 2, 3, 4 (post 3 is program 2). Speeds: post 3
//     PAPER KITE 1030, 4 SALT MARSH 1000, 1 IRON KETTLE 985, 2 NORTH LIGHT 970, 5 TIDE POOL 955.
//     Result SALT MARSH, PAPER KITE, IRON KETTLE (three lines agree). PAPER KITE never runs
//     again (no later line): a starter, and the pick (program 2), second. The favourite (lowest
//     morning line, 2.50) is SALT MARSH, the winner; the highest power rating (125.50) NORTH
//     LIGHT, fourth.
//  2. About 1 1/16 miles (the vendor's -1870 yards: 8.5 furlongs), turf. The pick changes with
//     NPP: post 1 BLUE HERON's lines 1040, 960, 960, 960, 960; post 2 STORM PETREL 1020, 1020,
//     980, 980, 980; post 3 LAMPLIGHTER 1010 each; post 4 MOSS AGATE 990; post 5 WIND CHIME 975.
//     Means over 1, 2, 3, 4 lines: BLUE HERON 1040, 1000, 986.7, 980; STORM PETREL 1020, 1020,
//     1006.7, 1000; LAMPLIGHTER 1010: the pick is BLUE HERON at NPP 1, STORM PETREL at 2,
//     LAMPLIGHTER at 3 and 4. Result LAMPLIGHTER, STORM PETREL, MOSS AGATE, BLUE HERON fifth.
//     Favourite MOSS AGATE (2.00), third; power STORM PETREL (126.00), second.
//  3. 7 furlongs (1540 yards, the longest sprint), dirt. Speeds: post 2 DRIFTWOOD 1045, 3 SEA
//     LAVENDER 1015, 4 QUARRY STONE 995, 1 HARVEST MOON 975, 5 OWL FEATHER 960. DRIFTWOOD did
//     not start: it is on the later card RVB0124 as DRIFTWOOD (IRE), its last line a race at NVL
//     on January 17; the pick is the next horse, SEA LAVENDER, and 4 horses started. DRIFTWOOD
//     also has the lowest morning line (1.80) and the highest power rating (130.00): among the
//     starters the favourite is QUARRY STONE (3.50) and the power SEA LAVENDER (126.00). The
//     lines disagree: QUARRY STONE's, the first of them (RVB0124 race 1), names QUARRY STONE,
//     SEA LAVENDER, HARVEST MOON; HARVEST MOON's (RVB0124 race 2) and OWL FEATHER's (LKS0207)
//     name SEA LAVENDER, QUARRY STONE, HARVEST MOON, which holds, two lines against one.
//  4. 1 mile, dirt. The lines tie: CEDAR RIDGE's (on both later cards, the same line: one vote)
//     and SILK ROAD's name CEDAR RIDGE, RAIN DANCE, SILK ROAD; RAIN DANCE's and FIRE OPAL's name
//     RAIN DANCE, CEDAR RIDGE, SILK ROAD: two lines each, the result dropped.
//  5. 1 mile 70 yards (1830 yards: 8.32 furlongs), dirt. Speeds: post 2 BRIGHT HALO 1035, 3 GLASS
//     SLIPPER 1005, 1 MILLERS POND 990, 4 IVORY TOWER 970, 5 LONG SHADOW 950. Result MILLERS
//     POND, GLASS SLIPPER, IVORY TOWER, the winner written "Miller's Pond (GB)" by GLASS
//     SLIPPER's line (RVB0124) and "MILLERS POND" by LONG SHADOW's (LKS0207): one name by its
//     key, two lines for one result, named as the first writes it. The pick BRIGHT HALO is not
//     among the three. Posts 2 and 4 share the lowest morning line (2.50): the favourite is post
//     2, BRIGHT HALO, not post 4, IVORY TOWER, third; the power IVORY TOWER (123.50), third.
//  6. 7 1/2 furlongs, turf, four horses. Both lines name TIDE POOL the winner, a horse of race 1,
//     not of this race: the race is set apart.
//  7. 5 furlongs, inner turf (t). Speeds: post 2 CLOUD NINE 1040, 4 MARBLE ARCH 1015, 1 PINE
//     MARTEN 1000, 3 WREN SONG 985, 5 SNOW GOOSE 965. Result WREN SONG, SNOW GOOSE, CLOUD NINE:
//     WREN SONG's line names it, and so does MARBLE ARCH's on LKS0207, while MARBLE ARCH's on
//     RVB0124 names SNOW GOOSE, WREN SONG, CLOUD NINE: the same horse giving two results gives
//     two votes, two against one. The pick is third. WREN SONG has no morning line (an empty
//     field, not a candidate): the favourite is CLOUD NINE (3.00), third. Posts 1 and 5 share
//     the highest power rating (121.50): the power is post 1, PINE MARTEN, not post 5, SNOW
//     GOOSE, second.
// Every other horse of races 1, 2, 3, 5 and 7 started; each horse's lines keep one speed, so the
// order of those races is the same at every NPP, and so is the peak-line order (each horse's
// best line: the line's speed, as a line's projected race speed is the template's times it); in
// race 2 the peak-line order is BLUE HERON, STORM PETREL, LAMPLIGHTER at every NPP.
// Races 8 and 9 are where the averages order and the peak-line order part:
//  8. 6 furlongs, dirt (a sprint: the late velocity S3A). Post 1 QUICK SILVER's lines 1000, 1050,
//     1000, 1000; post 2 STEADY HAND 1020 each; post 3 LATE BLOOM 990; post 4 OLD GLORY 980,
//     980, 980, 1060 (its best line its oldest at NPP 4); post 5 FOG BANK 970. Means over 1, 2,
//     3, 4 lines: QUICK SILVER 1000, 1025, 1016.7, 1012.5; OLD GLORY 980, 980, 980, 1000. The
//     pick: STEADY HAND at NPP 1, QUICK SILVER at 2, STEADY HAND at 3 and 4; the peak-line pick:
//     STEADY HAND at 1, QUICK SILVER (1050) at 2 and 3, OLD GLORY (1060) at 4. Result OLD GLORY,
//     QUICK SILVER, LATE BLOOM (OLD GLORY's line on RVB0124, QUICK SILVER's on LKS0207). Favourite
//     STEADY HAND (2.50), not among the three; power STEADY HAND (121.00).
//  9. 1 1/16 miles (1870 yards), dirt, four horses. Post 1 FLASH POINT's lines 1060, 940, 940,
//     940 (means 1060, 1000, 980, 970); post 2 IRON WILL 1010 each; post 3 GOOD HOPE 995; post 4
//     SLOW BURN 985. The pick: FLASH POINT at NPP 1, IRON WILL at 2 to 4; the peak-line pick
//     FLASH POINT at every NPP. Result IRON WILL, GOOD HOPE, SLOW BURN (IRON WILL's line on
//     LKS0207), FLASH POINT fourth. Favourite IRON WILL (3.00), the winner; power FLASH POINT
//     (123.00), not among the three.

constexpr int kNoValue = -1;  // a vendor's number left empty

struct ArchiveHorse {
  const char* name;
  int morning_line;         // hundredths, or kNoValue
  int power;                // the power rating in hundredths
  std::vector<int> speeds;  // of its lines, the most recent first (thousandths of the template)
};

struct ArchiveRace {
  Race race;
  bool about;                         // the vendor's distance negative: "about"
  std::vector<std::string> programs;  // none: every post's own number
  std::vector<ArchiveHorse> horses;   // by post
};

std::vector<int> Speeds(int speed) { return std::vector<int>(5, speed); }

const std::vector<ArchiveRace>& EarlierRaces() {
  static const std::vector<ArchiveRace> races = {
      {{1320, "D", "BUN", "Clm 16000", 3, 5, "1230", "6 FURLONGS",
        "CLAIMING. Purse $24;000 FOR THREE YEAR OLDS AND UPWARD. Weight; 122 lbs. Claiming "
        "Price $16;000. "},
       false,
       {"1", "1A", "2", "3", "4"},
       {{"IRON KETTLE", 300, 11800, Speeds(985)},
        {"NORTH LIGHT", 800, 12550, Speeds(970)},
        {"PAPER KITE", 400, 12100, Speeds(1030)},
        {"SALT MARSH", 250, 11900, Speeds(1000)},
        {"TIDE POOL", 1000, 11200, Speeds(955)}}},
      {{1870, "T", "BUN", "Alw 45000n1x", 5, 5, "0100", "ABOUT 1 1/16 MILES",
        "ALLOWANCE. Purse $45;000 FOR THREE YEAR OLDS AND UPWARD WHICH HAVE NEVER WON A RACE "
        "OTHER THAN MAIDEN; CLAIMING OR STARTER. Weight; 122 lbs. "},
       true,
       {},
       {{"BLUE HERON", 500, 12400, {1040, 960, 960, 960, 960}},
        {"STORM PETREL", 300, 12600, {1020, 1020, 980, 980, 980}},
        {"LAMPLIGHTER", 400, 12000, Speeds(1010)},
        {"MOSS AGATE", 200, 11700, Speeds(990)},
        {"WIND CHIME", 1200, 11000, Speeds(975)}}},
      {{1540, "D", "CUN", "Clm 25000n2l", 4, 5, "0130", "7 FURLONGS",
        "CLAIMING. Purse $28;000 FOR FOUR YEAR OLDS AND UPWARD WHICH HAVE NEVER WON TWO RACES. "
        "Weight; 124 lbs. Claiming Price $25;000. "},
       false,
       {},
       {{"HARVEST MOON", 600, 11750, Speeds(975)},
        {"DRIFTWOOD", 180, 13000, Speeds(1045)},
        {"SEA LAVENDER", 400, 12600, Speeds(1015)},
        {"QUARRY STONE", 350, 11950, Speeds(995)},
        {"OWL FEATHER", 900, 11500, Speeds(960)}}},
      {{1760, "D", "BUN", "Alw 52000n2x", 6, 5, "0200", "1 MILE",
        "ALLOWANCE. Purse $52;000 FOR THREE YEAR OLDS AND UPWARD WHICH HAVE NEVER WON TWO RACES "
        "OTHER THAN MAIDEN; CLAIMING OR STARTER. Weight; 122 lbs. "},
       false,
       {},
       {{"CEDAR RIDGE", 300, 12000, Speeds(1010)},
        {"RAIN DANCE", 350, 12200, Speeds(1000)},
        {"SILK ROAD", 500, 11800, Speeds(990)},
        {"FIRE OPAL", 800, 11400, Speeds(980)},
        {"STONE BRIDGE", 1500, 11000, Speeds(965)}}},
      {{1830, "D", "BUN", "Clm 12500", 2, 5, "0230", "1 MILE 70 YARDS",
        "CLAIMING. Purse $21;000 FOR THREE YEAR OLDS AND UPWARD. Weight; 122 lbs. Claiming "
        "Price $12;500. "},
       false,
       {},
       {{"MILLERS POND", 300, 12000, Speeds(990)},
        {"BRIGHT HALO", 250, 11800, Speeds(1035)},
        {"GLASS SLIPPER", 450, 11650, Speeds(1005)},
        {"IVORY TOWER", 250, 12350, Speeds(970)},
        {"LONG SHADOW", 1500, 11000, Speeds(950)}}},
      {{1650, "T", "BUM", "Alw 45000n1x", 5, 4, "0300", "7 1/2 FURLONGS",
        "ALLOWANCE. Purse $45;000 FOR FILLIES AND MARES THREE YEARS OLD AND UPWARD WHICH HAVE "
        "NEVER WON A RACE OTHER THAN MAIDEN; CLAIMING OR STARTER. Weight; 122 lbs. "},
       false,
       {},
       {{"AMBER WAVE", 300, 12000, Speeds(1000)},
        {"ORANGE GROVE", 400, 11800, Speeds(990)},
        {"ROSE QUARTZ", 500, 11600, Speeds(980)},
        {"TALL SHIP", 600, 11400, Speeds(970)}}},
      {{1100, "t", "BUN", "Clm 12500", 2, 5, "0330", "5 FURLONGS",
        "CLAIMING. Purse $21;000 FOR THREE YEAR OLDS AND UPWARD. Weight; 122 lbs. Claiming "
        "Price $12;500. (Run on the inner turf course). "},
       false,
       {},
       {{"PINE MARTEN", 600, 12150, Speeds(1000)},
        {"CLOUD NINE", 300, 11700, Speeds(1040)},
        {"WREN SONG", kNoValue, 11600, Speeds(985)},
        {"MARBLE ARCH", 400, 11900, Speeds(1015)},
        {"SNOW GOOSE", 800, 12150, Speeds(965)}}},
      {{1320, "D", "BUN", "Clm 16000", 3, 5, "0400", "6 FURLONGS",
        "CLAIMING. Purse $24;000 FOR THREE YEAR OLDS AND UPWARD. Weight; 122 lbs. Claiming "
        "Price $16;000. "},
       false,
       {},
       {{"QUICK SILVER", 300, 11900, {1000, 1050, 1000, 1000, 1000}},
        {"STEADY HAND", 250, 12100, Speeds(1020)},
        {"LATE BLOOM", 500, 11700, Speeds(990)},
        {"OLD GLORY", 600, 11500, {980, 980, 980, 1060, 980}},
        {"FOG BANK", 900, 11000, Speeds(970)}}},
      {{1870, "D", "BUN", "Alw 45000n1x", 5, 4, "0430", "1 1/16 MILES",
        "ALLOWANCE. Purse $45;000 FOR THREE YEAR OLDS AND UPWARD WHICH HAVE NEVER WON A RACE "
        "OTHER THAN MAIDEN; CLAIMING OR STARTER. Weight; 122 lbs. "},
       false,
       {},
       {{"FLASH POINT", 350, 12300, {1060, 940, 940, 940, 940}},
        {"IRON WILL", 300, 12000, Speeds(1010)},
        {"GOOD HOPE", 450, 11800, Speeds(995)},
        {"SLOW BURN", 700, 11400, Speeds(985)}}},
  };
  return races;
}

const CardPlan& EarlierPlan() {
  static const CardPlan plan = [] {
    CardPlan p{"ARC", DaysFromCivil(2027, 1, 10), 20270110, {}};
    for (const ArchiveRace& race : EarlierRaces()) {
      std::vector<std::string> names;
      for (const ArchiveHorse& horse : race.horses) names.push_back(horse.name);
      p.races.push_back({&race.race, names, race.programs});
    }
    return p;
  }();
  return plan;
}

// An earlier card's horse on a later card: its place there (its name, as that card writes it, is
// the plan's name at that place), its place on the earlier card, and its most recent line: the
// earlier card's race with its first three finishers as this line writes them and its own
// finish, or, for a horse that did not run that day, a race elsewhere a week later.
struct Appearance {
  int race, post;                  // on the later card
  int earlier_race, earlier_post;  // on the earlier card
  bool ran;
  std::array<const char*, 3> finishers;
  int finish;  // its own finish in that race
};

struct LaterCard {
  CardPlan plan;
  std::vector<Appearance> horses;  // in the card's order
};

const LaterCard& LaterCardOf(int which) {
  static const LaterCard cards[] = {
      {{"RVB",
        DaysFromCivil(2027, 1, 24),
        20270124,
        {{&kRaces[1],
          {"ROCKET EMBER", "SALT MARSH", "LANTERN PARADE", "QUARRY STONE", "TOPAZ MARIGOLD",
           "CEDAR RIDGE", "COBALT PEPPER", "WREN SONG", "OLD GLORY"}},
         {&kRaces[4],
          {"HARVEST MOON", "VELVET PEPPER", "LAMPLIGHTER", "RUSTY EMBER", "DRIFTWOOD (IRE)",
           "PEPPER", "RAIN DANCE", "GINGER"}},
         {&kRaces[2],
          {"COPPER SAFFRON", "BLUE HERON", "GRANITE JUNIPER", "GLASS SLIPPER", "MEADOW QUIET",
           "AMBER WAVE", "MARBLE ARCH"}}}},
       {{1, 2, 1, 4, true, {"SALT MARSH", "PAPER KITE", "IRON KETTLE"}, 1},
        {1, 4, 3, 4, true, {"QUARRY STONE", "SEA LAVENDER", "HARVEST MOON"}, 1},
        {1, 6, 4, 1, true, {"CEDAR RIDGE", "RAIN DANCE", "SILK ROAD"}, 1},
        {1, 8, 7, 3, true, {"WREN SONG", "SNOW GOOSE", "CLOUD NINE"}, 1},
        {1, 9, 8, 4, true, {"OLD GLORY", "QUICK SILVER", "LATE BLOOM"}, 1},
        {2, 1, 3, 1, true, {"SEA LAVENDER", "QUARRY STONE", "HARVEST MOON"}, 3},
        {2, 3, 2, 3, true, {"LAMPLIGHTER", "STORM PETREL", "MOSS AGATE"}, 1},
        {2, 5, 3, 2, false, {"FAR HORIZON", "DRIFTWOOD (IRE)", "GREY MIST"}, 2},
        {2, 7, 4, 2, true, {"RAIN DANCE", "CEDAR RIDGE", "SILK ROAD"}, 1},
        {3, 2, 2, 1, true, {"LAMPLIGHTER", "STORM PETREL", "MOSS AGATE"}, 5},
        {3, 4, 5, 3, true, {"Miller's Pond (GB)", "GLASS SLIPPER", "IVORY TOWER"}, 2},
        {3, 6, 6, 1, true, {"TIDE POOL", "AMBER WAVE", "ROSE QUARTZ"}, 2},
        {3, 7, 7, 4, true, {"SNOW GOOSE", "WREN SONG", "CLOUD NINE"}, 4}}},
      {{"LKS",
        DaysFromCivil(2027, 2, 7),
        20270207,
        {{&kRaces[5],
          {"MOSS AGATE", "SPARROW", "TALL SHIP", "FALCON COBALT", "MARBLE ARCH", "THISTLE GINGER",
           "QUICK SILVER", "TIN", "IRON WILL"}},
         {&kRaces[1],
          {"RUSTY THISTLE", "IRON KETTLE", "GRANITE ORCHARD", "NORTH LIGHT", "MEADOW BISCUIT",
           "OWL FEATHER", "COPPER NUTMEG", "CEDAR RIDGE", "BRAMBLE HOLLOW"}},
         {&kRaces[4],
          {"SILK ROAD", "MARIGOLD COBALT", "FIRE OPAL", "MARIGOLD GINGER", "LONG SHADOW",
           "BRASS SUMMIT", "WILLOW", "CIDER EMBER"}}}},
       {{1, 1, 2, 4, true, {"LAMPLIGHTER", "STORM PETREL", "MOSS AGATE"}, 3},
        {1, 3, 6, 4, true, {"TIDE POOL", "AMBER WAVE", "ROSE QUARTZ"}, 4},
        {1, 5, 7, 4, true, {"WREN SONG", "SNOW GOOSE", "CLOUD NINE"}, 4},
        {1, 7, 8, 1, true, {"OLD GLORY", "QUICK SILVER", "LATE BLOOM"}, 2},
        {1, 9, 9, 2, true, {"IRON WILL", "GOOD HOPE", "SLOW BURN"}, 1},
        {2, 2, 1, 1, true, {"SALT MARSH", "PAPER KITE", "IRON KETTLE"}, 3},
        {2, 4, 1, 2, true, {"SALT MARSH", "PAPER KITE", "IRON KETTLE"}, 4},
        {2, 6, 3, 5, true, {"SEA LAVENDER", "QUARRY STONE", "HARVEST MOON"}, 4},
        {2, 8, 4, 1, true, {"CEDAR RIDGE", "RAIN DANCE", "SILK ROAD"}, 1},
        {3, 1, 4, 3, true, {"CEDAR RIDGE", "RAIN DANCE", "SILK ROAD"}, 3},
        {3, 3, 4, 4, true, {"RAIN DANCE", "CEDAR RIDGE", "SILK ROAD"}, 4},
        {3, 5, 5, 5, true, {"MILLERS POND", "GLASS SLIPPER", "IVORY TOWER"}, 5}}},
  };
  return cards[which];
}

// The archive's race template: the leader's velocity in each furlong, 19.15 yards a second in the
// first furlong of a sprint and 18.55 in a route (0.12 less on turf), slowing by a fixed step in
// every furlong; run at `speed` thousandths of it.
std::vector<int> ArchiveProfile(int yards, bool turf, int speed) {
  int v = (yards <= 1430 ? 19150 : 18550) - (turf ? 120 : 0);
  const int slowing = turf ? 90 : yards <= 1430 ? 160 : 140;
  std::vector<int> furlongs;
  for (int f = 0; f * 220 < yards; ++f) {
    furlongs.push_back(static_cast<int>(static_cast<long long>(v) * speed / 1000));
    v -= slowing;
  }
  return furlongs;
}

// A past performance line of the archive: a race like `race` (its distance, surface and class)
// run at `speed`, the horse `finish`ed, a length and a quarter behind for every place after the
// first at every call (the winner led all the way).
PastLine ArchiveLine(Prng& rng, const Race& race, bool about, int date, const std::string& track,
                     int race_number, int speed, int finish) {
  PastLine p{};
  const bool turf = race.surface[0] == 'T' || race.surface[0] == 't';
  p.date = date;
  p.track = track;
  p.race_number = race_number;
  p.surface = race.surface;
  p.condition = turf ? "FM" : "FT";
  p.yards = race.yards;
  p.about = about;
  p.class_level = race.class_level;
  p.field_size = 8;
  p.post = 1 + (race_number + finish) % 8;
  p.times = LeaderTimes(ArchiveProfile(race.yards, turf, speed), race.yards);
  const int behind = finish == 1 ? kLeader : (finish - 1) * 125;
  p.lengths1 = p.lengths2 = p.lengths_stretch = p.lengths3 = behind;
  p.margin1 = p.margin2 = p.margin_stretch = p.margin3 = finish == 1 ? 100 : behind;
  p.finish = finish;
  const long long velocity = p.yards * 100000000LL / p.times.final_time;
  const long long par = 19100 - (p.yards - 1100) * 16 / 10;
  const int lengths = finish == 1 ? 0 : behind;
  p.rating = Clamp(static_cast<int>(86 + (velocity - par) / 50 - lengths * 125 / 10000), 60, 100);
  p.odds = 150 + 250 * finish;
  p.weight = 120;
  p.remark = Remark(rng, p);
  p.trip = Trip(rng, p);
  p.jockey = Person(rng);
  return p;
}

// The lines of the earlier card's horse at `race` and `post` before that card: one every three
// weeks at ARC, each a win at its speed (see the archive's plan).
std::vector<PastLine> HistoryLines(Prng& rng, int race, int post) {
  const ArchiveRace& planned = EarlierRaces()[race - 1];
  const ArchiveHorse& horse = planned.horses[post - 1];
  std::vector<PastLine> lines;
  for (size_t i = 0; i < horse.speeds.size(); ++i) {
    const int date = EarlierPlan().today - 21 * static_cast<int>(i + 1);
    lines.push_back(ArchiveLine(rng, planned.race, false, date, "ARC",
                                1 + static_cast<int>(i + post) % 9, horse.speeds[i], 1));
  }
  return lines;
}

std::string Unquoted(const std::string& text) {
  return text.size() >= 2 && text.front() == '"' ? text.substr(1, text.size() - 2) : text;
}

// Replaces every past performance line of the record by `lines` (the most recent first), the
// first three finishers of line 1 by `finishers` when given; `today` is the card's day.
void PlantLines(Prng& rng, DrfRecord& r, int today, const std::vector<PastLine>& lines,
                const std::array<const char*, 3>* finishers) {
  for (int f = drf::kPastRaceDate; f < drf::kFrontBandages + kPastLines; ++f) r.Set(f, "");
  for (int run : {drf::kSpeedPar, drf::kClaimedFromPrice, drf::kClaimedPrice, drf::kPastBreed,
                  drf::kExtendedComment, drf::kPastClassWords}) {
    for (int i = 0; i < kPastLines; ++i) r.Set(run + i, "");
  }
  Horse h{};
  h.name = Unquoted(r.Get(drf::kHorseName));
  h.trainer = Unquoted(r.Get(drf::kTrainer));
  const int count = static_cast<int>(lines.size());
  for (int i = 0; i < count; ++i) {
    PastLineFields(rng, r, i, lines[i], h);
    if (i + 1 < count) r.Number(drf::kDaysBetweenRaces + i, lines[i].date - lines[i + 1].date);
  }
  if (finishers) {
    for (int place = 0; place < drf::kFinisherRuns; ++place)
      r.Text(drf::kFinisherNames + kPastLines * place, (*finishers)[place]);
  }
  r.Number(drf::kDaysSinceLastRace, today - lines[0].date);
}

// The record of race `race`, post `post` among a card's records in race and post order.
DrfRecord& RecordAt(std::vector<DrfRecord>& records, const CardPlan& plan, int race, int post) {
  size_t index = 0;
  for (int r = 1; r < race; ++r) index += static_cast<size_t>(plan.races[r - 1].race->horses);
  return records[index + static_cast<size_t>(post) - 1];
}

// The earlier card: drawn as any card of its plan, then every horse's lines, morning line and
// power rating as planned.
std::vector<DrfRecord> EarlierCard() {
  const CardPlan& plan = EarlierPlan();
  std::vector<DrfRecord> records = CardRecords(plan);
  Prng rng(plan.filler_seed + 1);
  for (size_t race = 1; race <= EarlierRaces().size(); ++race) {
    const ArchiveRace& planned = EarlierRaces()[race - 1];
    for (size_t post = 1; post <= planned.horses.size(); ++post) {
      const ArchiveHorse& horse = planned.horses[post - 1];
      DrfRecord& r = RecordAt(records, plan, static_cast<int>(race), static_cast<int>(post));
      if (planned.about) r.Number(drf::kDistance, -planned.race.yards);
      r.Set(drf::kMorningLine,
            horse.morning_line == kNoValue ? "" : PadLeft(Hundredths(horse.morning_line), 6));
      r.Set(drf::kPrimePower, Hundredths(horse.power));
      PlantLines(rng, r, plan.today,
                 HistoryLines(rng, static_cast<int>(race), static_cast<int>(post)), nullptr);
    }
  }
  return records;
}

// A later card: drawn as any card of its plan, then the lines of the earlier card's horses in
// their places.
std::vector<DrfRecord> LaterCardRecords(int which) {
  const LaterCard& card = LaterCardOf(which);
  std::vector<DrfRecord> records = CardRecords(card.plan);
  Prng rng(card.plan.filler_seed + 1);
  const int earlier_day = EarlierPlan().today;
  for (const Appearance& a : card.horses) {
    const ArchiveRace& earlier = EarlierRaces()[a.earlier_race - 1];
    DrfRecord& r = RecordAt(records, card.plan, a.race, a.post);
    std::vector<PastLine> lines = {
        a.ran ? ArchiveLine(rng, earlier.race, earlier.about, earlier_day, "ARC", a.earlier_race,
                            1000, a.finish)
              : ArchiveLine(rng, earlier.race, false, earlier_day + 7, "NVL", 4, 1000, a.finish)};
    for (const PastLine& line : HistoryLines(rng, a.earlier_race, a.earlier_post))
      lines.push_back(line);
    PlantLines(rng, r, card.plan.today, lines, &a.finishers);
  }
  return records;
}

std::string Joined(const std::vector<DrfRecord>& records) {
  std::string bytes;
  for (const DrfRecord& record : records) bytes += record.Line();
  return bytes;
}

// The damage of a damaged card: one record of the coupled card, at line `line` (from 1), changed
// in one way.
enum class DamageKind { kLastFieldCut, kTwoEmptyFieldsAdded, kFieldRewritten };
struct Damage {
  int line;
  DamageKind kind;
  int field = 0;                // the field rewritten
  const char* as_written = "";  // its new value, as it stands in the file
};

// Line 5 (race 1, post 5, program 1A) without its last field.
constexpr Damage kShortRecord = {5, DamageKind::kLastFieldCut};
// Line 10 (race 2, post 2) with two empty fields more at its end.
constexpr Damage kExtraFields = {10, DamageKind::kTwoEmptyFieldsAdded};
// Line 21 (race 3, post 6) says post 5, the post of line 20.
constexpr Damage kRepeatedPost = {21, DamageKind::kFieldRewritten, drf::kPostPosition, " 5"};
// Line 30 (race 4, post 6) says race 0.
constexpr Damage kRaceOutOfRange = {30, DamageKind::kFieldRewritten, drf::kRaceNumber, " 0"};
// Line 30 (race 4, post 6) says race 100, of which the scan's two bytes read race 10.
constexpr Damage kRace100 = {30, DamageKind::kFieldRewritten, drf::kRaceNumber, "100"};
// Line 30 (race 4, post 6) says a purse of ten digits, one more than the purse's item: the scan
// copies nine, reads the tenth as the claiming price and is a field early from there, so that it
// takes the morning line, " 12.00", for the name (its first byte dropped as the name's quote), up
// to the name's own quote: "12.00,". The record's fields are sound.
constexpr Damage kWidePurse = {30, DamageKind::kFieldRewritten, drf::kPurse, "2000000000"};

// The coupled card's bytes with `damage` done to its record.
std::string DamagedCoupledCard(const Damage& damage) {
  const std::vector<DrfRecord> records = CardRecords(CoupledCard());
  std::string bytes;
  for (size_t i = 0; i < records.size(); ++i) {
    if (static_cast<int>(i) + 1 != damage.line) {
      bytes += records[i].Line();
      continue;
    }
    std::vector<std::string> fields = records[i].fields();
    switch (damage.kind) {
      case DamageKind::kLastFieldCut:
        fields.pop_back();
        break;
      case DamageKind::kTwoEmptyFieldsAdded:
        fields.insert(fields.end(), {"", ""});
        break;
      case DamageKind::kFieldRewritten:
        fields[damage.field - 1] = damage.as_written;
        break;
    }
    bytes += DrfRecord::JoinFields(fields);
  }
  return bytes;
}

// Bytes of every value, with commas and line feeds among them about as often as in a card.
std::string BinaryBytes() {
  Prng rng(0xB1A5);
  std::string bytes;
  for (int value = 0; value < 256; ++value) bytes += static_cast<char>(value);
  while (bytes.size() < 16 * 1024) {
    const int draw = rng.Range(0, 99);
    bytes += draw < 20 ? ',' : draw < 22 ? '\n' : static_cast<char>(rng.Range(0, 255));
  }
  return bytes;
}

// The cards the generator writes: a name, its file name, and its bytes. The damaged cards are the
// coupled card with one kind of damage each (kShortRecord and the others above).
struct Card {
  const char* name;
  const char* file_name;
  std::string (*bytes)();
};

const Card kCards[] = {
    {"sample", "SMP1231.DRF", [] { return Joined(CardRecords(SampleCard())); }},
    {"coupled", "CPL0102.DRF", [] { return Joined(CardRecords(CoupledCard())); }},
    {"shapes", "SHP0103.DRF", [] { return Joined(CardRecords(ShapesCard())); }},
    {"formula", "FML0103.DRF", [] { return Joined(FormulaNames(CardRecords(FormulaCard()))); }},
    // The archive of the backtest: an earlier card and two later ones (see EarlierRaces).
    {"archive-earlier", "ARC0110.DRF", [] { return Joined(EarlierCard()); }},
    {"archive-later", "RVB0124.DRF", [] { return Joined(LaterCardRecords(0)); }},
    {"archive-latest", "LKS0207.DRF", [] { return Joined(LaterCardRecords(1)); }},
    {"empty", "EMPTY.DRF", [] { return std::string(); }},
    {"binary", "BINARY.DRF", BinaryBytes},
    {"short-record", "SHORT.DRF", [] { return DamagedCoupledCard(kShortRecord); }},
    {"extra-fields", "EXTRA.DRF", [] { return DamagedCoupledCard(kExtraFields); }},
    // The sample card after the coupled card: from line 31 on.
    {"joined", "JOINED.DRF",
     [] { return Joined(CardRecords(CoupledCard())) + Joined(CardRecords(SampleCard())); }},
    {"repeated-post", "TWICE.DRF", [] { return DamagedCoupledCard(kRepeatedPost); }},
    {"race-out-of-range", "RACE0.DRF", [] { return DamagedCoupledCard(kRaceOutOfRange); }},
    {"race-100", "RACE100.DRF", [] { return DamagedCoupledCard(kRace100); }},
    {"wide-purse", "PURSE.DRF", [] { return DamagedCoupledCard(kWidePurse); }},
};

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  return std::fclose(out) == 0 && written;
}

constexpr char kUsage[] =
    "Usage: make_sample_card [OUTPUT]             the sample card (default SMP1231.DRF)\n"
    "       make_sample_card --card NAME OUTPUT   one card: sample, coupled, shapes, formula,\n"
    "                                             archive-earlier, archive-later,\n"
    "                                             archive-latest, empty, binary, short-record,\n"
    "                                             extra-fields, joined, repeated-post,\n"
    "                                             race-out-of-range or race-100\n"
    "       make_sample_card --test-cards DIR     every card but the sample one, into DIR\n"
    "                                             under its file name\n";

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  std::vector<std::pair<const Card*, std::string>> wanted;  // a card and its path
  if (args.size() <= 1 && (args.empty() || args[0].substr(0, 2) != "--")) {
    wanted.emplace_back(&kCards[0], args.empty() ? kCards[0].file_name : args[0]);
  } else if (args.size() == 3 && args[0] == "--card") {
    for (const Card& card : kCards) {
      if (args[1] == card.name) wanted.emplace_back(&card, args[2]);
    }
  } else if (args.size() == 2 && args[0] == "--test-cards") {
    for (const Card& card : kCards) {
      if (&card != &kCards[0]) wanted.emplace_back(&card, args[1] + "/" + card.file_name);
    }
  }
  if (wanted.empty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  for (const auto& [card, path] : wanted) {
    if (!WriteFile(path, card->bytes())) {
      std::fprintf(stderr, "make_sample_card: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
