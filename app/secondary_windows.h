// SPDX-License-Identifier: GPL-3.0-or-later
// The two secondary windows: the list of formulas and the About window. Each
// holds one label, `标签1`, and nothing that takes the focus.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QString>
#include <QWidget>

class QKeyEvent;

namespace velquist {

// Both texts as the definitions hold them, lines ended by "\r\n".
extern const QString kFormulaText;
extern const QString kAboutText;

// A "\r\n"-lined text as Qt draws it.
QString DisplayLines(const QString& text);

class FormulaWindow : public QWidget {
  Q_OBJECT

 public:
  explicit FormulaWindow(QWidget* parent = nullptr);

 protected:
  // Esc closes the window: nothing in it claims the key.
  void keyPressEvent(QKeyEvent* event) override;
};

// The About window's label: an 8-pixel gradient frame, grey at both edges and
// white in the middle, with mitred corners; inside it red text on yellow,
// each line centred, from the top. A label, so that a screen reader reads
// its text as it reads the formula window's.
class AboutLabel : public QLabel {
  Q_OBJECT

 public:
  static constexpr int kFrameWidth = 8;
  static constexpr QRgb kFrameEdge = 0xFF808080;
  static constexpr QRgb kTextColour = 0xFFFF0000;
  static constexpr QRgb kBackground = 0xFFFFFF00;

  explicit AboutLabel(const QString& text, QWidget* parent = nullptr);

  // The colour of ring `ring` (0 the outermost) of a frame `width` wide.
  static QRgb FrameColour(int ring, int width);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// A dialog, run modal like the message boxes; Esc closes it.
class AboutWindow : public QDialog {
  Q_OBJECT

 public:
  explicit AboutWindow(QWidget* parent = nullptr);
};

}  // namespace velquist
