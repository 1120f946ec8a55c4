// The race file as the TRANS dialogue writes it (see race_file.h).
#include "trans/race_file.h"

#include "console/fields.h"
#include "platform/dos_name.h"
#include "platform/file_names.h"
#include "trans/race_file_format.h"

namespace trans {
namespace {

constexpr int kColumn = 20;

}  // namespace

void RaceFile::Open(console::Console& console, std::string_view base_name, int race_number,
                    const std::vector<std::string>& header_records) {
  // The previous race file is finished before the user is asked about the next one.
  Close();
  std::string name = ProposedRaceFileName(base_name, race_number);
  console.EmptyLine();
  // The proposed name is padded to 12 columns, and those blanks separate it from "OK".
  console.Prompt(kColumn, " Is File Name " + name + "OK for Output? (Y/N) Y");
  std::string answer = console.Read(1);
  console.EmptyLine();
  // Any answer but N or n keeps the proposed name.
  if (answer == "N" || answer == "n") {
    console.At(kColumn, " Enter A New Output File Name");
    console.At(kColumn, " For Race Number" + console::FormatInt(race_number, 2) + "; It Must be a");
    console.Prompt(kColumn, std::string(" New File Name (Suggest ") + platform::kRaceFileSuffix +
                                " Extension) = ");
    name = console.Read(kRaceFileNameWidth);
    console.EmptyLine();
  }
  // Removes the padding from a proposed name; a typed one gets no suffix added.
  file_ = std::make_unique<platform::TextFileWriter>(platform::TrimTrailingBlanks(name));
  // The header records go first because the reader takes records 1 and 2 as race length and class.
  for (const std::string& record : header_records) file_->WriteLine(record);
}

void RaceFile::Write(std::string_view record) {
  if (file_) file_->WriteLine(record);
}

void RaceFile::Close() {
  if (!file_) return;
  file_->Close();
  // Dropping the writer makes is_open() false, so later Write and Close calls do nothing.
  file_.reset();
}

}  // namespace trans
