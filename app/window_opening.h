// SPDX-License-Identifier: GPL-3.0-or-later
// Opening the program's three windows: each definition's frame, size and
// place, one open window per definition, and the modal run of About.
#pragma once

#include <QPoint>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>

namespace velquist {

enum class WindowDefinition { MainWindow, FormulaWindow, AboutWindow };

// A modeless window lives beside the others; a modal one (a QDialog) blocks
// every other window of the program until it is closed.
enum class Opening { Modeless, Modal };

// What a definition fixes about the frame of its window.
struct WindowFrame {
  QString title;
  // Frame and caption included, for the frame the layout was drawn for.
  QSize outerSize;
  // Qt::Window or Qt::Dialog with the buttons the frame offers: a close box
  // always, a minimise box where the definition has one, never a maximise box.
  Qt::WindowFlags flags;
};

WindowFrame FrameOf(WindowDefinition window);

// The window of `definition` that is open, or nullptr.
QWidget* OpenedWindow(WindowDefinition definition);

// Makes the window of a definition, hidden, with its controls; for a modal
// opening it is a QDialog.
using WindowMaker = std::function<QWidget*()>;
// Runs while the new window is still hidden, before it is shown.
using CreationHandler = std::function<void(QWidget&)>;

// Opens the window of `definition` and returns true, or false when `make`
// gives none (then nothing is shown). The window's minimum size (or minimum
// size hint) is the client area its layout needs: a desktop's frame never
// cuts into it, however thick. An open window is restored or brought
// to the front instead, whatever `opening` says. A modal opening returns only
// once the window has been closed and destroyed.
bool OpenWindow(WindowDefinition definition, Opening opening, const WindowMaker& make,
                const CreationHandler& onCreated = {});

// Where a window of `outerSize` goes: centred on a screen of `screenSize`,
// each coordinate halved with truncation toward zero, so a window wider than
// the screen gets a negative left edge.
QPoint CentredPosition(QSize screenSize, QSize outerSize);

}  // namespace velquist
