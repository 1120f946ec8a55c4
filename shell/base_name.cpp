// Base-name derivation through "junk" and "FNTEMP" (see base_name.h).
#include "shell/base_name.h"

#include "console/fields.h"
#include "platform/files.h"
#include "shell/settings.h"

namespace shell {

// Each scratch file is closed before it is opened again, so the result is what came back from
// disk: "CPL0102.DRF" gives "CPL0102" and one blank.
std::string DeriveBaseName(std::string_view source_name) {
  {
    platform::RawFileWriter junk("junk");
    junk.Write(source_name);
    junk.Close();
  }
  std::string taken;
  {
    platform::RawFileReader junk("junk");
    for (int position = 1; position <= kBaseNameWidth; ++position) {
      int byte = junk.Get();
      if (byte == EOF || byte == '.') break;
      taken += static_cast<char>(byte);
    }
    junk.Close();
  }
  {
    platform::RawFileWriter fntemp("FNTEMP");
    for (char byte : taken) fntemp.Put(byte);
    fntemp.Close();
  }
  std::string record;
  platform::TextFileReader fntemp("FNTEMP");
  // A name starting with a dot leaves FNTEMP empty; the record is then empty and the result eight
  // blanks.
  if (!fntemp.ReadLine(record)) record.clear();
  fntemp.Close();
  return console::FormatText(record, kBaseNameWidth);
}

}  // namespace shell
