/*
 * Checks the pace shape rules on small made-up fields, without a card or a DRF file. S makes a
 * starter from its style, points and early pace, and Field then gives the starters their posts,
 * program numbers and names. Each test runs a table of cases through the functions, and the case's
 * name or input is printed with a failed check. Expected horses are given by post and compared
 * whole with the starter at that post.
 */
#include "writers/pace_shape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace writers {
namespace {

// A field of starters by post (1, 2, ...), each with a program number that is not its post
// (the third has none) and a name of its own.
std::vector<Starter> Field(std::vector<Starter> starters) {
  // Post 2 carries program "1" and post 4 carries "2", so mixing up program and post names a
  // different horse and fails the test. The list starts again after eight starters, while posts
  // and names run on.
  static const char* const kPrograms[] = {"1A", "1", "", "2", "3B", "4", "5", "6"};
  for (size_t i = 0; i < starters.size(); ++i) {
    starters[i].horse = {kPrograms[i % 8], static_cast<int>(i) + 1,
                         "HORSE " + std::string(1, static_cast<char>('A' + i))};
  }
  return starters;
}

// The horse is left blank, as Field overwrites it. Cases that are only about the label leave out
// `epa`, which makes a starter without lines.
Starter S(const char* style, std::optional<int> quirin, std::optional<float> epa = std::nullopt) {
  return {style, quirin, epa, {}};
}

// Compares all three fields, so a horse with the right name but another's post or program number
// is caught.
void ExpectHorse(const ShapeHorse& got, const Starter& want, const std::string& where) {
  EXPECT_EQ(got.program, want.horse.program) << where;
  EXPECT_EQ(got.post, want.horse.post) << where;
  EXPECT_EQ(got.name, want.horse.name) << where;
}

// The cases sit on both sides of each threshold: 4 against 5 points for a lone speed, 5 against 6
// for a duel, 3 against 4 for no speed.
TEST(PaceShape, LabelsWithTheHorsesThatMakeThem) {
  struct Case {
    const char* name;
    std::vector<Starter> starters;
    const char* want;
    std::vector<int> posts;  // of the horses named with the label
  };
  // For example, E with 6 and E/P with 6 give two early horses with 5 or more, which is not alone,
  // but only one E with 6, which is no duel; both have 4 or more, so the label is "honest".
  const Case cases[] = {
      {"one E with 5, the rest below 5", {S("E", 5), S("P", 4), S("S", 2)}, "lone speed", {1}},
      {"one E/P with 8", {S("E/P", 8), S("E", 4), S("S", 0)}, "lone speed", {1}},
      {"the lone speed far down the field",
       {S("S", 2), S("P", 3), S("P", 4), S("E", 4), S("E/P", 6)},
       "lone speed",
       {5}},
      {"the lone speed without a program number",
       {S("P", 2), S("S", 4), S("E", 7)},
       "lone speed",
       {3}},
      {"the only 5 is a presser", {S("P", 5), S("E", 4)}, "honest", {}},
      {"two with 5: not alone", {S("E", 5), S("S", 5)}, "honest", {}},
      {"two E with 6", {S("E", 6), S("E", 6), S("P", 3)}, "speed duel", {1, 2}},
      {"E with 6 and E/P with 6: no duel", {S("E", 6), S("E/P", 6)}, "honest", {}},
      {"E with 6 and E with 5", {S("E", 6), S("E", 5)}, "honest", {}},
      {"three E with 7", {S("E", 7), S("E", 7), S("E", 8)}, "speed duel", {1, 2, 3}},
      {"a duel of two E, a closer with 7 not in it",
       {S("P", 2), S("E", 6), S("S", 7), S("E/P", 8), S("E", 8)},
       "speed duel",
       {2, 5}},
      {"nobody with 4", {S("E", 3), S("P", 3), S("NA", 0)}, "no speed", {}},
      {"one with 4", {S("S", 4), S("E", 3)}, "honest", {}},
      {"no points given", {S("E", std::nullopt)}, "no speed", {}},
      {"no run styles, no points", {S("", std::nullopt), S("", std::nullopt)}, "no speed", {}},
      {"no starter", {}, "no speed", {}},
  };
  for (const Case& c : cases) {
    const std::vector<Starter> starters = Field(c.starters);
    // No breed is passed, so the default "TB" applies and the race is rated.
    const PaceShape shape = PaceShapeOf(starters);
    EXPECT_EQ(shape.label, c.want) << c.name;
    // For a rated race the label on the pages is the bare label, with no breed after it.
    EXPECT_EQ(ShapeLabel(shape), c.want) << c.name;
    EXPECT_TRUE(shape.breed_name.empty()) << c.name;
    // An ASSERT, since the loop indexes shape.horses by the size of `posts`; with fewer horses it
    // would read past the end. A failure here ends the test, and later cases do not run.
    ASSERT_EQ(shape.horses.size(), c.posts.size()) << c.name;
    for (size_t i = 0; i < c.posts.size(); ++i) {
      ExpectHorse(shape.horses[i], starters[static_cast<size_t>(c.posts[i] - 1)], c.name);
    }
  }
}

// Post 0 in a case stands for none. The styles and points are there only to fill the starters, as
// the best early pace does not depend on them.
TEST(PaceShape, TheBestEarlyPaceItsHorseAndItsLead) {
  struct Case {
    const char* name;
    std::vector<Starter> starters;
    int best_post;  // 0: no best early pace
    float best_epa;
    int next_post;  // 0: none
    float lead;
  };
  const float nan = std::nanf("");
  // In the second case 17.5, 18.0 and 18.5 come in rising order, so the best is replaced twice:
  // post 3 ends ahead of post 2 by 0.5, while the lone speed at post 1 is in neither place.
  const Case cases[] = {
      {"the best is not the first",
       {S("E", 5, 18.5f), S("P", 3, 18.75f), S("S", 1, 17.0f), S("E", 2, std::nullopt)},
       2,
       18.75f,
       1,
       0.25f},
      // The fault of the old gap: it stood beside the lone speed, but it is that of two others.
      {"the lone speed is neither of the two best",
       {S("E", 6, 17.5f), S("P", 3, 18.0f), S("S", 2, 18.5f)},
       3,
       18.5f,
       2,
       0.5f},
      {"a tie goes to the lower post", {S("P", 3, 18.5f), S("E", 8, 18.5f)}, 1, 18.5f, 2, 0.0f},
      {"a figure that is not finite is passed over",
       {S("E", 5, nan), S("P", 3, 17.25f), S("S", 1, 16.0f)},
       2,
       17.25f,
       3,
       1.25f},
      {"the only starter with lines", {S("E", 5, std::nullopt), S("P", 3, 18.0f)}, 2, 18.0f, 0, 0},
      {"no starter with lines", {S("E", 5), S("P", 3)}, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const std::vector<Starter> starters = Field(c.starters);
    const PaceShape shape = PaceShapeOf(starters);
    // Presence is checked first, so that the skip below passes over only the cases that expect no
    // best early pace.
    ASSERT_EQ(shape.best_early.has_value(), c.best_post != 0) << c.name;
    if (!shape.best_early) continue;
    const EarlyPaceLead& best = *shape.best_early;
    ExpectHorse(best.horse, starters[static_cast<size_t>(c.best_post - 1)], c.name);
    EXPECT_FLOAT_EQ(best.epa, c.best_epa) << c.name;
    ASSERT_EQ(best.next.has_value(), c.next_post != 0) << c.name;
    // `next` and `lead` must come together: ShapeText on the pages reads the lead whenever there
    // is a next horse.
    ASSERT_EQ(best.lead.has_value(), c.next_post != 0) << c.name;
    if (!best.next) continue;
    ExpectHorse(*best.next, starters[static_cast<size_t>(c.next_post - 1)], c.name);
    EXPECT_FLOAT_EQ(*best.lead, c.lead) << c.name;
  }
}

// The same field goes through every breed code, so any difference in the result comes from the
// code alone.
TEST(PaceShape, ARaceOfAnotherBreedIsNotRated) {
  struct Case {
    const char* breed;
    const char* label;  // as the pages show it
    const char* name;   // BreedName
  };
  const Case cases[] = {
      {"QH", "not rated: Quarter Horse race", "Quarter Horse"},
      {"AR", "not rated: Arabian race", "Arabian"},
      {"qh", "not rated: Quarter Horse race", "Quarter Horse"},
      {"XY", "not rated: breed XY race", "breed XY"},
      {"TB", "lone speed", "thoroughbred"},
      {"tb", "lone speed", "thoroughbred"},
      {"", "lone speed", "thoroughbred"},
  };
  // A lone speed with lines, were the race rated.
  const std::vector<Starter> starters = Field({S("E", 7, 18.0f), S("P", 2, 17.0f)});
  for (const Case& c : cases) {
    const PaceShape shape = PaceShapeOf(starters, c.breed);
    EXPECT_EQ(ShapeLabel(shape), c.label) << c.breed;
    EXPECT_EQ(BreedName(c.breed), c.name) << c.breed;
    // Taken from the label column, so one entry in the table drives the checks on the breed, the
    // label, the horses and the early pace.
    const bool rated = std::string(c.label) == "lone speed";
    EXPECT_EQ(IsThoroughbred(c.breed), rated) << c.breed;
    EXPECT_EQ(shape.label, rated ? "lone speed" : "not rated") << c.breed;
    EXPECT_EQ(shape.horses.size(), rated ? 1u : 0u) << c.breed;
    // Both starters have an early pace, so when it is missing here the reason is the breed and not
    // the field.
    EXPECT_EQ(shape.best_early.has_value(), rated) << c.breed;
  }
  // A race of no run styles and no points, as a Quarter Horse race comes: not "no speed".
  EXPECT_EQ(ShapeLabel(PaceShapeOf(Field({S("", std::nullopt), S("", std::nullopt)}), "QH")),
            "not rated: Quarter Horse race");
}

// A horse without a program number is named by its post, as with "3 TIN CUP".
TEST(PaceShape, HorsesAndPointsAsThePagesNameThem) {
  EXPECT_EQ(ShapeHorseText({"1A", 2, "COPPER KETTLE"}), "1A COPPER KETTLE");
  EXPECT_EQ(ShapeHorseText({"", 3, "TIN CUP"}), "3 TIN CUP");
  struct Case {
    const char* text;
    std::optional<int> want;
  };
  // "7 " is refused because padding has to be dropped beforehand, as PaceShapeOfRace does with
  // CleanText. "-1" does parse, and PaceShapeOf then treats it just like no points.
  const Case cases[] = {
      {"7", 7},  {"0", 0}, {"", std::nullopt}, {"x", std::nullopt}, {"7 ", std::nullopt},
      {"-1", -1}};
  for (const Case& c : cases) EXPECT_EQ(QuirinPoints(c.text), c.want) << '"' << c.text << '"';
}

}  // namespace
}  // namespace writers
