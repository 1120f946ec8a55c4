// The pace shape of a race, from the vendor's run styles (E, E/P, P, S) and Quirin speed points
// of its starters (the horses not scratched), with the horses that make it:
//   "lone speed"  exactly one starter is E or E/P with 5 points or more, and no other has 5 or
//                 more: that starter;
//   "speed duel"  two or more starters are E with 6 points or more: those starters;
//   "no speed"    no starter has 4 points or more;
//   "honest"      otherwise.
// A race of another breed than thoroughbred (the vendor's breed code: TB, or none given) is "not
// rated", with the breed's name: the points and this program's figures assume a thoroughbred
// race's call points. Beside a rated shape, from this program's own figures: the best average
// early pace (EPA, yards per second) among the starters with lines, its horse, and its lead over
// the next best and that horse (ties go to the lower post).
#ifndef WRITERS_PACE_SHAPE_H_
#define WRITERS_PACE_SHAPE_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cardrun/run_card.h"

namespace writers {

// A horse as the shape names it.
struct ShapeHorse {
  std::string program;  // as the vendor gives it, padding dropped; empty for none
  int post = 0;
  std::string name;
};

struct Starter {
  std::string run_style;      // as the vendor gives it, padding dropped
  std::optional<int> quirin;  // none when the vendor gives none
  std::optional<float> epa;   // average early pace; none for a horse without lines
  ShapeHorse horse;
};

// The best early pace of the starters with lines, and its lead over the next.
struct EarlyPaceLead {
  ShapeHorse horse;
  float epa = 0;
  std::optional<ShapeHorse> next;  // none when it is the only starter with lines
  std::optional<float> lead;       // its EPA less the next one's
};

struct PaceShape {
  std::string label;               // "lone speed", "speed duel", "no speed", "honest", "not rated"
  std::string breed_name;          // of a race not rated: "Quarter Horse", "Arabian", ...
  std::vector<ShapeHorse> horses;  // that make a lone speed or a speed duel, in starter order
  std::optional<EarlyPaceLead> best_early;  // none without a starter with lines, or not rated
};

// `breed` is the vendor's breed code of the race, padding dropped.
PaceShape PaceShapeOf(const std::vector<Starter>& starters, std::string_view breed = "TB");
// The shape of a race of `card`: its starters by post, its breed from FactsOf.
PaceShape PaceShapeOfRace(const cardrun::Card& card, const cardrun::RaceResult& race);

// Whether the vendor's breed code is thoroughbred's: TB in any case, or no code.
bool IsThoroughbred(std::string_view breed);
// The name of a breed by the vendor's code: "Quarter Horse" (QH), "Arabian" (AR), "thoroughbred"
// (TB or none), else "breed " and the code.
std::string BreedName(std::string_view breed);
// The label as the pages show it: "not rated: Quarter Horse race" for a race not rated.
std::string ShapeLabel(const PaceShape& shape);
// A horse as the pages name it: its program number (its post when it has none) and its name.
std::string ShapeHorseText(const ShapeHorse& horse);
// The vendor's Quirin points: a whole number, else none.
std::optional<int> QuirinPoints(std::string_view vendor_text);

}  // namespace writers

#endif  // WRITERS_PACE_SHAPE_H_
