// What differs when a program is started from the desktop (desktop_posix.cpp,
// desktop_windows.cpp): a card dropped on pacecard.exe or opened from Explorer, or the program
// double-clicked, runs in a console window of its own that closes when the program ends.
//
// StartedFromDesktop: on Windows, the console holds this process alone (Explorer, a shortcut,
// "start" or a scheduled task made it for the program) and standard input and output are that
// console (their console modes can be read); a program run from cmd.exe, PowerShell or a script
// shares its console, and one whose input or output is a pipe or a file has none. On Linux a
// program is never taken to be started so.
//
// OpenInBrowser: a page shown by the user's default program for it: ShellExecuteW on Windows,
// xdg-open on Linux (which is waited for: its failure is the page's).
//
// WaitForKey: on Windows, waits until a key is pressed in the console; on Linux it returns at
// once.
#ifndef PLATFORM_DESKTOP_H_
#define PLATFORM_DESKTOP_H_

#include <string>

#include "platform/result.h"

namespace platform {

bool StartedFromDesktop();

// What pacecard's help adds of the desktop: on Windows a paragraph after its footer's last
// sentence; on Linux nothing.
extern const char kDesktopHelp[];

Status OpenInBrowser(const std::string& page);

void WaitForKey();

}  // namespace platform

#endif  // PLATFORM_DESKTOP_H_
