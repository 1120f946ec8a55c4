// Base-name derivation: the characters of a file name before its first ".", at most eight,
// blank-padded to eight. The name passes through the scratch files "junk" (the whole source
// name, trailing blanks included) and "FNTEMP" (the characters taken), which stay in the current
// directory afterwards. Used by the Shell for the DRF file name and by PACE for report names.
#ifndef SHELL_BASE_NAME_H_
#define SHELL_BASE_NAME_H_

#include <string>
#include <string_view>

namespace shell {

// `source_name` is the full fixed-width field (25 or 12 characters). A scratch file that cannot
// be written or read back ends the run (RunFailure).
std::string DeriveBaseName(std::string_view source_name);

}  // namespace shell

#endif  // SHELL_BASE_NAME_H_
