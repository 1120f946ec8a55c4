/*
 * Runs single scanner steps on short strings and compares what each wrote, what it left unread and
 * the quote state it ended in. Most tests are tables of rows: a helper builds a lambda for the
 * step, and a checker runs it on a fresh scanner that starts outside quotes. Rows that need an
 * opening quote consumed first chain a discard before the step, as the scanner's state carries
 * over between steps. The expected strings fix the exact widths and the odd results at window
 * edges, so a changed row means changed card bytes. Held output and the end of the file have tests
 * of their own.
 */
#include "readcdf/field_steps.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "readcdf/byte_stream.h"

namespace readcdf {
namespace {

struct StepRun {
  bool completed;
  std::string written;
  std::string rest;  // the bytes the step left for the next one
  bool inside_quotes;
};

StepRun RunStep(const std::string& input, const std::function<bool(FieldSteps&)>& step) {
  StringSource source(input);
  StringOutput output;
  FieldSteps steps(source, output);
  StepRun run;
  run.completed = step(steps);
  // Read without a call to Flush, so it shows that the step sent its own bytes when it ended.
  run.written = output.bytes();
  // Drains the same source the step read from, so a step that takes one byte too many or too few
  // shows up here. The byte stays an int until it has been compared with EOF.
  for (int byte = source.Get(); byte != EOF; byte = source.Get()) run.rest += char(byte);
  run.inside_quotes = steps.inside_quotes();
  return run;
}

struct Case {
  const char* name;
  std::string input;
  std::function<bool(FieldSteps&)> step;
  std::string written;
  std::string rest;
  // Defaults to outside, so only the rows that end within a quoted field state it.
  bool inside_quotes = false;
};

void Check(const std::vector<Case>& cases) {
  // The checks are EXPECT, not ASSERT, so one failing row does not hide the later ones; the name
  // tells which row it was.
  for (const Case& c : cases) {
    StepRun run = RunStep(c.input, c.step);
    EXPECT_TRUE(run.completed) << c.name;
    EXPECT_EQ(run.written, c.written) << c.name;
    EXPECT_EQ(run.rest, c.rest) << c.name;
    EXPECT_EQ(run.inside_quotes, c.inside_quotes) << c.name;
  }
}

auto Number(int window, int lead, bool minus = false) {
  // Captures by value, because the lambda runs after this helper has returned.
  return [=](FieldSteps& s) { return s.Number(window, lead, minus); };
}

TEST(FieldSteps, NumberStepRightJustifiesAndConsumesTheComma) {
  // Each result is window + lead bytes wide: "22.40" with window 7 and lead 1 gets 7 - 5 + 1 = 3
  // blanks. A number that fills its window ends the step before the comma is read, so the comma
  // stays in the rest.
  Check({
      {"race distance", "1320,X", Number(6, 0), "  1320", "X"},
      {"race distance keeps its minus", "-1320,X", Number(6, 0), " -1320", "X"},
      {"purse", "25000,X", Number(9, 0), "    25000", "X"},
      {"line distance, minus rule", "-1320,X", Number(6, 1, true), "   1320", "X"},
      {"line distance", "1760,X", Number(6, 1, true), "   1760", "X"},
      {"speed rating", "85,X", Number(4, 0), "  85", "X"},
      {"2-furlong time", "22.40,X", Number(7, 1), "   22.40", "X"},
      {"comment number of line 2", "14,X", Number(5, 1), "    14", "X"},
      {"empty field", ",X", Number(6, 1), "       ", "X"},
      {"quotes not inspected", "\"7\",X", Number(6, 0), "   \"7\"", "X"},
      {"full window leaves the comma", "123456,X", Number(6, 0), "123456", ",X"},
      {"full window with lead", "1234567,X", Number(6, 1), " 123456", "7,X"},
  });
}

TEST(FieldSteps, CopyDiscardBlankAndSkipSteps) {
  // The longer skip rows have enough bytes for the 16-at-a-time path as well as the byte loop. In
  // the row with x,y,z,w,v the first 16 bytes hold three commas outside quotes and end inside
  // them; the fourth and fifth stand at bytes 20 and 25, so 26 bytes are consumed if they come in
  // one block. The limit of 20 is one run of 16 and 4 single bytes.
  Check({
      {"copy", " 1, 2", [](FieldSteps& s) { return s.Copy(2); }, " 1", ", 2"},
      {"copy ignores quotes", "\"1\"", [](FieldSteps& s) { return s.Copy(2); }, "\"1", "\""},
      {"discard, quotes not inspected", "\",X", [](FieldSteps& s) { return s.Discard(1, false); },
       "", ",X"},
      {"discard inspecting quotes", ",\"C\"", [](FieldSteps& s) { return s.Discard(2, true); }, "",
       "C\"", true},
      {"blank", "X",
       [](FieldSteps& s) {
         s.Blank();
         return true;
       },
       " ", "X"},
      {"skip counts commas outside quotes", "\"a,b\",c,d,e",
       [](FieldSteps& s) { return s.Skip(2, 0); }, "", "d,e"},
      {"skip has no limit of its own", std::string(2500, 'x') + ",\"Md Sp Wt\",rest",
       [](FieldSteps& s) { return s.Skip(2, 0); }, "", "rest"},
      {"skip with a limit ends there", "abcdefg,h,", [](FieldSteps& s) { return s.Skip(2, 5); }, "",
       "fg,h,"},
      {"skip through a long run of empty fields", std::string(20, ',') + "a,b",
       [](FieldSteps& s) { return s.Skip(21, 0); }, "", "b"},
      {"skip past quoted commas in a long record", "1,22,333,\"x,y,z,w,v\",4444,55555,666666,7",
       [](FieldSteps& s) { return s.Skip(5, 0); }, "", "55555,666666,7"},
      {"skip ending inside a quoted field", "1,22,\"a,b,c,d,e,f,g,h\",3",
       [](FieldSteps& s) { return s.Skip(3, 9); }, "", ",c,d,e,f,g,h\",3", true},
      {"skip that begins inside a long quoted field", "\"abc,def,ghi,jkl,mno,pqr\",1,2",
       [](FieldSteps& s) { return s.Discard(1, true) && s.Skip(2, 0); }, "", "2"},
      {"skip with a long limit", "abcdefghijklmnopqrstuvwxyz,1",
       [](FieldSteps& s) { return s.Skip(1, 20); }, "", "uvwxyz,1"},
      {"skip to the line end", "tail,\"x\r\n\"GP\"",
       [](FieldSteps& s) { return s.SkipToLineEnd(); }, "", "\"GP\""},
      {"skip to a line feed alone", "tail\n1", [](FieldSteps& s) { return s.SkipToLineEnd(); }, "",
       "1"},
  });
}

TEST(FieldSteps, HeldOutputReachesTheStreamAtFlush) {
  StringSource source(" 1,\"D\",");
  StringOutput output;
  FieldSteps steps(source, output);
  steps.HoldOutput();
  ASSERT_TRUE(steps.Copy(2));
  // Passes the comma after the copied number, so the letter step starts at its opening quote.
  ASSERT_TRUE(steps.Discard(1, false));
  ASSERT_TRUE(steps.Letter(3));
  // Two steps have written by now, yet nothing may arrive before the flush.
  EXPECT_EQ(output.bytes(), "");
  steps.Flush();
  EXPECT_EQ(output.bytes(), " 1 D ");
}

TEST(FieldSteps, LetterShortTextAndTextCopySteps) {
  auto letter = [](FieldSteps& s) { return s.Letter(3); };
  // The opening quote of a short text or a copied text has been discarded by the step before.
  auto short_text = [](FieldSteps& s) { return s.Discard(1, true) && s.ShortText(3); };
  auto text_copy = [](int width) {
    // The inner lambda copies width, which is gone once the outer one returns.
    return [=](FieldSteps& s) { return s.Discard(1, true) && s.TextCopy(width); };
  };
  // The rows that end inside quotes never read a closing quote. TextCopy(4) on 4UFM uses up its
  // width first and leaves the quote behind, while 3U reads the quote, ends there and pads to 4.
  // ShortText(3) on ABC fills its window of 4 with the text and the quote, so the comma stays.
  Check({
      {"letter", "\"D\",X", letter, " D ", "X"},
      {"letter on an empty field", ",X", letter, "   ", "X"},
      {"short text of one letter", "\"C\",X", short_text, "C  ", "X"},
      {"short text of two letters", "\"MS\",X", short_text, "MS ", "X"},
      {"short text of three letters", "\"ABC\",X", short_text, "ABC", ",X"},
      {"short text, quoted empty", "\"\",X", short_text, "   ", "X"},
      {"short text meets the comma first", "\",X\"", short_text, "   ", "X\"", true},
      {"age and sex code", "\"3U\",X", text_copy(4), "3U  ", ",X"},
      {"age and sex code of four", "\"4UFM\",X", text_copy(4), "4UFM", "\",X", true},
      {"horse name with a comma, cut to 10", "\"Some, Name, Inc\",X", text_copy(10), "Some, Name",
       ", Inc\",X", true},
  });
}

// The window matters only to the kText rule, so the code items leave it at 0.
auto Quoted(QuotedRule rule, int width, int window = 0) {
  return [=](FieldSteps& s) { return s.Quoted(rule, width, window); };
}

TEST(FieldSteps, QuotedCodeItems) {
  auto code4 = Quoted(QuotedRule::kRightJustifiedCode, 4);
  auto code3 = Quoted(QuotedRule::kRightJustifiedCode, 3);
  auto code2 = Quoted(QuotedRule::kLeadingBytes, 2);
  auto code1 = Quoted(QuotedRule::kLeadingBytes, 1);
  // A code as long as its width fills the window of width + 1 with its closing quote, and the
  // comma is left over. The leading-bytes rule reads one byte more and so consumes the comma, but
  // it writes a quote or comma that falls within the width. Where the comma follows the opening
  // quote, the state stays inside.
  Check({
      {"track code of three", "\"PEN\",X", code4, " PEN", "X"},
      {"track code of two", "\"GP\",X", code4, "  GP", "X"},
      {"track code, empty field", ",X", code4, "    ", "X"},
      {"track code, quoted empty", "\"\",X", code4, "    ", "X"},
      {"track code meets the comma first", "\",GP\",X", code4, "    ", "GP\",X", true},
      {"track code of four fills the window", "\"ABCD\",X", code4, "ABCD", ",X"},
      {"condition of two", "\"FT\",X", code2, "FT", "X"},
      {"condition of one keeps the quote", "\"F\",X", code2, "F\"", "X"},
      {"condition, quoted empty", "\"\",X", code2, "\",", "X"},
      {"condition, empty field", ",X", code2, "  ", "X"},
      {"condition meets the comma first", "\",X", code2, "  ", "X", true},
      {"surface", "\"D\",X", code1, "D", "X"},
      {"surface, quoted empty", "\"\",X", code1, "\"", "X"},
      {"surface, empty field", ",X", code1, " ", "X"},
      {"comment code of one", "\"3\",X", code3, "  3", "X"},
      {"comment code of two", "\"12\",X", code3, " 12", "X"},
      {"comment code, empty field", ",X", code3, "   ", "X"},
      {"comment code meets the comma first", "\",X", code3, "   ", "X", true},
  });
}

TEST(FieldSteps, QuotedTextItems) {
  auto remark = Quoted(QuotedRule::kText, 30, 30);
  // The window is wider than the width, so a text of 20 letters is read through to its comma and
  // then cut to 16.
  auto words = Quoted(QuotedRule::kText, 16, 27);
  // The remark's window of 30 counts the closing quote: 28 letters leave room to read the comma
  // too, 29 letters and the quote fill it exactly, and 30 letters leave even the quote unread,
  // with the state still inside.
  Check({
      {"remark", "\"Bid 2w\",X", remark, std::string(24, ' ') + "Bid 2w", "X"},
      {"remark with a comma inside", "\"A,B\",X", remark, std::string(28, ' ') + "A,", "X"},
      {"remark of 28", "\"" + std::string(28, 'r') + "\",X", remark, "  " + std::string(28, 'r'),
       "X"},
      {"remark of 29 leaves its comma", "\"" + std::string(29, 'r') + "\",X", remark,
       " " + std::string(29, 'r'), ",X"},
      {"remark of 30 leaves its quote", "\"" + std::string(30, 'r') + "\",X", remark,
       std::string(30, 'r'), "\",X", true},
      {"remark, empty field", ",X", remark, std::string(30, ' '), "X"},
      {"remark, quoted empty", "\"\",X", remark, std::string(30, ' '), "X"},
      {"comment words", "\"fMdSpWt\",X", words, std::string(9, ' ') + "fMdSpWt", "X"},
      {"comment words of 16", "\"ABCDEFGHIJKLMNOP\",X", words, "ABCDEFGHIJKLMNOP", "X"},
      {"comment words above 16", "\"ABCDEFGHIJKLMNOPQRST\",X", words, "ABCDEFGHIJKLMNOP", "X"},
      {"comment words above 16 with a comma", "\"ABCDEFGH,IJKLMNOPQ\",X", words, "ABCDEFGH,IJKLMNO",
       "X"},
      {"comment words, empty field", ",X", words, std::string(16, ' '), "X"},
  });
}

TEST(FieldSteps, EndOfFileStopsTheStepAndOnlyCopiesKeepTheirBytes) {
  // Leaves out the rest and the quote state, since these rows check only the result and the bytes
  // written.
  struct EofCase {
    const char* name;
    std::string input;
    std::function<bool(FieldSteps&)> step;
    std::string written;
  };
  for (const EofCase& c : {
           EofCase{"number", "132", Number(6, 0), ""},
           EofCase{"copy", " ", [](FieldSteps& s) { return s.Copy(2); }, " "},
           EofCase{"text copy", "\"MOT",
                   [](FieldSteps& s) { return s.Discard(1, true) && s.TextCopy(10); }, "MOT"},
           EofCase{"letter", "\"D", [](FieldSteps& s) { return s.Letter(3); }, ""},
           EofCase{"code", "\"PE", Quoted(QuotedRule::kRightJustifiedCode, 4), ""},
           EofCase{"code before its first byte", "", Quoted(QuotedRule::kLeadingBytes, 2), ""},
           EofCase{"text", "\"Bid", Quoted(QuotedRule::kText, 30, 30), ""},
           EofCase{"skip", "a,b", [](FieldSteps& s) { return s.Skip(3, 0); }, ""},
           EofCase{"line end", "tail", [](FieldSteps& s) { return s.SkipToLineEnd(); }, ""},
       }) {
    // The copy rows expect their bytes although the step fails; the others collect into the buffer
    // first and so write nothing. The skip row asks for a third comma where there is one.
    StepRun run = RunStep(c.input, c.step);
    EXPECT_FALSE(run.completed) << c.name;
    EXPECT_EQ(run.written, c.written) << c.name;
  }
}

}  // namespace
}  // namespace readcdf
