// Base-name derivation (see base_name.h).
#include "platform/base_name.h"

#include "console/fields.h"
#include "platform/file_names.h"
#include "platform/files.h"
#include "platform/run_settings.h"

namespace platform {
namespace {

// The characters taken: up to eight, ending before the first ".".
std::string_view TakenCharacters(std::string_view source_name) {
  std::string_view taken = source_name.substr(0, kBaseNameWidth);
  return taken.substr(0, taken.find('.'));
}

}  // namespace

std::string DeriveBaseName(std::string_view source_name) {
  {
    RawFileWriter junk(kSourceNameFile);
    junk.Write(source_name);
    junk.Close();
  }
  std::string taken;
  {
    RawFileReader junk(kSourceNameFile, ReadAtOnce());
    for (int position = 1; position <= kBaseNameWidth; ++position) {
      int byte = junk.Get();
      if (byte == EOF || byte == '.') break;
      taken += static_cast<char>(byte);
    }
    junk.Close();
  }
  {
    RawFileWriter fntemp(kBaseNameFile);
    for (char byte : taken) fntemp.Put(byte);
    fntemp.Close();
  }
  std::string record;
  TextFileReader fntemp(kBaseNameFile, ReadAtOnce());
  if (!fntemp.ReadLine(record)) record.clear();
  fntemp.Close();
  return console::FormatText(record, kBaseNameWidth);
}

std::string BaseNameOf(std::string_view source_name) {
  return console::FormatText(TakenCharacters(source_name), kBaseNameWidth);
}

}  // namespace platform
