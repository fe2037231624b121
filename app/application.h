// SPDX-License-Identifier: GPL-3.0-or-later
// The frame of the whole run: start-up, the main loop, shutdown, and the way
// start-up gives up.
#pragma once

namespace velquist {

// The process's whole run; returns the exit code, 0 after every normal end.
// Every argument is ignored; Qt is given the program's name only. Where a
// QApplication already exists (a test), it is used instead of a new one.
int RunApplication(int argc, char** argv);

// What the program sets up before its first window, in this order: the skin's
// style made ready (still drawing the system look), the style's colours, Qt's
// own words in Chinese, and the interface font. Tests that open the windows
// call it too, so that they meet the windows as the program builds them.
void PreparePlatform();

// Opens the main window as start-up does, its creation handler included, and
// gives the program its icon; false when the window could not be created.
bool OpenMainWindow();

// Qt's own words (the edit boxes' context menu, the message boxes' button) in
// Simplified Chinese, whatever the user's locale, since the interface has no
// other language: Qt's catalogue qtbase_zh_CN from its translations folder.
// Without the catalogue Qt keeps its English words, and nothing is said.
void InstallQtChineseTranslation();

// The text of the box with which start-up gives up, captioned "错误".
inline constexpr char16_t kStartupFailureText[] = u"Velquist 无法启动：程序的窗口无法打开。";

// Shows the "错误" box and ends the process with exit code -1, without the
// exit clean-up routine. Only start-up calls it.
[[noreturn]] void FatalError();

}  // namespace velquist
