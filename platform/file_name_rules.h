// The names this system refuses for a file or a folder, and why. Windows refuses a name that
// holds one of < > : " / \ | ? * or a control character, one that ends with a dot or a blank (it
// would drop them and name another file), and the names of its devices, CON, PRN, AUX, NUL, COM1
// to COM9 and LPT1 to LPT9, with or without an extension ("CON.DRF", "nul .txt"), which open the
// device rather than a file. Linux refuses none but those it cannot make at all (a "/").
#ifndef PLATFORM_FILE_NAME_RULES_H_
#define PLATFORM_FILE_NAME_RULES_H_

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Why `name` (one part of a path, no folder) cannot name a file or a folder on this system
// (file_name_rules_posix.cpp, file_name_rules_windows.cpp); nullopt when it can.
std::optional<std::string> WhyNotAFileName(std::string_view name);

// Why the file at `path` cannot be named as its last part is, on this system; nullopt when it can
// (and on Linux always: a path the system takes names a file, or fails when it is opened).
std::optional<std::string> WhyNotAFilePath(std::string_view path);

// Windows' rules, on any system: "CON is the name of a device on Windows", "a name on Windows
// cannot hold the character ?", ...; nullopt when Windows takes the name.
std::optional<std::string> WhyNotAWindowsFileName(std::string_view name);

}  // namespace platform

#endif  // PLATFORM_FILE_NAME_RULES_H_
