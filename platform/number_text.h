// Floating-point numbers to text and back as std::to_chars and std::from_chars give them, for
// every C++ library: where the library has the floating-point overloads they are called, and
// where it lacks them (Emscripten's) the C library's printf and strtod serve, exactly: the same
// characters for every value, the same texts accepted and refused. The fallbacks are compiled on
// every system, so that their tests compare them with the library's own where it has them.
#ifndef PLATFORM_NUMBER_TEXT_H_
#define PLATFORM_NUMBER_TEXT_H_

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The shortest text that reads back as `value`, as std::to_chars(first, last, value) writes it:
// of the shortest digits the nearest to the value, fixed or scientific notation whichever is
// shorter (fixed on a tie); "inf", "-inf", "nan" for those.
std::string ShortestText(float value);

// `value` in fixed notation with `decimals` (0 or more) decimals, the exact binary value rounded to
// nearest, a tie to even, as std::to_chars(first, last, value, std::chars_format::fixed,
// decimals) writes it.
std::string FixedText(double value, int decimals);

// The number that the whole of `text` is, as std::from_chars reads it (general format: an
// optional minus sign, digits with an optional point and exponent, "inf", "infinity", "nan");
// nullopt for a text that is not a number in whole or that is out of the type's range.
std::optional<double> DoubleOfText(std::string_view text);
std::optional<float> FloatOfText(std::string_view text);

// The same by the C library alone, whatever the C++ library has.
namespace by_c_library {
std::string ShortestText(float value);
std::string FixedText(double value, int decimals);
std::optional<double> DoubleOfText(std::string_view text);
std::optional<float> FloatOfText(std::string_view text);
}  // namespace by_c_library

}  // namespace platform

#endif  // PLATFORM_NUMBER_TEXT_H_
