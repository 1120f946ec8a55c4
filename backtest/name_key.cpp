// Names as the backtest compares them (see name_key.h).
#include "backtest/name_key.h"

#include <algorithm>

namespace backtest {
namespace {

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// The name without a country suffix: "(IRE)" and the like at its end, blanks around it aside.
std::string_view WithoutSuffix(std::string_view name) {
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  if (name.empty() || name.back() != ')') return name;
  const size_t open = name.rfind('(');
  if (open == std::string_view::npos) return name;
  const std::string_view inside = name.substr(open + 1, name.size() - open - 2);
  if (inside.empty() || !std::all_of(inside.begin(), inside.end(), IsAsciiLetter)) return name;
  return name.substr(0, open);
}

}  // namespace

std::string NameKey(std::string_view name) {
  std::string key;
  for (char c : WithoutSuffix(name)) {
    if (IsAsciiLetter(c)) {
      key.push_back(static_cast<char>(c >= 'a' ? c - 'a' + 'A' : c));
    } else if (IsAsciiDigit(c) || static_cast<unsigned char>(c) >= 0x80) {
      key.push_back(c);
    }
  }
  return key;
}

}  // namespace backtest
