// Base-name derivation (see base_name.h).
#include "platform/base_name.h"

#include "console/characters.h"
#include "console/fields.h"
#include "platform/file_names.h"
#include "platform/files.h"
#include "platform/run_settings.h"

namespace platform {
namespace {

// The characters taken: up to eight, ending before the first ".".
std::string_view TakenCharacters(std::string_view source_name) {
  std::string_view taken = console::FirstCharacters(source_name, kBaseNameWidth);
  return taken.substr(0, taken.find('.'));
}

}  // namespace

std::string DeriveBaseName(std::string_view source_name) {
  {
    RawFileWriter junk(kSourceNameFile);
    junk.Write(source_name);
    junk.Close();
  }
  std::string read;
  {
    RawFileReader junk(kSourceNameFile, ReadAtOnce());
    for (int byte = junk.Get(); byte != EOF; byte = junk.Get()) read += static_cast<char>(byte);
    junk.Close();
  }
  const std::string taken(TakenCharacters(read));
  {
    RawFileWriter fntemp(kBaseNameFile);
    for (char byte : taken) fntemp.Put(byte);
    fntemp.Close();
  }
  std::string record;
  TextFileReader fntemp(kBaseNameFile, ReadAtOnce());
  if (!fntemp.ReadLine(record)) record.clear();
  fntemp.Close();
  return console::FormatCharacters(record, kBaseNameWidth);
}

std::string BaseNameOf(std::string_view source_name) {
  return console::FormatCharacters(TakenCharacters(source_name), kBaseNameWidth);
}

}  // namespace platform
