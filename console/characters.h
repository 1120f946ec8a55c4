// Characters of UTF-8 text in a field of bytes. A name typed or given as UTF-8 is cut at a whole
// character, never inside one; a byte that does not begin a well-formed UTF-8 sequence (a name in
// another encoding) counts as one character of its own, so such names are cut as bytes, as they
// always were.
#ifndef CONSOLE_CHARACTERS_H_
#define CONSOLE_CHARACTERS_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace console {

// The length in bytes of the character that begins at `at` (1 for a byte that begins no
// well-formed UTF-8 sequence); 0 at the end.
size_t CharacterSize(std::string_view text, size_t at);

// The first `count` characters of `text` (all of it when it has fewer).
std::string_view FirstCharacters(std::string_view text, size_t count);

// The longest beginning of `text` of at most `bytes` bytes that ends at a whole character.
std::string_view WholeCharacters(std::string_view text, size_t bytes);

// `count` characters: the first `count` of `text`, blank-padded when it has fewer.
std::string FormatCharacters(std::string_view text, size_t count);

}  // namespace console

#endif  // CONSOLE_CHARACTERS_H_
