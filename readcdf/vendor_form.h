// A DRF file as a spreadsheet or an editor saves it, read as the vendor's file it came from. A
// card opened and saved again loses what the vendor's form says beyond the values: padding
// trimmed (race `1` for ` 1`), quotes dropped or added, numbers written another way (`15` for
// `15.00`, `920` for `0920`), an empty last field dropped (1434 fields), lines ended by CR LF,
// LF or CR alone, a UTF-8 byte order mark before the first record, a DOS end-of-file byte (0x1A)
// after the last. The scanner reads fields by their bytes, so such a record is written back in
// the vendor's form before anything reads it; every other record goes on unchanged.
//
// A record is the vendor's own when it has 1435 fields, its race number and post are two bytes
// (unquoted) and every field the card reads stands in the vendor's quoting (texts in quotes or
// empty, numbers bare): it is handed on byte for byte. A record is re-saved when it has 1435
// fields, or 1434 (the empty last one dropped), is not the vendor's own, holds no NUL and has
// every field whole as a saving writes it (bare, or quoted from its first byte to its last; the
// quotes inside doubled or paired, as the vendor-field reader reads them) and a number or nothing
// in every number field the card reads (a text there: its fields are shifted): it is written again
// field by field in the vendor's form (VendorFieldForm): texts quoted, empty fields empty, the
// numbers the card reads at the vendor's decimals and width, digit texts at their width, CR LF
// at its end. Any other record is damaged, not re-saved: it is handed on unchanged, and the
// damage is named as for any damaged card.
#ifndef READCDF_VENDOR_FORM_H_
#define READCDF_VENDOR_FORM_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "readcdf/byte_stream.h"

namespace readcdf {

// How the vendor writes a field the card reads.
struct FieldForm {
  enum class Kind {
    kAsWritten,  // nothing reads its bytes by position: its value, quoted only when it must be
    kText,       // in double quotes; nothing when empty
    kDigits,     // a text of digits: zeros before it to `width`, in double quotes
    kNumber,     // bare, `decimals` after the point, blanks before it to `width`
  };
  Kind kind = Kind::kAsWritten;
  int decimals = 0;
  int width = 0;
};

// The vendor's form of field `field` (1 to 1435).
FieldForm VendorFieldForm(int field);

// What InVendorForm makes of a record.
enum class RecordFormKind {
  kVendorOwn,  // handed on byte for byte
  kResaved,    // written again in the vendor's form
  kDamaged,    // not 1434 or 1435 fields: handed on byte for byte
};

// The record's bytes without its line end: what it is, and when re-saved, the record in the
// vendor's form (without a line end) in `vendor`.
RecordFormKind InVendorForm(std::string_view record, std::string& vendor);

// The bytes of a DRF file, each record as InVendorForm hands it on: a byte order mark at the
// start and an end-of-file byte at the end dropped, a CR alone after a record's last field
// taken as its line end (written CR LF). Holds one record at a time; a line longer than any
// record (kLongestRecord) is handed on unchanged as it comes. Its positions count the bytes it
// hands out, so every reader of the file that reads through it sees the same offsets.
class VendorFormSource : public ByteSource {
 public:
  static constexpr size_t kLongestRecord = 64 * 1024;

  explicit VendorFormSource(ByteSource& file) : file_(file) {}

  // True once a byte was handed out that is not the file's own: a record written again, a line
  // end, a byte order mark or an end-of-file byte dropped.
  bool changed() const { return changed_; }
  // Records re-saved so far.
  int resaved_records() const { return resaved_; }

 private:
  bool Refill() override;
  // Reads the next line into line_ (its end in line_end_); false at the end of the file.
  bool ReadLine();

  ByteSource& file_;
  bool started_ = false;
  bool changed_ = false;
  bool passing_long_line_ = false;  // handing on a line longer than any record, as it comes
  int resaved_ = 0;
  std::string line_;
  std::string line_end_;
  std::string out_;
};

}  // namespace readcdf

#endif  // READCDF_VENDOR_FORM_H_
