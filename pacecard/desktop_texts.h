// pacecard's texts when started from the desktop (platform/desktop.h): the folder beside the
// first card that the cards' folders go into; the two lines shown when no card was given (the
// program double-clicked); the line before the window waits for a key, after a problem.
#ifndef PACECARD_DESKTOP_TEXTS_H_
#define PACECARD_DESKTOP_TEXTS_H_

namespace pacecard {

inline constexpr char kDesktopOutputFolder[] = "pacecard";
inline constexpr char kDesktopUsage[] =
    "pacecard: drop DRF files on pacecard.exe, or open a .DRF file.\n"
    "Each card's reports and pages go into the folder pacecard beside it.\n";
inline constexpr char kPressAKey[] = "Press a key to close this window.\n";

}  // namespace pacecard

#endif  // PACECARD_DESKTOP_TEXTS_H_
