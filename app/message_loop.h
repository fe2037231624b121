// SPDX-License-Identifier: GPL-3.0-or-later
// The program's event loops: the main one, and the modal one a dialog runs.
#pragma once

class QDialog;

namespace velquist {

enum class LoopMode { Main, Modal };

// Main mode is the application's own loop: it returns the exit code once the
// last of the program's windows has closed. Modal mode runs `dialog` (a
// message box or the About window) until it is dismissed and returns its
// result; meanwhile every other window of the program is blocked, keeping its
// look, as Qt blocks windows beneath an application-modal dialog. Modal loops
// nest.
int RunMessageLoop(LoopMode mode, QDialog* dialog = nullptr);

}  // namespace velquist
