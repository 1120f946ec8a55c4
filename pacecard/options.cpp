// pacecard's command line (see options.h).
#include "pacecard/options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <thread>

#include "cardrun/horse_names.h"
#include "cardrun/messages.h"
#include "platform/desktop.h"
#include "platform/file_names.h"
#include "platform/printer.h"
#include "platform/printer_help.h"

namespace pacecard {

int UsageError(const std::string& message) {
  std::fprintf(stderr, "pacecard: %s\nRun 'pacecard --help' for the options.\n",
               cardrun::Shown(message).c_str());
  return 2;
}

ParsedOptions ParseOptions(int argc, char** argv, const std::string& version) {
  Options options;
  options.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  std::string format_list = "prn,csv,json,html";
  std::vector<int> races;
  std::vector<std::string> scratches, deletions;

  CLI::App app(
      std::string(
          "Runs the pace handicapping chain on DRF files without a question and writes, per "
          "card, the reports the dialogue would write (XXX") +
          platform::kRaceFileLetter + "n" + platform::kReportFileSuffix +
          "), every figure as CSV (lines.csv, horses.csv), the whole analysis as JSON (card.json) "
          "and HTML pages.",
      "pacecard");
  app.allow_windows_style_options(false);  // on Windows too, "/path" is a path, not an option
  app.add_option("cards", options.cards, "The DRF files (CARD.DRF ...)")->required();
  bool open = false, no_open = false;
  app.add_option("-n,--npp", options.npp, "Past performance lines per horse, 1 to 4 (default 4)")
      ->check(CLI::Range(1, cardrun::kMostLinesPerHorse));
  app.add_option("-o,--output", options.output,
                 "Where the cards' folders go (default: the current directory); card X/NAME.DRF "
                 "writes into DIR/NAME/");
  app.add_option("-d,--pace-dat", options.pace_dat,
                 std::string("The data file (default: ") + platform::kStandardDataFile +
                     " of the current directory, else the installed sample)");
  app.add_option("-r,--race", races, "Only race N; may be repeated")
      ->check(CLI::Range(0, 99))
      ->expected(1)
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  app.add_option("-s,--scratch", scratches,
                 "R:H[,H...]: scratch the horses of race R with program numbers H, as printed "
                 "(1A, any case; a horse without one: its post); may be repeated")
      ->expected(1)
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  app.add_option("-x,--delete", deletions,
                 "R:H:L[,L...]: delete past lines L (1 to 4, 1 the most recent) of the horse of "
                 "race R with program number H; may be repeated")
      ->expected(1)
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  app.add_option("-f,--format", format_list,
                 "Any of prn, csv, json, html, comma-separated (default: all of them)");
  app.add_option("-j,--jobs", options.jobs,
                 "Threads: cards worked on at once, and the races of a card shared among them "
                 "(default: the number of processors)")
      ->check(CLI::Range(1, 1024));
  app.add_flag("-p,--print", options.print, "Also send each race's report to the printer (LPT1)");
  app.add_flag("-q,--quiet", options.quiet, "No progress");
  app.add_flag("--backtest", options.backtest,
               "Also score the picks against the races' results found in the past lines of all "
               "the cards given: DIR/backtest/ (races.csv, summary.csv, index.html)");
  app.add_flag("--open", open,
               "Open the page of the cards (of a single card: its page) in the default browser at "
               "the end");
  app.add_flag("--no-open", no_open, "Do not open the page, not even on the desktop");
  app.add_flag("--no-wait", options.no_wait,
               "On the desktop, close the window at the end even after a problem");
  app.set_version_flag("--version", "pacecard " + version);
  app.footer(
      "--race, --scratch and --delete name races and horses of one card: with any of them, give "
      "exactly one card. --scratch and --delete name a horse by its program number as printed, "
      "not its post (the reports stay by post); a horse without one by its post, unless that is "
      "another horse's program number. A program number the race does not have is refused with "
      "the race's list. " +
      std::string(platform::kPrinterSettingHelp) + platform::kDefaultPrinter + "." +
      platform::kDesktopHelp);

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::fputs(app.help().c_str(), stdout);
    return {std::nullopt, 0};
  } catch (const CLI::CallForVersion&) {
    std::printf("pacecard %s\n", version.c_str());
    return {std::nullopt, 0};
  } catch (const CLI::ParseError& error) {
    return {std::nullopt, UsageError(error.what())};
  }

  options.output_given = app.count("--output") > 0;
  if (open && no_open) return {std::nullopt, UsageError("--open and --no-open: give one of them")};
  if (open || no_open) options.open = open;
  for (int race : races) options.races.push_back(static_cast<int16_t>(race));
  for (const std::string& value : scratches) {
    if (auto error = cardrun::AddScratches(value, options.edits))
      return {std::nullopt, UsageError(*error)};
  }
  for (const std::string& value : deletions) {
    if (auto error = cardrun::AddDeletions(value, options.edits))
      return {std::nullopt, UsageError(*error)};
  }
  for (std::string_view format : cardrun::Split(format_list, ',')) {
    if (format != "prn" && format != "csv" && format != "json" && format != "html") {
      return {std::nullopt, UsageError("--format: unknown format '" + std::string(format) +
                                       "' (prn, csv, json or html)")};
    }
    options.formats.insert(std::string(format));
  }
  if ((!options.races.empty() || !options.edits.empty()) && options.cards.size() != 1) {
    return {std::nullopt,
            UsageError("--race, --scratch and --delete name races of one card: give exactly one")};
  }
  return {std::move(options), 0};
}

}  // namespace pacecard
