// Base-name derivation: the characters of a file name before its first ".", at most eight,
// blank-padded to eight; a character of a UTF-8 name is taken whole (console/characters.h), so a
// name of ASCII letters has eight bytes, one with accents more. The dialogue passes the name
// through the scratch files "junk" (the whole source name, trailing blanks included) and "FNTEMP"
// (the characters taken), which stay in the current directory afterwards; BaseNameOf gives the same
// eight characters without them. Used by the Shell for the DRF file name and by PACE for report
// names.
#ifndef PLATFORM_BASE_NAME_H_
#define PLATFORM_BASE_NAME_H_

#include <string>
#include <string_view>

namespace platform {

// `source_name` is the full fixed-width field (25 or 12 characters). A scratch file that cannot
// be written or read back ends the run (RunFailure).
std::string DeriveBaseName(std::string_view source_name);

// The same base name, computed in memory: no file is touched.
std::string BaseNameOf(std::string_view source_name);

}  // namespace platform

#endif  // PLATFORM_BASE_NAME_H_
