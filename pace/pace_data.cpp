// Reading the data file (see pace_data.h).
#include "pace/pace_data.h"

#include <memory>

#include "console/field_reader.h"
#include "platform/dos_name.h"
#include "platform/files.h"

namespace pace {
namespace {

constexpr int kValueWidth = 6;
constexpr int kValueDecimals = 3;

}  // namespace

float ParsePaceDataLine(std::string_view line) {
  float value = 0;
  console::FieldReader(line).Real(1, kValueWidth, kValueDecimals, value);
  return value;
}

platform::Result<PaceData> ReadPaceData(std::string_view name_field) {
  std::string name = platform::TrimTrailingBlanks(name_field);
  platform::Result<std::unique_ptr<platform::TextFileReader>> file =
      platform::TextFileReader::Open(name, platform::ReadAtOnce());
  if (!file.ok()) return std::move(file).failure();
  float values[kPaceDataLines];
  std::string line;
  for (float& value : values) {
    if (!(*file)->ReadLine(line)) return platform::Failure::TooShort(name);
    value = ParsePaceDataLine(line);
  }
  (*file)->Close();
  return PaceData{values[0], values[1], values[2], values[3]};
}

}  // namespace pace
