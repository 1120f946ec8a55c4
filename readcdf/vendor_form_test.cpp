// Tests of re-saved DRF records written back in the vendor's form: each way a spreadsheet or an
// editor saves a record, applied to a record in the vendor's own form, gives that record again;
// the file's line ends, byte order mark and end-of-file byte; records that are damaged, not
// re-saved, handed on as they stand.
#include "readcdf/vendor_form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "readcdf/drf_format.h"
#include "readcdf/drf_record.h"

namespace readcdf {
namespace {

// A record as the vendor writes it: the fields the card reads in the vendor's form over filler.
DrfRecord VendorsRecord() {
  DrfRecord r = DrfRecord::WithFiller();
  // The past lines other than the first are empty, as for a horse of one start.
  for (int field = 1; field <= drf::kFieldCount; ++field) {
    if (VendorFieldForm(field).kind != FieldForm::Kind::kAsWritten) r.Set(field, "");
  }
  r.Text(drf::kTrack, "SAX");
  r.Text(drf::kRaceDate, "20251228");
  r.Set(drf::kRaceNumber, " 1");
  r.Set(drf::kPostPosition, " 2");
  r.Set(drf::kEntry, "");
  r.Set(drf::kDistance, "1320");
  r.Text(drf::kSurface, "D");
  r.Set(drf::kUnusedAfterSurface, "");
  r.Text(drf::kRaceType, "C");
  r.Text(drf::kAgeSex, "3U");
  r.Text(drf::kClassification, "Clm 16000");
  r.Set(drf::kPurse, "25000");
  r.Set(drf::kClaimingPrice, "");
  r.Text(drf::kProgramNumber, "2");
  r.Set(drf::kMorningLine, "  7.50");
  r.Text(drf::kHorseName, "MOTOWN DIVA");
  r.Set(drf::kPrimePower, "101.20");
  r.Set(drf::kDaysSinceLastRace, "30");
  r.Text(drf::kPastRaceDate, "20251128");
  r.Text(drf::kPastTrack, "SAX");
  r.Set(drf::kPastRaceNumber, "5");
  r.Text(drf::kPastCondition, "FT");
  r.Set(drf::kPastDistance, "-1100");
  r.Text(drf::kPastSurface, "D");
  r.Text(drf::kTripComment, "4w1/4;bid, outfinished");
  r.Text(drf::kPastClassification, "Clm16000");
  r.Text(drf::kFinishPosition, "3");
  r.Set(drf::kLengthsFirstCall, "2.50");
  r.Set(drf::kLengthsSecondCall, "0.00");
  r.Set(drf::kLengthsFinish, "15.00");
  r.Set(drf::kSpeedRating, "77");
  r.Set(drf::kTime2f, "21.37");
  r.Set(drf::kTime4f, "44.50");
  r.Set(drf::kFinalTime, "70.00");
  r.Text(drf::kPostTime, "0920");
  r.Set(drf::kFieldCount, "");
  return r;
}

using Fields = std::vector<std::string>;

// The fields of a record as they stand, quotes and all.
Fields RawFields(const std::string& record) {
  Fields fields(1);
  bool inside = false;
  for (char c : record) {
    if (c == '"') inside = !inside;
    if (c == ',' && !inside) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

std::string WithoutQuotes(std::string field) {
  std::erase(field, '"');
  return field;
}

// Where a record written again differs from the vendor's: a field the card reads not byte for
// byte the vendor's, another not of the same value; empty when none does.
std::string FirstDifference(const std::string& written, const std::string& vendors) {
  const Fields a = RawFields(written), b = RawFields(vendors);
  if (a.size() != b.size()) return std::to_string(a.size()) + " fields";
  for (size_t k = 0; k < a.size(); ++k) {
    const int field = static_cast<int>(k) + 1;
    const bool read = VendorFieldForm(field).kind != FieldForm::Kind::kAsWritten;
    if (read ? a[k] != b[k] : WithoutQuotes(a[k]) != WithoutQuotes(b[k])) {
      return "field " + std::to_string(field) + ": " + a[k] + " / " + b[k];
    }
  }
  return "";
}

// The field as a spreadsheet writes it: a number read as one and written without padding or
// trailing zeros, a text that looks like a number written bare, other texts in quotes only when
// they hold a comma.
std::string AsSpreadsheetWrites(const std::string& field) {
  std::string value;
  for (char c : field) {
    if (c != '"') value += c;
  }
  const size_t first = value.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  const std::string trimmed = value.substr(first);
  const bool number = trimmed.find_first_not_of("-0123456789.") == std::string::npos;
  if (!number) return value.find(',') == std::string::npos ? value : "\"" + value + "\"";
  std::string shown = trimmed;
  if (shown.find('.') != std::string::npos) {
    while (shown.back() == '0') shown.pop_back();
    if (shown.back() == '.') shown.pop_back();
  }
  while (shown.size() > 1 && shown[0] == '0' && shown[1] != '.') shown.erase(0, 1);
  return shown;
}

struct ResavedCase {
  const char* what;
  std::function<void(Fields&)> change;
};

TEST(VendorForm, EveryWayOfResavingGivesTheVendorsRecord) {
  const DrfRecord vendor = VendorsRecord();
  const std::string line = vendor.Line("");
  const ResavedCase cases[] = {
      {"race and post trimmed", [](Fields& f) { f[2] = "1", f[3] = "2"; }},
      {"race alone trimmed", [](Fields& f) { f[2] = "1"; }},
      {"every field trimmed",
       [](Fields& f) {
         for (std::string& field : f) {
           if (field.size() > 1 && field[0] == ' ') field.erase(0, field.find_first_not_of(' '));
         }
       }},
      {"every quote dropped where no comma is inside",
       [](Fields& f) {
         for (std::string& field : f) {
           if (field.find(',') == std::string::npos) std::erase(field, '"');
         }
       }},
      {"every field quoted",
       [](Fields& f) {
         for (std::string& field : f) {
           if (field.empty() || field[0] != '"') field = "\"" + field + "\"";
         }
       }},
      {"numbers written another way",
       [](Fields& f) {
         f[drf::kMorningLine - 1] = "7.5";
         f[drf::kLengthsFinish - 1] = "15";
         f[drf::kLengthsSecondCall - 1] = "0";
         f[drf::kFinalTime - 1] = "70";
         f[drf::kPrimePower - 1] = "101.2";
         f[drf::kPostTime - 1] = "920";
         f[drf::kTime4f - 1] = "44.5";
       }},
      {"the empty last field dropped, as a spreadsheet saves the whole record",
       [](Fields& f) {
         for (std::string& field : f) field = AsSpreadsheetWrites(field);
         f.pop_back();
       }},
  };
  for (const ResavedCase& resaved : cases) {
    Fields fields = vendor.fields();
    resaved.change(fields);
    std::string written;
    ASSERT_EQ(InVendorForm(DrfRecord::JoinFields(fields, ""), written), RecordFormKind::kResaved)
        << resaved.what;
    EXPECT_EQ(FirstDifference(written, line), "") << resaved.what;
  }
  std::string unused;
  EXPECT_EQ(InVendorForm(line, unused), RecordFormKind::kVendorOwn);
}

TEST(VendorForm, WritesEachKindOfFieldAsTheVendorDoes) {
  struct Case {
    int field;
    const char* as_saved;
    const char* vendors;
  };
  const Case cases[] = {
      {drf::kRaceNumber, "12", "12"},            // two digits need no blank
      {drf::kPostPosition, "\"3\"", " 3"},       // a quoted number is a number
      {drf::kMorningLine, "30", " 30.00"},       // six bytes, two decimals
      {drf::kMorningLine, "100.5", "100.50"},    // wider than six stays whole
      {drf::kFinalTime, "70.1", "70.10"},        // never read as 0.70 s
      {drf::kFinalTime, "070.10", "70.10"},      // zeros before it dropped
      {drf::kFinalTime, "21.375", "21.375"},     // finer than the vendor's: as written
      {drf::kPastDistance, "-1100.0", "-1100"},  // no decimals
      {drf::kLengthsFinish, ".5", "0.50"},       // a point first
      {drf::kLengthsFinish, "", ""},             // empty stays empty
      {drf::kPastCondition, "\"\"", ""},         // an empty text is an empty field
      {drf::kPastCondition, "FT", "\"FT\""},     // a text quoted
      {drf::kPostTime, "920", "\"0920\""},       // a digit text at its width
      {drf::kRaceDate, "20251228", "\"20251228\""},
      {drf::kPastRaceNumber, "\"5\"", "5"},
  };
  for (const Case& c : cases) {
    Fields fields = VendorsRecord().fields();
    fields[drf::kHorseName - 1] = "MOTOWN DIVA";  // its quotes dropped: re-saved
    fields[static_cast<size_t>(c.field) - 1] = c.as_saved;
    std::string written;
    ASSERT_EQ(InVendorForm(DrfRecord::JoinFields(fields, ""), written), RecordFormKind::kResaved);
    Fields expected = VendorsRecord().fields();
    expected[static_cast<size_t>(c.field) - 1] = c.vendors;
    EXPECT_EQ(FirstDifference(written, DrfRecord::JoinFields(expected, "")), "")
        << c.field << " " << c.as_saved;
  }
}

TEST(VendorForm, DamagedRecordsAreNotResaved) {
  Fields fields = VendorsRecord().fields();
  std::string written;
  Fields cut = fields;
  cut.pop_back();  // 1434 fields in the vendor's quoting: cut, not re-saved
  EXPECT_EQ(InVendorForm(DrfRecord::JoinFields(cut, ""), written), RecordFormKind::kDamaged);
  Fields shorter = fields;
  shorter.resize(1433);
  shorter[2] = "1";
  EXPECT_EQ(InVendorForm(DrfRecord::JoinFields(shorter, ""), written), RecordFormKind::kDamaged);
  Fields shifted = fields;  // a text where a number stands: fields shifted, not re-saved
  shifted[2] = "1";
  shifted[drf::kPastDistance - 1] = "\"FT\"";
  EXPECT_EQ(InVendorForm(DrfRecord::JoinFields(shifted, ""), written), RecordFormKind::kDamaged);
  Fields garbled = fields;  // a quote inside a field: no saving writes it
  garbled[2] = "1";
  garbled[drf::kTrack - 1] = "x\"SAX\"";
  EXPECT_EQ(InVendorForm(DrfRecord::JoinFields(garbled, ""), written), RecordFormKind::kDamaged);
  Fields longer = fields;
  longer.push_back("");
  longer[2] = "1";
  EXPECT_EQ(InVendorForm(DrfRecord::JoinFields(longer, ""), written), RecordFormKind::kDamaged);
}

// Hands out its bytes `block` at a time.
class BlockSource : public ByteSource {
 public:
  BlockSource(std::string bytes, size_t block) : bytes_(std::move(bytes)), block_(block) {}

 private:
  bool Refill() override {
    if (at_ >= bytes_.size()) return false;
    next_ = bytes_.data() + at_;
    at_ = std::min(bytes_.size(), at_ + block_);
    end_ = bytes_.data() + at_;
    return true;
  }
  std::string bytes_;
  size_t block_;
  size_t at_ = 0;
};

std::string ReadAll(const std::string& bytes, size_t block, bool* changed = nullptr) {
  BlockSource file(bytes, block);
  VendorFormSource source(file);
  std::string read;
  for (int c; (c = source.Get()) != EOF;) read += static_cast<char>(c);
  if (changed != nullptr) *changed = source.changed();
  return read;
}

TEST(VendorFormSource, LineEndsByteOrderMarkAndEndOfFileByte) {
  const std::string one = VendorsRecord().Line("");
  DrfRecord other = VendorsRecord();
  other.Set(drf::kPostPosition, " 3");
  const std::string two = other.Line("");
  const std::string vendors = one + "\r\n" + two + "\r\n";
  struct Case {
    const char* what;
    std::string bytes;
    std::string read;
  };
  const Case cases[] = {
      {"the vendor's file", vendors, vendors},
      {"LF alone", one + "\n" + two + "\n", one + "\n" + two + "\n"},
      {"CR alone", one + "\r" + two + "\r", vendors},
      {"a byte order mark and an end-of-file byte", "\xEF\xBB\xBF" + vendors + "\x1A", vendors},
      {"an end-of-file byte after a last line without a line end", one + "\r\n" + two + "\x1A",
       one + "\r\n" + two},
      {"a CR inside a short line is no line end", "a\rb\r\n", "a\rb\r\n"},
  };
  for (const Case& c : cases) {
    for (size_t block : {size_t{1}, size_t{7}, size_t{1 << 16}}) {
      bool changed = false;
      EXPECT_TRUE(ReadAll(c.bytes, block, &changed) == c.read) << c.what << ", blocks of " << block;
      EXPECT_EQ(changed, c.bytes != c.read) << c.what;
    }
  }
}

TEST(VendorFormSource, ALineLongerThanAnyRecordGoesOnAsItComes) {
  const std::string long_line(VendorFormSource::kLongestRecord * 3, 'x');
  const std::string bytes = long_line + "\n" + VendorsRecord().Line();
  EXPECT_TRUE(ReadAll(bytes, 4096) == bytes);
}

}  // namespace
}  // namespace readcdf
