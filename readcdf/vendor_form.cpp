// DRF records written back in the vendor's form (see vendor_form.h).
#include "readcdf/vendor_form.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "readcdf/drf_format.h"

namespace readcdf {
namespace {

using Kind = FieldForm::Kind;

constexpr FieldForm Text() { return {.kind = Kind::kText}; }
constexpr FieldForm Digits(int width) { return {.kind = Kind::kDigits, .width = width}; }
constexpr FieldForm Number(int decimals, int width = 0) {
  return {.kind = Kind::kNumber, .decimals = decimals, .width = width};
}

struct Run {
  int first;
  int fields;
  FieldForm form;
};

// The fields the scanner, the vendor-field reader and the backtest read, as the vendor writes them.
constexpr Run kForms[] = {
    {drf::kTrack, 1, Text()},
    {drf::kRaceDate, 1, Digits(8)},
    {drf::kRaceNumber, 1, Number(0, 2)},
    {drf::kPostPosition, 1, Number(0, 2)},
    {drf::kDistance, 1, Number(0)},
    {drf::kSurface, 1, Text()},
    {drf::kUnusedAfterSurface, 1, Text()},
    {drf::kRaceType, 1, Text()},
    {drf::kAgeSex, 1, Text()},
    {drf::kClassification, 1, Text()},
    {drf::kPurse, 1, Number(0)},
    {drf::kClaimingPrice, 1, Number(0)},
    {drf::kBreed, 1, Text()},
    {drf::kProgramNumber, 1, Text()},
    {drf::kMorningLine, 1, Number(2, 6)},
    {drf::kHorseName, 1, Text()},
    {drf::kRunStyle, 1, Text()},
    {drf::kQuirinPoints, 1, Number(0)},
    {drf::kDaysSinceLastRace, 1, Number(0)},
    {drf::kPrimePower, 1, Number(2)},
    {drf::kPastRaceDate, drf::kLinesPerRun, Digits(8)},
    {drf::kDaysBetweenRaces, drf::kLinesPerRun - 1, Number(0)},
    {drf::kPastTrack, drf::kLinesPerRun, Text()},
    {drf::kPastRaceNumber, drf::kLinesPerRun, Number(0)},
    {drf::kPastCondition, drf::kLinesPerRun, Text()},
    {drf::kPastDistance, drf::kLinesPerRun, Number(0)},
    {drf::kPastSurface, drf::kLinesPerRun, Text()},
    {drf::kTripComment, drf::kLinesPerRun, Text()},
    {drf::kFinisherNames, drf::kFinisherRuns* drf::kLinesPerRun, Text()},
    {drf::kPastClassification, drf::kLinesPerRun, Text()},
    {drf::kFinishPosition, drf::kLinesPerRun, Text()},
    {drf::kLengthsFirstCall, drf::kLinesPerRun, Number(2)},
    {drf::kLengthsSecondCall, drf::kLinesPerRun, Number(2)},
    {drf::kLengthsFinish, drf::kLinesPerRun, Number(2)},
    {drf::kSpeedRating, drf::kLinesPerRun, Number(0)},
    {drf::kTime2f, drf::kLinesPerRun, Number(2)},
    {drf::kTime4f, drf::kLinesPerRun, Number(2)},
    {drf::kTime6f, drf::kLinesPerRun, Number(2)},
    {drf::kTime8f, drf::kLinesPerRun, Number(2)},
    {drf::kTime10f, drf::kLinesPerRun, Number(2)},
    {drf::kFinalTime, drf::kLinesPerRun, Number(2)},
    {drf::kPostTime, 1, Digits(4)},
};

struct FormTable {
  std::array<FieldForm, drf::kFieldCount + 1> form{};
  std::vector<int> read;  // the fields whose form is not kAsWritten, in order
  FormTable() {
    for (const Run& run : kForms) {
      for (int k = 0; k < run.fields; ++k) form[static_cast<size_t>(run.first + k)] = run.form;
    }
    for (int field = 1; field <= drf::kFieldCount; ++field) {
      if (form[static_cast<size_t>(field)].kind != Kind::kAsWritten) read.push_back(field);
    }
  }
};

const FormTable& Forms() {
  static const FormTable table;
  return table;
}

// A field as it stands between its commas.
struct Span {
  size_t from = 0;
  size_t size = 0;
  bool quoted = false;  // it holds a double quote
};

// The record's fields: commas outside double quotes separate them, a double quote turns quoting
// on or off (as the vendor-field reader reads them).
void SplitFields(std::string_view record, std::vector<Span>& fields) {
  fields.clear();
  Span field;
  bool inside = false;
  for (size_t i = 0; i < record.size(); ++i) {
    const char c = record[i];
    if (c == '"') {
      inside = !inside;
      field.quoted = true;
    } else if (c == ',' && !inside) {
      field.size = i - field.from;
      fields.push_back(field);
      field = Span{.from = i + 1};
    }
  }
  field.size = record.size() - field.from;
  fields.push_back(field);
}

bool InQuotes(std::string_view raw) {
  return raw.size() >= 2 && raw.front() == '"' && raw.back() == '"';
}

// Whether a field the card reads stands in the vendor's quoting.
bool AsTheVendorQuotes(int field, std::string_view raw, bool quoted) {
  const FieldForm form = Forms().form[static_cast<size_t>(field)];
  if (field == drf::kRaceNumber || field == drf::kPostPosition) {
    return raw.size() == static_cast<size_t>(form.width) && !quoted;
  }
  switch (form.kind) {
    case Kind::kText:
    case Kind::kDigits:
      return raw.empty() || InQuotes(raw);
    case Kind::kNumber:
      return !quoted;
    case Kind::kAsWritten:
      return true;
  }
  return true;
}

std::string Unquoted(std::string_view raw) {
  std::string value;
  value.reserve(raw.size());
  for (char c : raw) {
    if (c != '"') value += c;
  }
  return value;
}

std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool AllDigits(std::string_view text) {
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Blanks, a minus sign, digits and a point: what a number field of the vendor holds.
bool IsNumberOrEmpty(std::string_view value) {
  const std::string_view text = Trimmed(value);
  std::string_view digits = !text.empty() && text.front() == '-' ? text.substr(1) : text;
  const size_t point = digits.find('.');
  return AllDigits(digits.substr(0, point)) &&
         (point == std::string_view::npos || AllDigits(digits.substr(point + 1)));
}

void PutQuoted(std::string_view value, std::string& out) {
  out += '"';
  out += value;
  out += '"';
}

// A number at the vendor's decimals and width; as written (trimmed) when it is not a number or
// holds more decimals than the vendor's that are not zeros.
void PutNumber(std::string_view value, const FieldForm& form, std::string& out) {
  const std::string_view text = Trimmed(value);
  std::string_view rest = text;
  const bool minus = !rest.empty() && rest.front() == '-';
  if (minus) rest.remove_prefix(1);
  const size_t point = rest.find('.');
  std::string_view whole = rest.substr(0, point);
  std::string_view fraction = point == std::string_view::npos ? "" : rest.substr(point + 1);
  const bool number = (!whole.empty() || !fraction.empty()) && AllDigits(whole) &&
                      AllDigits(fraction) && text.find_first_of(",\"") == std::string_view::npos;
  if (number && fraction.size() > static_cast<size_t>(form.decimals) &&
      fraction.find_first_not_of('0', static_cast<size_t>(form.decimals)) !=
          std::string_view::npos) {
    out += text;  // finer than the vendor writes it: not the vendor's number
    return;
  }
  if (!number) {
    if (text.find(',') != std::string_view::npos) {
      PutQuoted(text, out);
    } else {
      out += text;
    }
    return;
  }
  while (whole.size() > 1 && whole.front() == '0') whole.remove_prefix(1);
  std::string written = minus ? "-" : "";
  written += whole.empty() ? "0" : whole;
  if (form.decimals > 0) {
    written += '.';
    const size_t kept = std::min(fraction.size(), static_cast<size_t>(form.decimals));
    written += fraction.substr(0, kept);
    written.append(static_cast<size_t>(form.decimals) - kept, '0');
  }
  if (written.size() < static_cast<size_t>(form.width)) {
    out.append(static_cast<size_t>(form.width) - written.size(), ' ');
  }
  out += written;
}

void PutField(int field, std::string_view raw, std::string& out) {
  const FieldForm form =
      field <= drf::kFieldCount ? Forms().form[static_cast<size_t>(field)] : FieldForm();
  const std::string value = Unquoted(raw);
  if (form.kind == Kind::kAsWritten) {
    if (!value.empty()) out += raw;  // an empty field is nothing between its commas
    return;
  }
  switch (form.kind) {
    case Kind::kText:
      if (!value.empty()) PutQuoted(value, out);
      return;
    case Kind::kDigits:
      if (value.empty()) return;
      if (AllDigits(value) && value.size() < static_cast<size_t>(form.width)) {
        PutQuoted(std::string(static_cast<size_t>(form.width) - value.size(), '0') + value, out);
      } else {
        PutQuoted(value, out);
      }
      return;
    case Kind::kNumber:
      PutNumber(value, form, out);
      return;
    case Kind::kAsWritten:
      return;
  }
}

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
constexpr char kEndOfFile = '\x1A';

}  // namespace

FieldForm VendorFieldForm(int field) {
  if (field < 1 || field > drf::kFieldCount) return {};
  return Forms().form[static_cast<size_t>(field)];
}

RecordFormKind InVendorForm(std::string_view record, std::string& vendor) {
  thread_local std::vector<Span> fields;
  SplitFields(record, fields);
  const size_t count = fields.size();
  if (count != static_cast<size_t>(drf::kFieldCount) &&
      count != static_cast<size_t>(drf::kFieldCount) - 1) {
    return RecordFormKind::kDamaged;
  }
  bool own = true;
  for (int field : Forms().read) {
    if (static_cast<size_t>(field) > count) break;
    const Span& span = fields[static_cast<size_t>(field) - 1];
    if (!AsTheVendorQuotes(field, record.substr(span.from, span.size), span.quoted)) {
      own = false;
      break;
    }
  }
  if (own) {
    // A record of 1434 fields in the vendor's quoting was cut, not saved again: a saving that
    // drops the empty last field changes the quoting or the padding too.
    return count == static_cast<size_t>(drf::kFieldCount) ? RecordFormKind::kVendorOwn
                                                          : RecordFormKind::kDamaged;
  }
  // A spreadsheet or an editor writes every field whole: bare, or in quotes from its first byte to
  // its last, and no NUL. Anything else is damage, not a saving.
  if (record.find('\0') != std::string_view::npos) return RecordFormKind::kDamaged;
  for (const Span& span : fields) {
    if (span.quoted && !InQuotes(record.substr(span.from, span.size))) {
      return RecordFormKind::kDamaged;
    }
  }
  // Nor does it put a text where the vendor has a number: such a record has its fields shifted.
  for (int field : Forms().read) {
    if (static_cast<size_t>(field) > count) break;
    const Span& span = fields[static_cast<size_t>(field) - 1];
    if (Forms().form[static_cast<size_t>(field)].kind == Kind::kNumber &&
        !IsNumberOrEmpty(Unquoted(record.substr(span.from, span.size)))) {
      return RecordFormKind::kDamaged;
    }
  }
  vendor.clear();
  vendor.reserve(record.size() + 256);
  for (size_t k = 0; k < count; ++k) {
    if (k > 0) vendor += ',';
    PutField(static_cast<int>(k) + 1, record.substr(fields[k].from, fields[k].size), vendor);
  }
  if (count < static_cast<size_t>(drf::kFieldCount)) vendor += ',';  // the empty last field
  return RecordFormKind::kResaved;
}

bool VendorFormSource::ReadLine() {
  line_.clear();
  line_end_.clear();
  bool inside = false;
  size_t commas = 0;  // outside quotes, for a CR alone
  for (;;) {
    std::string_view block = file_.Available();
    if (block.empty()) break;
    size_t i = 0;
    for (; i < block.size(); ++i) {
      const char c = block[i];
      if (c == '\n') {
        line_.append(block.data(), i);
        if (!line_.empty() && line_.back() == '\r') {
          line_.pop_back();
          line_end_ = "\r\n";
        } else {
          line_end_ = "\n";
        }
        file_.Take(i + 1);
        return true;
      }
      if (c == '"') {
        inside = !inside;
      } else if (c == ',' && !inside) {
        ++commas;
      } else if (c == '\r' && commas + 2 >= static_cast<size_t>(drf::kFieldCount) &&
                 i + 1 < block.size() && block[i + 1] != '\n') {
        // A CR alone after a record's last field ends it.
        line_.append(block.data(), i);
        line_end_ = "\r";
        file_.Take(i + 1);
        return true;
      }
      if (line_.size() + i + 1 > kLongestRecord) {
        line_.append(block.data(), i + 1);
        file_.Take(i + 1);
        return true;  // no line end: a line longer than any record
      }
    }
    line_.append(block.data(), i);
    file_.Take(i);
    // A CR at the end of the block: a CR alone when the next block does not begin with LF.
    if (!line_.empty() && line_.back() == '\r' &&
        commas + 2 >= static_cast<size_t>(drf::kFieldCount)) {
      std::string_view next = file_.Available();
      if (next.empty() || next.front() != '\n') {
        line_.pop_back();
        line_end_ = "\r";
        return true;
      }
    }
  }
  // The end of the file: an end-of-file byte after the last record is no part of it.
  if (!line_.empty() && line_.back() == kEndOfFile) {
    line_.pop_back();
    changed_ = true;
  }
  return !line_.empty();
}

bool VendorFormSource::Refill() {
  if (passing_long_line_) {
    std::string_view block = file_.Available();
    if (block.empty()) return false;
    const void* line_feed = std::memchr(block.data(), '\n', block.size());
    const size_t size =
        line_feed == nullptr
            ? block.size()
            : static_cast<size_t>(static_cast<const char*>(line_feed) - block.data()) + 1;
    passing_long_line_ = line_feed == nullptr;
    next_ = block.data();
    end_ = block.data() + size;
    file_.Take(size);
    return true;
  }
  for (;;) {
    const bool first = !started_;
    started_ = true;
    if (!ReadLine()) return false;
    if (first && line_.compare(0, 3, kByteOrderMark) == 0) {
      line_.erase(0, 3);
      changed_ = true;
    }
    if (line_end_.empty() && line_.size() > kLongestRecord) {
      passing_long_line_ = true;
      out_.swap(line_);
    } else {
      std::string vendor;
      if (InVendorForm(line_, vendor) == RecordFormKind::kResaved) {
        out_ = std::move(vendor);
        if (!line_end_.empty()) out_ += "\r\n";
        changed_ = true;
        ++resaved_;
      } else {
        out_.swap(line_);
        if (line_end_ == "\r") {
          out_ += "\r\n";
          changed_ = true;
        } else {
          out_ += line_end_;
        }
      }
    }
    if (out_.empty()) continue;  // a byte order mark alone
    next_ = out_.data();
    end_ = out_.data() + out_.size();
    return true;
  }
}

}  // namespace readcdf
