// The pages of a card: one per race (XXXRn.html, beside its report), one for the card
// (index.html) and, for a run of several cards, one listing them. Every page stands alone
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
#include "writers/pace_shape.h"

namespace writers {

struct PageCard {
  std::string name;            // NAME
  std::string data_file_name;  // as the report names it
  const cardrun::CardResult* card;
};

// The race page's file name: the report's, with .html for .PRN.
std::string RacePageName(const cardrun::RaceResult& race);

std::string RacePage(const PageCard& card, const cardrun::RaceResult& race);
std::string CardPage(const PageCard& card);
// The page of several cards, each linked as NAME/index.html.
std::string CardsPage(const std::vector<PageCard>& cards);

}  // namespace writers

#endif  // WRITERS_PAGES_H_
