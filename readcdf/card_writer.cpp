// The card record writer (see card_writer.h).
#include "readcdf/card_writer.h"

#include <algorithm>
#include <string>

#include "platform/files.h"
#include "readcdf/card_format.h"

namespace readcdf {

void WriteCardRecords(ByteSource& card_stream, console::LineSink& card_file, int npp) {
  const auto& lengths = RecordLengths(npp);
  std::string record;
  record.reserve(kCardRecordWidth);
  for (;;) {
    for (int length : lengths) {
      record.clear();
      const size_t wanted = length > 0 ? static_cast<size_t>(length) : 0;
      while (record.size() < wanted) {  // the piece, from as many blocks as it spans
        std::string_view block = card_stream.Available();
        if (block.empty()) return;
        size_t taken = std::min(block.size(), wanted - record.size());
        record.append(block.data(), taken);
        card_stream.Take(taken);
      }
      record.resize(kCardRecordWidth, ' ');
      card_file.WriteLine(record);
    }
  }
}

bool RecordHeadsSource::Refill() {
  stream_.Take(size_);
  offset_ += size_;
  std::string_view block = stream_.Available();
  size_ = block.size();
  if (block.empty()) return false;
  if (!heads_.empty()) {
    taken_.assign(block);
    TakeRecordHeads(taken_.data(), taken_.size(), offset_, npp_, heads_);
    block = taken_;
  }
  next_ = block.data();
  end_ = block.data() + block.size();
  return true;
}

std::vector<std::string> CardRecordsAsRead(std::vector<std::string> records) {
  std::vector<std::string> lines;
  lines.reserve(records.size());
  for (std::string& record : records) {
    if (record.find('\n') == std::string::npos) {
      lines.push_back(std::move(record));
      continue;
    }
    record += "\r\n";
    platform::TextLines reader(record);
    for (std::string_view line; reader.Next(line);) lines.emplace_back(line);
  }
  return lines;
}

}  // namespace readcdf
