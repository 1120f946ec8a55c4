// The horses that pacecard's --scratch and --delete (and the web page's taps) name: their texts
// read, and the horses found among the card's horses. A horse
// of a race goes by its program number as the card prints it (any case), or by its post when it
// has none; the run itself knows horses by race and post. A name is refused with a message when
// the race has no horse of that name (the message lists the race's program numbers), or when it
// names two horses (a post of a horse without a program number that is another horse's program
// number, or a program number given twice).
#ifndef CARDRUN_HORSE_NAMES_H_
#define CARDRUN_HORSE_NAMES_H_

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cardrun/run_card.h"
#include "platform/result.h"

namespace cardrun {

// Edits by race and the horse's name as given, in upper case: its program number, or the post of
// a horse without one.
using NamedEdits = std::map<std::pair<int16_t, std::string>, HorseEdit>;

// --scratch's R:H[,H...] and --delete's R:H:L[,L...] (lines 1 to 4) into `edits`; the message
// when the text is not of that form.
std::optional<std::string> AddScratches(std::string_view value, NamedEdits& edits);
std::optional<std::string> AddDeletions(std::string_view value, NamedEdits& edits);

// The parts of an option's value between `separator`s, as these and pacecard's other lists are
// written: an empty text is one empty part.
std::vector<std::string_view> Split(std::string_view text, char separator);

// The races named (by --race) and those of the edits must be on the card: fails, naming the
// card's DRF file, with the first that is not.
platform::Status RacesOnTheCard(const std::vector<int16_t>& races, const NamedEdits& edits,
                                const Card& card);

struct RaceHorse {
  int16_t post = 0;
  std::string program;  // as printed, without blanks; empty for none
};

// The post of the horse `name` (upper case) among a race's horses. Fails (not on the card, naming
// no file) when there is none or more than one, its account beginning "race N".
platform::Result<int16_t> FindHorse(int16_t race, const std::vector<RaceHorse>& horses,
                                    std::string_view name);

// The edits by race and post of the edits by race and name. Fails with the first name not on the
// card, naming the card's DRF file.
platform::Result<CardEdits> EditsByPost(const NamedEdits& edits, const Card& card);

}  // namespace cardrun

#endif  // CARDRUN_HORSE_NAMES_H_
