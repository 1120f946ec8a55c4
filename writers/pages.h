// The pages of a card: one per race (XXXRn.html, beside its report), one for the card
// (index.html) and one listing the cards of a folder. Every page stands alone
// (inline CSS and SVG, no script, nothing fetched), is HTML5, escapes every text of the DRF file,
// reads at 1280 pixels and on a phone (tables scroll in their box), and prints on US Letter
// landscape: a race page's first sheet holds the header, both charts and the averages table; the
// segment table and the detail lines each begin a new sheet, rows whole, headings repeated.
// The race page's tables hold the values the report prints, one <tr> per row of the report's
// table in its order: class "averages" (the rows of the horses with lines; the scratched horses
// and those without lines are listed apart below it), "segments" and "lines". The card page fits
// 1280 pixels without scrolling sideways.
#ifndef WRITERS_PAGES_H_
#define WRITERS_PAGES_H_

#include <string>
#include <vector>

#include "cardrun/run_card.h"
#include "writers/card_summary.h"
#include "writers/pace_shape.h"

namespace writers {

// The card's page in its folder, and the page of the cards in the output folder.
inline constexpr char kCardPageName[] = "index.html";

struct PageCard {
  std::string name;            // NAME
  std::string data_file_name;  // as the report names it
  const cardrun::Card* card;
  const std::vector<cardrun::RaceResult>* races = nullptr;  // the card's, for its page
};

// The race page's file name: the report's, with .html for .PRN.
std::string RacePageName(const cardrun::RaceResult& race);

std::string RacePage(const PageCard& card, const cardrun::RaceResult& race);
std::string CardPage(const PageCard& card);
// A card folder of DIR, as its summary tells it.
struct ListedCard {
  std::string name;  // of the folder
  CardSummary summary;
};
// The page of the cards of DIR, in the order given, each linked as NAME/index.html when its
// folder has a card page.
std::string CardsPage(const std::vector<ListedCard>& cards);

}  // namespace writers

#endif  // WRITERS_PAGES_H_
