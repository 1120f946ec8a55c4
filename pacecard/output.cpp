// Writing a card's files (see output.h).
#include "pacecard/output.h"

#include <filesystem>
#include <system_error>

#include "pacecard/card_json.h"
#include "pacecard/pages.h"
#include "pacecard/tables.h"
#include "platform/files.h"
#include "platform/run_failure.h"

namespace pacecard {
namespace {

// A failed write becomes a line in the list instead of an exception, so the remaining files are
// still written. The list is not locked: pieces that run at the same time must each be given their
// own.
void WriteFile(const std::filesystem::path& path, const std::string& bytes,
               std::vector<std::string>& failures) {
  try {
    platform::RawFileWriter file(path.string());
    file.Write(bytes);
    // Closing inside the try lets a failure thrown at that point be recorded like one from the
    // write.
    file.Close();
  } catch (const platform::RunFailure&) {
    failures.push_back("cannot write " + path.string());
  }
}

}  // namespace

std::vector<std::string> WriteCardsPage(const std::string& folder,
                                        const std::vector<CardOutput>& cards,
                                        const std::vector<const CardResult*>& results) {
  std::vector<std::string> failures;
  std::vector<PageCard> pages;
  for (size_t i = 0; i < cards.size(); ++i) {
    // Cards and results are paired by position, so there must be a result entry for every card, in
    // the same order.
    pages.push_back({cards[i].name, cards[i].data_file_name, results[i]});
  }
  std::error_code error;
  // This form reports through the error code instead of throwing. The code is not looked at: a
  // missing folder is left to show as the failure to write the page.
  std::filesystem::create_directories(folder, error);
  WriteFile(std::filesystem::path(folder) / "index.html", CardsPage(pages), failures);
  return failures;
}

std::string ReportFileBytes(const std::vector<std::string>& report) {
  std::string bytes;
  for (const std::string& line : report) {
    // Every line gets its line end, the last one too; an empty report gives an empty file.
    bytes += line;
    bytes += "\r\n";
  }
  return bytes;
}

std::vector<std::string> WriteCardFiles(const CardOutput& output, const CardResult& card,
                                        Workers& workers) {
  std::vector<std::string> failures;
  const std::filesystem::path folder(output.folder);
  std::error_code error;
  // Tested ahead of making the folder, so that the user is told what stands in the way rather than
  // given the system's text.
  if (std::filesystem::exists(folder) && !std::filesystem::is_directory(folder)) {
    failures.push_back("cannot make the folder " + folder.string() +
                       ": a file of that name is there");
    return failures;
  }
  std::filesystem::create_directories(folder, error);
  if (error || !std::filesystem::is_directory(folder)) {
    failures.push_back("cannot make the folder " + folder.string() + ": " + error.message());
    return failures;
  }
  // Each race's files, and its parts of the card's files, on the threads free: a piece of work
  // for each race and each of its reports with spreadsheet rows, its JSON and its page.
  const bool prn = output.formats.count("prn") > 0;
  const bool csv = output.formats.count("csv") > 0;
  const bool json = output.formats.count("json") > 0;
  const bool html = output.formats.count("html") > 0;
  const PageCard page{output.name, output.data_file_name, &card};
  struct RaceParts {
    std::vector<std::string> report_failures, page_failures;
    std::string lines_csv, horses_csv, json;
  };
  // One slot per race, sized before the work starts and not resized during it. The pieces of one
  // race fill different members of its slot, so no lock is needed.
  std::vector<RaceParts> parts(card.races.size());
  enum class Piece { kReportAndRows, kJson, kPage };
  std::vector<Piece> pieces;
  if (prn || csv) pieces.push_back(Piece::kReportAndRows);
  if (json) pieces.push_back(Piece::kJson);
  if (html) pieces.push_back(Piece::kPage);
  auto race_piece = [&](size_t p) {
    // The pieces are numbered race by race. With three kinds of piece, p = 7 is race index 2 (7 /
    // 3) and kind index 1 (7 % 3), its JSON when all formats are wanted.
    const size_t r = p / pieces.size();
    const RaceResult& race = card.races[r];
    RaceParts& part = parts[r];
    switch (pieces[p % pieces.size()]) {
      case Piece::kReportAndRows:
        if (prn) {
          WriteFile(folder / race.report_file_name, ReportFileBytes(race.report),
                    part.report_failures);
        }
        if (csv) {
          part.lines_csv = LinesCsvRows(output.name, card, race);
          part.horses_csv = HorsesCsvRows(output.name, card, race);
        }
        break;
      case Piece::kJson:
        part.json = RaceJson(output.name, output.data_file_name, card, race);
        break;
      case Piece::kPage:
        WriteFile(folder / RacePageName(race), RacePage(page, race), part.page_failures);
        break;
    }
  };
  // Without a format there are no pieces and the count is 0, so the division by the number of
  // pieces is never reached.
  const size_t count = card.races.size() * pieces.size();
  if (csv || json || html) {
    // All that follows reads the slots, so every piece has to be finished when this returns.
    workers.ForEach(count, race_piece);
  } else {
    // Writing the reports alone is less work than waking threads for it.
    for (size_t p = 0; p < count; ++p) race_piece(p);
  }

  // Puts one text of every race behind the header, in race order whatever thread made it. The swap
  // frees each part once it is copied, which keeps a large card from being held twice; a member
  // can therefore be joined only once.
  auto joined = [&parts](std::string head, std::string RaceParts::*member) {
    for (RaceParts& part : parts) {
      head += part.*member;
      std::string().swap(part.*member);
    }
    return head;
  };
  // Failures are gathered after the work and in race order, so the list reads the same however the
  // threads ran.
  for (const RaceParts& part : parts) {
    failures.insert(failures.end(), part.report_failures.begin(), part.report_failures.end());
  }
  if (csv) {
    WriteFile(folder / "lines.csv", joined(LinesCsvHeader(), &RaceParts::lines_csv), failures);
    WriteFile(folder / "horses.csv", joined(HorsesCsvHeader(), &RaceParts::horses_csv), failures);
  }
  if (json) {
    std::vector<std::string> races;
    // The texts are moved out of the slots, which hold no JSON afterwards.
    for (RaceParts& part : parts) races.push_back(std::move(part.json));
    WriteFile(folder / "card.json", CardJson(output.name, output.file_name, card, races), failures);
  }
  if (html) {
    for (const RaceParts& part : parts) {
      failures.insert(failures.end(), part.page_failures.begin(), part.page_failures.end());
    }
    WriteFile(folder / "index.html", CardPage(page), failures);
  }
  return failures;
}

}  // namespace pacecard
