// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's single-line edit boxes with their input rules.
#pragma once

#include <QLineEdit>

class QFocusEvent;
class QInputMethodEvent;
class QKeyEvent;

namespace velquist {

enum class EditInputMode {
  ReadOnly,      // the user cannot change the text; still a tab stop
  IntegerText,   // typing takes only "0"-"9" and "-"
  DoubleNumber,  // typing takes only "0"-"9", "-" and "."; rewritten as a number on focus loss
};

// Typed printable characters, from the keyboard or committed by an input
// method, are tested one by one against the mode and dropped silently when
// refused; control characters (U+0000-U+001F, U+007F-U+009F: Delete,
// Backspace and the like) and the editing shortcuts always pass. A
// composition never changes the text before its commit: over a selection it
// is not drawn in the box, which keeps its text and selection until a commit
// is accepted. A ReadOnly box offers an input method no composition at all.
// Pasting and dropping are not filtered, and the text has no length limit.
//
// A DoubleNumber box rewrites its text when the focus really leaves it: the
// GBK text is read as a number and written back with thirteen significant
// digits, zero as the empty text. When that changes the text, the caret lands
// where the old selection (or the caret) began, nothing selected. A menu is
// not a change of focus: while a popup menu (the box's own context menu, or
// the menu bar's) or the menu bar's keyboard mode has the keyboard, the box
// keeps its text, and it is rewritten only if the focus then goes elsewhere.
class EditBox : public QLineEdit {
  Q_OBJECT

 public:
  explicit EditBox(EditInputMode mode, QWidget* parent = nullptr);

  EditInputMode mode() const { return mode_; }

  // Replaces the whole text as a program write does: neither filtered nor
  // rewritten, in any mode, with the caret at the start and nothing selected.
  void ReplaceText(const QString& text);

  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  bool Accepts(QChar c) const;
  QString Filtered(const QString& typed) const;
  void RewriteAsNumber();
  void FocusMoved(QWidget* old, QWidget* now);

  const EditInputMode mode_;
  // The focus went to a menu; where it goes next decides the rewriting.
  bool lent_to_menu_ = false;
};

}  // namespace velquist
