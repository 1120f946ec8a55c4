// Fixed-column fields: the one place where numbers and texts become columns and columns become
// numbers. Every screen line, file record and report line of both programs goes through these.
//
// Output: integers right-aligned with a minus sign when negative; reals in fixed-point form, the
// stored 32-bit value rounded half away from zero, no zero before the point below 1 (.50, -.50,
// .00), a minus sign only when the rounded value is not zero; a value that does not fit (or a real
// that is not finite) fills its columns with asterisks. Texts are cut or blank-padded on the right.
//
// Input: blanks are ignored anywhere in a field and an all-blank field is 0. An integer is an
// optional sign and digits, within -32768..32767 (every integer of the system is 16-bit). A real
// is an optional sign, digits with at most one point and an optional exponent (E, e, D or d); a
// real without a point takes the field's implied decimals (1725 with 3 is 1.725); a value too
// large for a 32-bit float is inf. Anything else is "not a number": std::nullopt.
#ifndef CONSOLE_FIELDS_H_
#define CONSOLE_FIELDS_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace console {

std::string FormatInt(long value, int width);
std::string FormatReal(float value, int width, int decimals);
std::string FormatText(std::string_view text, int width);

// The same fields appended to `out`, which saves building a string for each (a width of 0 or
// less appends nothing).
void AppendInt(std::string& out, long value, int width);
void AppendReal(std::string& out, float value, int width, int decimals);
void AppendText(std::string& out, std::string_view text, int width);

// The same fields written at `out`, which has room for `width` characters (none when the width is
// 0 or less); each returns the end of the field.
char* IntInto(char* out, long value, int width);
char* RealInto(char* out, float value, int width, int decimals);
char* TextInto(char* out, std::string_view text, int width);

std::optional<int16_t> ParseInt(std::string_view field);
std::optional<float> ParseReal(std::string_view field, int implied_decimals);

// The columns first_column .. first_column + width - 1 (1-based) of a record; columns past the
// end of the record read as blanks.
std::string Columns(std::string_view record, int first_column, int width);

}  // namespace console

#endif  // CONSOLE_FIELDS_H_
