// The step kinds of the DRF field scanner. A DRF record is known only by the positions of its
// fields: each step reads the next bytes of the DRF file, one at a time, keeps what its card item
// needs, brings it to the item's fixed width and appends it to the card stream. The quote state
// (inside or outside a quoted field) is shared by all steps: a step that inspects double quotes
// flips it at each one it reads; the others leave it alone, even when they read one.
//
// "Stopping after a comma" means: the step ends as soon as it has read a comma (the comma is
// consumed, never written), or when it has read its window of bytes, leaving the rest of the field
// and its comma for the next step. c is the count of bytes read that are not the ending comma.
//
// End of the DRF file: a step that meets it returns false at once. The copy and text-copy steps
// have written every byte they read by then; every other step writes only when it ends, so it
// writes nothing. Every step that ends writes exactly its width.
#ifndef READCDF_FIELD_STEPS_H_
#define READCDF_FIELD_STEPS_H_

#include <cstddef>
#include <memory>
#include <string_view>

#include "console/small_bytes.h"
#include "readcdf/byte_stream.h"

namespace readcdf {

// How a quoted per-line item goes on after its opening quote.
enum class QuotedRule {
  // Window width + 1, stopping after a comma: width + 1 - c blanks, then the first c - 1 bytes
  // (the text without its closing quote, right-justified); width blanks when the comma comes first.
  kRightJustifiedCode,
  // Window width + 2, stopping after a comma: the first `width` bytes read, whatever they are
  // (a one-character text keeps its closing quote); width blanks when the comma comes first.
  kLeadingBytes,
  // A text with its own window, ending at a comma read outside quotes: quotes and commas inside
  // quotes are not counted; m counted bytes give width - m blanks and the first m bytes read, or
  // the first `width` bytes read when m is above width.
  kText,
};

class FieldSteps {
 public:
  FieldSteps(ByteSource& drf, ByteOutput& card_stream) : drf_(drf), out_(card_stream) {}

  // The bytes a step writes go to the card stream when the step ends. After HoldOutput they are
  // held until Flush instead (the horse loop sends them before each progress line and at its end).
  void HoldOutput() { holding_ = true; }
  void Flush();

  void SetOutsideQuotes() { inside_quotes_ = false; }
  bool inside_quotes() const { return inside_quotes_; }

  // Reads up to and including the next line feed: the end of the current record.
  bool SkipToLineEnd();
  // Passes bytes until the `commas`-th comma read outside quotes (consumed); double quotes flip
  // the quote state. With a limit above 0 it also ends after `limit` bytes. Writes nothing.
  bool Skip(int commas, int limit);
  // Reads `count` bytes and writes each unchanged as soon as it is read.
  bool Copy(int count) { return Ended(CopyStep(count)); }
  // Reads `count` bytes and writes nothing.
  bool Discard(int count, bool inspect_quotes);
  // Reads up to `window` bytes, stopping after a comma, quotes not inspected; writes
  // window - c + lead blanks, then the c bytes, `-` as a blank when minus_as_blank.
  bool Number(int window, int lead, bool minus_as_blank) {
    return Ended(NumberStep(window, lead, minus_as_blank));
  }
  // Window width + 1, stopping after a comma, quotes inspected: a blank, the second byte read and
  // blanks to `width`; width blanks when the comma comes first.
  bool Letter(int width) { return Ended(LetterStep(width)); }
  // Window width + 1, stopping after a comma, quotes inspected: the first c - 1 bytes read, then
  // blanks to `width` (left-justified, the closing quote dropped).
  bool ShortText(int width) { return Ended(ShortTextStep(width)); }
  // Up to `width` bytes; a double quote flips the quote state and ends the step unwritten, every
  // other byte is written as soon as it is read; then blanks to `width`.
  bool TextCopy(int width) { return Ended(TextCopyStep(width)); }
  // Writes one blank.
  void Blank();
  // A quoted per-line item: reads one byte; when it is not a double quote, writes `width` blanks
  // (the byte, normally the comma of an empty field, is dropped); else flips the quote state and
  // goes on by `rule`. `window` is the text window of QuotedRule::kText.
  bool Quoted(QuotedRule rule, int width, int window) {
    return Ended(QuotedStep(rule, width, window));
  }

 private:
  static constexpr int kLongestWindow = 30;

  bool CopyStep(int count);
  bool NumberStep(int window, int lead, bool minus_as_blank);
  bool LetterStep(int width);
  bool ShortTextStep(int width);
  bool TextCopyStep(int width);
  bool QuotedStep(QuotedRule rule, int width, int window);
  // Sends the held bytes unless they are held for Flush; returns `completed`.
  bool Ended(bool completed);
  // Room for `count` more held bytes; returns where they go.
  char* Hold(size_t count) {
    if (held_size_ + count > held_capacity_) GrowHeld(count);
    char* at = held_.get() + held_size_;
    held_size_ += count;
    return at;
  }
  void GrowHeld(size_t count);
  void Put(char byte) { *Hold(1) = byte; }
  void PutBytes(std::string_view bytes) {
    console::CopyBytes(Hold(bytes.size()), bytes.data(), bytes.size());
  }

  bool Next(int& byte);
  void Flip() { inside_quotes_ = !inside_quotes_; }
  // Reads up to `window` bytes into the buffer, stopping after a comma (kept out of the buffer);
  // double quotes flip the quote state when inspect_quotes. False at the end of the file.
  bool ReadToComma(int window, bool inspect_quotes);
  void PutBlanks(int count);
  bool RightJustifiedCode(int width);
  bool LeadingBytes(int width);
  bool Text(int width, int window);

  ByteSource& drf_;
  ByteOutput& out_;
  bool inside_quotes_ = false;
  char buffer_[kLongestWindow];
  int count_ = 0;                // bytes read by the step, the ending comma included
  bool comma_first_ = false;     // the step's first byte was the comma
  bool ended_by_comma_ = false;  // the last byte in the buffer is the ending comma
  // Bytes written, not yet sent to the card stream.
  std::unique_ptr<char[]> held_;
  size_t held_size_ = 0;
  size_t held_capacity_ = 0;
  bool holding_ = false;
};

}  // namespace readcdf

#endif  // READCDF_FIELD_STEPS_H_
