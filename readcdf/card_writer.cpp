// The card record writer (see card_writer.h).
#include "readcdf/card_writer.h"

#include <string>

#include "console/fields.h"
#include "readcdf/card_format.h"

namespace readcdf {

void WriteCardRecords(ByteSource& card_stream, console::LineSink& card_file, int npp) {
  const auto& lengths = RecordLengths(npp);
  std::string record;
  record.reserve(kCardRecordWidth);
  for (;;) {
    for (int length : lengths) {
      record.clear();
      for (int i = 0; i < length; ++i) {
        int byte = card_stream.Get();
        if (byte == EOF) return;
        record += static_cast<char>(byte);
      }
      card_file.WriteLine(console::FormatText(record, kCardRecordWidth));
    }
  }
}

}  // namespace readcdf
