// The card record writer: the second pass of READCDF. It cuts the card stream into the card file:
// each horse data block into four pieces of the NPP's record lengths (card_format.h), each piece
// written as one record of the card file, blank-filled to 176 characters. A record the stream
// ends inside is dropped, so a horse cut off by the end of the DRF file keeps only its complete
// records. Every horse of the stream is written; there is no limit on their number.
#ifndef READCDF_CARD_WRITER_H_
#define READCDF_CARD_WRITER_H_

#include <string>
#include <vector>

#include "console/line_device.h"
#include "readcdf/byte_stream.h"
#include "readcdf/card_problems.h"

namespace readcdf {

// Reads the card stream from its current position to its end.
void WriteCardRecords(ByteSource& card_stream, console::LineSink& card_file, int npp);

// A card stream's bytes, from its start, with the heads its records decide written over the
// scan's (TakeRecordHeads): a block that holds none of their bytes is handed on as it comes.
class RecordHeadsSource : public ByteSource {
 public:
  RecordHeadsSource(ByteSource& stream, int npp, const std::vector<RecordHead>& heads)
      : stream_(stream), npp_(npp), heads_(heads) {}

 private:
  bool Refill() override;

  ByteSource& stream_;
  int npp_;
  const std::vector<RecordHead>& heads_;
  uint64_t offset_ = 0;  // of the block handed out, in the stream
  size_t size_ = 0;      // the block's
  std::string taken_;    // a block with heads written over it
};

// The card's records as TRANS reads them back from the card file, which holds each record with
// CR LF: reading splits a record at every line feed it holds (a damaged DRF record can put one
// there), dropping a CR before it, so such a record comes back as two or more; any other comes
// back as it is, and is moved on.
std::vector<std::string> CardRecordsAsRead(std::vector<std::string> records);

}  // namespace readcdf

#endif  // READCDF_CARD_WRITER_H_
