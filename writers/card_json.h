// card.json: the whole analysis of a card (docs/formats.md). Its format version; the card (name,
// file, track, date); each race with its
// number, distance in yards and furlongs, surface, race type, class text and purse as the vendor
// gives them, today's length and class as the report shows them, the data file and its values,
// its pace shape with the horses that make it and the best early pace (pace_shape.h); its horses
// and lines with the names and values of horses.csv and lines.csv (a figure that could
// not be computed is null), and the orders of the segment table (indexes into the lines) and of
// the averages table (post positions).
#ifndef WRITERS_CARD_JSON_H_
#define WRITERS_CARD_JSON_H_

#include <string>
#include <vector>

#include "cardrun/run_card.h"
#include "platform/result.h"

namespace writers {

// card.json's "format_version". It goes up by one when a reader written for the format before
// could misread the file: a field removed or renamed, or its meaning or unit changed. A field
// added leaves it as it is.
inline constexpr int kCardJsonFormatVersion = 1;

// One race of the card's "races", serialized as it stands there, two levels down: from any
// thread, as soon as the race is done. Fails, with the JSON library's own words and no file
// named, when a text is not UTF-8 (a card named by bytes that are not).
platform::Result<std::string> RaceJson(const std::string& card_name,
                                       const std::string& data_file_name, const cardrun::Card& card,
                                       const cardrun::RaceResult& race);
// The whole of card.json as pieces to be written one after the other: the document's head (its
// format version, the card, its problems), the races made by RaceJson (moved in, in order) and
// what stands between them, and its end. Fails as RaceJson does.
platform::Result<std::vector<std::string>> CardJson(const std::string& card_name,
                                                    const std::string& file_name,
                                                    const cardrun::Card& card,
                                                    std::vector<std::string> races);

}  // namespace writers

#endif  // WRITERS_CARD_JSON_H_
