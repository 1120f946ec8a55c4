// Fuzz target fuzz_name_key: the input is a horse's name, any bytes. Whatever they are, its name
// key holds capitals, digits and bytes beyond ASCII alone, no more of them than the name has; the
// key of a key is itself; the name in small letters has the same key; and a country suffix
// written after the name ("(IRE)") leaves the key of the name before it as it was when that name
// ends in no suffix of its own.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "backtest/name_key.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string name(reinterpret_cast<const char*>(data), size);
  const std::string key = backtest::NameKey(name);
  Check(key.size() <= name.size());
  for (char c : key) {
    Check((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
          static_cast<unsigned char>(c) >= 0x80);
  }
  Check(backtest::NameKey(key) == key);
  std::string lower = name;
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  Check(backtest::NameKey(lower) == key);
  // A name of letters and blanks alone ends in no suffix: with one it keeps its key.
  if (name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz '-.") ==
      std::string::npos) {
    Check(backtest::NameKey(name + " (IRE)") == key);
    Check(backtest::NameKey(name + "(GB) ") == key);
  }
  return 0;
}
