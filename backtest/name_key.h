// A horse's name as the backtest compares it: the same horse whatever case, punctuation or
// country suffix the vendor writes with it ("Sea Biscuit (IRE)", "SEABISCUIT", "sea-biscuit").
#ifndef BACKTEST_NAME_KEY_H_
#define BACKTEST_NAME_KEY_H_

#include <string>
#include <string_view>

namespace backtest {

// The name in capitals, a last part in parentheses of letters alone dropped, then its letters
// and digits alone (bytes beyond ASCII kept as they are). Empty for a name of none.
std::string NameKey(std::string_view name);

}  // namespace backtest

#endif  // BACKTEST_NAME_KEY_H_
