// The Shell's dialogue and menu (see shell.h).
#include "shell/shell.h"

#include <optional>
#include <string>
#include <vector>

#include "console/fields.h"
#include "pace/pace.h"
#include "platform/base_name.h"
#include "platform/dos_name.h"
#include "platform/file_name_rules.h"
#include "platform/file_names.h"
#include "platform/run_failure.h"
#include "platform/run_settings.h"
#include "readcdf/card_format.h"
#include "readcdf/readcdf.h"
#include "trans/trans.h"

namespace shell {
namespace {

// Carries one dialogue from the first question to the exit status. RunShell asks for the file
// name, the number of past performances and the menu entry in that order; the first two answers go
// into the one RunSettings that READCDF, TRANS and PACE then work from. Each question repeats
// until its answer is usable, so no module starts on a refused one. A RunFailure thrown by a
// question or a module comes back to RunShell's catch and becomes status 1.
constexpr int kColumn = 20;

// Fills in the name and the two names derived from it before judging it; after a refusal the next
// answer overwrites all three.
void AskDrfFileName(console::Console& console, platform::RunSettings& settings) {
  for (;;) {
    console.At(kColumn, " Enter The Full Name of the *.DRF File That");
    console.Prompt(kColumn, " You Downloaded from BRIS =  ");
    settings.drf_file_name = console.Read(platform::kDrfFileNameWidth);
    settings.base_name = platform::DeriveBaseName(settings.drf_file_name);
    settings.card_file_name = settings.base_name + platform::kCardFileSuffix;
    // For ".DRF" nothing stands before the first dot, which would leave the card file without a
    // base name.
    if (settings.drf_file_name[0] == '.') {
      console.EmptyLine();
      console.At(kColumn, " The File Name Must Not Begin With a Dot");
      continue;
    }
    // A name this system cannot give a file (on Windows, CON.DRF would read the console).
    const std::optional<std::string> why =
        platform::WhyNotAFilePath(platform::TrimTrailingBlanks(settings.drf_file_name));
    if (!why) return;
    console.EmptyLine();
    console.At(kColumn, " That Name Cannot Be Used: " + *why);
  }
}

void AskNpp(console::Console& console, platform::RunSettings& settings) {
  for (;;) {
    console.EmptyLine();
    console.Prompt(kColumn, " Enter No. of Past Performances (1 to 4) = ");
    auto npp = console::ParseInt(console.Read(3));
    // `npp` is tested before it is dereferenced, since an answer that is no number gives no value;
    // 0 fails the lower bound.
    if (npp && *npp >= 1 && *npp <= readcdf::kMostLinesPerHorse) {
      settings.npp = *npp;
      return;
    }
    console.EmptyLine();
    console.At(kColumn, " Valid Responses are 1, 2, 3 or 4");
  }
}

// The menu answer's letter, upper case, or 0 when the answer is not a valid entry.
char AskMenuChoice(console::Console& console) {
  // Only a return of 'R', 'T' or 'P' leaves this loop; after any other answer the whole menu is
  // shown again.
  for (;;) {
    console.EmptyLine();
    for (const char* text :
         {" Choose 'R' To Begin With READCDF With", " New DRF File Followed by TRANS and PACE", "",
          " Choose 'T' To Skip READCDF and Do Only", " TRANS and PACE", "",
          " Choose 'P' To Skip READCDF and TRANS, Do Only PACE", "",
          " You May Abort QELT Shell at any Time With Ctrl-Break", ""}) {
      if (*text == '\0') {
        console.EmptyLine();
      } else {
        console.At(kColumn, text);
      }
    }
    console.EmptyLine();
    console.Prompt(kColumn, " Enter Your Choice (R,T or P)?");
    std::string answer = console.Read(3);
    // The letter must come first with two blanks after it: "r  " gives 'R', "RT " and " R " fail
    // here, and three blanks pass here but end in the default case.
    if (answer.substr(1) == "  ") {
      switch (answer[0]) {
        case 'R':
        case 'r':
          return 'R';
        case 'T':
        case 't':
          return 'T';
        case 'P':
        case 'p':
          return 'P';
        default:
          break;
      }
    }
    console.EmptyLine();
    console.At(kColumn, " Valid Responses are R T or P");
    console.EmptyLine();
    console.At(kColumn, " ********* Try Again ********");
  }
}

}  // namespace

int RunShell(console::Console& console, const Message& message) {
  platform::RunSettings settings;
  try {
    console.EmptyLine();
    console.At(kColumn, " QELT Shell - Pace Handicapping of a Day's Card");
    AskDrfFileName(console, settings);
    AskNpp(console, settings);
    char entry = AskMenuChoice(console);
    if (entry == 'R') {
      size_t not_kept = 0;
      const platform::Result<std::vector<readcdf::CardProblem>> problems =
          readcdf::READCDF(console, settings, &not_kept);
      if (!problems.ok()) {
        message(problems.failure().file + ": " + problems.failure().what);
        // A card that cannot be read ends the run as a file that cannot be opened does.
        if (problems.failure().kind != platform::Failure::Kind::kNotACard) {
          platform::EndRun(problems.failure());
        }
      } else {
        const std::string file = platform::TrimTrailingBlanks(settings.drf_file_name);
        for (const std::string& line : readcdf::ProblemLines(file, *problems, not_kept)) {
          message(line);
        }
      }
    }
    // The entries differ only in where the chain starts: 'R' runs all three modules, 'T' the last
    // two, 'P' PACE alone.
    if (entry == 'R' || entry == 'T') trans::TRANS(console, settings);
    pace::PACE(console, settings);
  } catch (const platform::RunFailure& failure) {
    // Only RunFailure is turned into a status; an exception of another type passes through to the
    // caller.
    console.At(kColumn, failure.what());
    console.EmptyLine();
    return 1;
  }
  console.EmptyLine();
  return 0;
}

}  // namespace shell
