// A card's bytes as the scan reads them, its vendor fields read beside: each block is read for its
// fields once the scan has taken all of it (so no horse begins before the block's end), and the
// records go to a card reading's matching as they come. Both programs read a card this way.
#ifndef READCDF_READ_BESIDE_H_
#define READCDF_READ_BESIDE_H_

#include <cstdint>

#include "readcdf/byte_stream.h"
#include "readcdf/card_reading.h"
#include "readcdf/drf_fields.h"

namespace readcdf {

class ReadBesideScan {
 public:
  ReadBesideScan(ByteSource& source, CardReading& reading);

  ByteSource& source() { return watched_; }  // what the scan reads
  uint64_t position() const { return watched_.position(); }
  // The end of the file: the last record handed on.
  void Finish() { fields_.Finish(); }

 private:
  CardReading& reading_;
  DrfFieldReader fields_;
  uint64_t taken_ = 0;
  WatchedSource watched_;
};

}  // namespace readcdf

#endif  // READCDF_READ_BESIDE_H_
