// A card's vendor fields read beside its scan (see read_beside.h).
#include "readcdf/read_beside.h"

#include <string_view>
#include <utility>

namespace readcdf {

ReadBesideScan::ReadBesideScan(ByteSource& source, CardReading& reading)
    : reading_(reading),
      watched_(
          source,
          [this](std::string_view block) {
            taken_ += block.size();
            reading_.matcher().NoHorseBefore(taken_);
            fields_.Feed(block);
          },
          true) {
  fields_.SendRecordsTo(
      [this](VendorRecord&& record) { reading_.matcher().Record(std::move(record)); });
}

}  // namespace readcdf
