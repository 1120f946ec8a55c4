// DOS file names on this system. Names are fixed-width fields: trailing blanks are not part of a
// name, and a name built from a blank-padded base name drops the blanks before its suffix
// ("ABCR7   " and ".PRN" name ABCR7.PRN). DOS names ignore case, so a file that must already
// exist and is not found under its exact name is opened under the one name in its directory that
// equals it ignoring case, when exactly one does.
#ifndef PLATFORM_DOS_NAME_H_
#define PLATFORM_DOS_NAME_H_

#include <string>
#include <string_view>

namespace platform {

std::string TrimTrailingBlanks(std::string_view field);

// The file name of a field built from a base name and a suffix: "ABC0501 .INP" -> ABC0501.INP.
std::string FileNameFromBase(std::string_view base_name, std::string_view suffix);

// The path to open for an existing file called `name`: `name` itself when it exists or no single
// case-insensitive match exists, else that match.
std::string ResolveExisting(const std::string& name);

}  // namespace platform

#endif  // PLATFORM_DOS_NAME_H_
