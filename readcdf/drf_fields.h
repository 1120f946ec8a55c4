// The vendor's fields that the card file does not carry (the program number, the morning line,
// the full name, the run style, the Quirin points, the power rating, the race's own texts and its
// breed), and any further fields a reader is asked for, read from the DRF file as comma-separated
// records. A record is a line: a line feed ends
// it wherever it stands, and a carriage return before it is dropped. Fields are separated by
// commas outside double quotes; a double quote turns quoting on or off and is not part of the
// field. The reader is fed the file's bytes in blocks of any size and gives the same records
// whatever the blocks.
#ifndef READCDF_DRF_FIELDS_H_
#define READCDF_DRF_FIELDS_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace readcdf {

// One record: where it stands, how many fields it has, and the fields kept, as written between
// their quotes (at most kKeptFieldBytes of each).
struct VendorRecord {
  int line = 0;        // from 1
  uint64_t start = 0;  // offset of its first byte in the file
  uint64_t end = 0;    // offset of its line feed, or the file's size for a last line without one
  int field_count = 0;
  std::string track, date, race_number, post, distance, surface, race_type, classification, purse;
  std::string breed;
  std::string program, morning_line, name, run_style, quirin, prime_power;
  std::vector<std::string> more;  // the further fields asked of the reader, in the order asked
};

class DrfFieldReader {
 public:
  static constexpr size_t kKeptFieldBytes = 256;

  DrfFieldReader();
  // Also keeps these fields (numbers from 1, each once, none of those kept above) in
  // VendorRecord::more.
  explicit DrfFieldReader(const std::vector<int>& more_fields);

  // Each record, as soon as it is complete, goes to `sink` instead of being kept: the reader then
  // holds one record at a time whatever the file. Set before the first byte is fed.
  using RecordSink = std::function<void(VendorRecord&& record)>;
  void SendRecordsTo(RecordSink sink) { sink_ = std::move(sink); }

  // The next bytes of the file.
  void Feed(std::string_view bytes);
  // The end of the file: a last record without a line end is complete.
  void Finish();

  const std::vector<VendorRecord>& records() const { return records_; }
  // The records, handed over: the reader holds none afterwards.
  std::vector<VendorRecord> TakeRecords() { return std::move(records_); }

 private:
  void EndField();
  void EndRecord(uint64_t end);
  void Keep(char c);
  std::string* Kept(int field);

  struct KeptFields;

  std::shared_ptr<const KeptFields> kept_fields_;
  std::vector<VendorRecord> records_;
  RecordSink sink_;
  int sent_ = 0;  // the records sent to the sink
  VendorRecord current_;
  bool in_record_ = false;
  bool quoted_ = false;
  bool pending_cr_ = false;      // a carriage return read, kept unless a line feed follows
  int field_ = 1;                // the field being read, from 1
  std::string* kept_ = nullptr;  // where its bytes go, when it is kept
  uint64_t offset_ = 0;          // of the next byte fed
};

}  // namespace readcdf

#endif  // READCDF_DRF_FIELDS_H_
