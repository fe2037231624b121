// SPDX-License-Identifier: GPL-3.0-or-later
// The edit boxes' input rules, driven through key presses, input-method
// commits, the clipboard and focus changes as a user would cause them.
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <memory>

#include "app/edit_box.h"

using velquist::EditBox;
using velquist::EditInputMode;

// Registers EditInputMode with Qt's meta-type system, so QTest::addColumn and QFETCH can carry it
// as a data column.
Q_DECLARE_METATYPE(velquist::EditInputMode)

namespace {

// Sends each character (a surrogate pair as one) as a key press and release
// carrying that text, the way a keyboard layout delivers it.
void Type(QWidget* target, const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    QString unit(text[i]);
    // A high surrogate takes the next unit with it, so an emoji arrives as one event holding both
    // halves. A lone high surrogate at the very end is sent by itself.
    if (text[i].isHighSurrogate() && i + 1 < text.size()) unit += text[++i];
    // The key is chosen from the first unit only. The text carries the whole character either way.
    const char16_t code = unit[0].unicode();
    Qt::Key key = Qt::Key_unknown;
    // A backspace character becomes Key_Backspace, so a row typing "123\b" deletes the 3 rather
    // than sending a control character as text.
    if (code == u'\b') {
      key = Qt::Key_Backspace;
    } else if (code > u' ' && code < 0x7F) {
      // Qt's key codes for printable ASCII equal the upper-case character codes. For example, 'a'
      // (0x61) becomes 'A' (0x41), which is Qt::Key_A.
      key = static_cast<Qt::Key>(QChar(code).toUpper().unicode());
    } else if (code == u' ') {
      key = Qt::Key_Space;
    }
    // Characters outside ASCII, such as Chinese, full-width digits and surrogate pairs, keep
    // Key_unknown and are judged by their text alone. Press and release both carry the text, as a
    // keyboard layout sends them.
    QTest::sendKeyEvent(QTest::Press, target, key, unit, Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, target, key, unit, Qt::NoModifier);
  }
}

// Sends a bare input-method commit straight to the target, with no preedit shown first. This is
// the shape of an input method handing over finished text.
void Commit(QWidget* target, const QString& text) {
  QInputMethodEvent event;
  event.setCommitString(text);
  QApplication::sendEvent(target, &event);
}

// What a box holds and how it may go back: compared whole between boxes.
struct State {
  // Selection, caret and undo/redo availability are compared with the text. Two boxes that show
  // the same text can still differ in where typing would go or in what undo would restore.
  QString text;
  QString selected;
  int selectionStart;
  int caret;
  bool undo;
  bool redo;
  // The defaulted equality compares every member in declaration order. It is what the QCOMPARE
  // calls on States below use.
  friend bool operator==(const State&, const State&) = default;
};

// selectionStart() is -1 when nothing is selected, so a selection made and then dropped shows up
// in the comparison.
State StateOf(const EditBox* box) {
  return {box->text(),           box->selectedText(),    box->selectionStart(),
          box->cursorPosition(), box->isUndoAvailable(), box->isRedoAvailable()};
}

// QCOMPARE prints mismatched States through this overload. Argument-dependent lookup finds it
// because State lives in the same namespace. QTest::toString hands back a heap string that QTest
// frees after printing.
char* toString(const State& s) {
  return QTest::toString(
      QStringLiteral("\"%1\" selected \"%2\" from %3, caret %4, undo %5, redo %6")
          .arg(s.text, s.selected)
          .arg(s.selectionStart)
          .arg(s.caret)
          .arg(s.undo)
          .arg(s.redo));
}

// Goes through the system clipboard and Ctrl+V, so the box's own paste handling runs, unlike
// ReplaceText. It overwrites whatever the clipboard held.
void Paste(QWidget* target, const QString& text) {
  QApplication::clipboard()->setText(text);
  QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
}

// A window with one box of each mode and a button to click away to.
struct Form {
  // The boxes and the button are children of `window`, so destroying the Form deletes them with
  // it. Each widget sits 24 pixels below the one before it, so none overlap.
  Form() {
    number = new EditBox(EditInputMode::DoubleNumber, &window);
    integer = new EditBox(EditInputMode::IntegerText, &window);
    result = new EditBox(EditInputMode::ReadOnly, &window);
    button = new QPushButton(QStringLiteral("计算"), &window);
    number->setGeometry(8, 8, 104, 20);
    integer->setGeometry(8, 32, 104, 20);
    result->setGeometry(8, 56, 104, 20);
    button->setGeometry(8, 80, 64, 24);
    window.resize(200, 120);
  }
  // Any mode that is neither DoubleNumber nor IntegerText falls through to the result box, which
  // also holds every ReadOnly row.
  EditBox* Box(EditInputMode mode) const {
    switch (mode) {
      case EditInputMode::DoubleNumber: return number;
      case EditInputMode::IntegerText: return integer;
      case EditInputMode::ReadOnly: break;
    }
    return result;
  }

  // Owns the four widgets below; the pointers are only borrowed.
  QWidget window;
  EditBox* number;
  EditBox* integer;
  EditBox* result;
  QPushButton* button;
};

}  // namespace

// Each test function, and each row of a data-driven one, gets a fresh Form from init(). State left
// in a box by one row never reaches the next.
class EditBoxTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    form_ = std::make_unique<Form>();
    form_->window.show();
    // Focus and focus-loss behaviour need an active window, so every test waits for activation
    // before it starts.
    QVERIFY(QTest::qWaitForWindowActive(&form_->window));
  }
  void cleanup() {
    // Drops the extra window that some tests raise with ActivateOtherWindow, as well as the form,
    // so no window outlives its test.
    other_.reset();
    form_.reset();
  }

  void typing_data() {
    QTest::addColumn<EditInputMode>("mode");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    const auto number = EditInputMode::DoubleNumber;
    const auto integer = EditInputMode::IntegerText;
    // clang-format off
    QTest::newRow("number drops a, e and +") << number << QStringLiteral("1a2e3+4") << QStringLiteral("1234");
    // The number box filters characters one at a time and not their order. A malformed string like
    // this one is left for the rewriting on leaving, tested in numberRewrittenOnLeaving.
    QTest::newRow("number keeps any order of - and .") << number << QStringLiteral("--1..2-") << QStringLiteral("--1..2-");
    QTest::newRow("number drops space") << number << QStringLiteral(" 7") << QStringLiteral("7");
    QTest::newRow("number drops chinese") << number << QStringLiteral("1中2") << QStringLiteral("12");
    // The full-width digit is refused even though it is a digit in Unicode. Only the ASCII 2
    // stays.
    QTest::newRow("number drops full-width digit") << number << QStringLiteral("１2") << QStringLiteral("2");
    QTest::newRow("number drops emoji") << number << QStringLiteral("😀5") << QStringLiteral("5");
    // Type turns "\b" into a Backspace key, which passes the filter and deletes the last
    // character.
    QTest::newRow("backspace passes") << number << QStringLiteral("123\b") << QStringLiteral("12");
    QTest::newRow("integer drops .") << integer << QStringLiteral("1.5") << QStringLiteral("15");
    QTest::newRow("integer keeps -") << integer << QStringLiteral("-3-") << QStringLiteral("-3-");
    QTest::newRow("integer drops a, e and +") << integer << QStringLiteral("a2e+") << QStringLiteral("2");
    // The read-only result box takes no typing at all and stays empty.
    QTest::newRow("result box takes nothing") << EditInputMode::ReadOnly << QStringLiteral("12") << QString();
    // clang-format on
  }
  void typing() {
    QFETCH(EditInputMode, mode);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    EditBox* box = form_->Box(mode);
    // Focus is given first, as a user would click in. Type sends its events straight to the box
    // regardless.
    box->setFocus();
    Type(box, typed);
    QCOMPARE(box->text(), shown);
  }

  // A real keyboard gives editing keys a control character as their text:
  // X11 sends U+007F with Delete, Shift+Delete and the keypad's Delete.
  void editingKeyWithControlText_data() {
    QTest::addColumn<EditInputMode>("mode");
    QTest::addColumn<int>("caret");  // -1: the whole text selected
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("clipboard");
    const auto number = EditInputMode::DoubleNumber;
    const auto integer = EditInputMode::IntegerText;
    // The Delete rows carry DEL as their text. The box must act on the key, neither inserting nor
    // refusing the control character.
    const QString del(QChar(0x7F));
    const int none = Qt::NoModifier;
    // The clipboard is loaded with this word before each row. Rows that expect it back prove that
    // no cut happened.
    const QString untouched = QStringLiteral("clipboard");
    // clang-format off
    QTest::newRow("Delete, number box") << number << 2 << int(Qt::Key_Delete) << none << del
                                        << QStringLiteral("1245") << untouched;
    // Delete takes the character after the caret. At 2 in "12345" it removes the 3 (the row above,
    // giving "1245"); at 0 it removes the 1, giving "2345".
    QTest::newRow("Delete, decimal-places box") << integer << 0 << int(Qt::Key_Delete) << none << del
                                                << QStringLiteral("2345") << untouched;
    QTest::newRow("Delete over a selection") << number << -1 << int(Qt::Key_Delete) << none << del
                                             << QString() << untouched;
    QTest::newRow("keypad Delete") << number << 0 << int(Qt::Key_Delete) << int(Qt::KeypadModifier)
                                   << del << QStringLiteral("2345") << untouched;
    // Shift+Delete over the whole selection cuts it: the box empties and the clipboard now holds
    // "12345".
    QTest::newRow("Shift+Delete cuts") << number << -1 << int(Qt::Key_Delete) << int(Qt::ShiftModifier)
                                       << del << QString() << QStringLiteral("12345");
    // With the caret at the end, Backspace removes the 5 of the integer box's "12345".
    QTest::newRow("Backspace") << integer << 5 << int(Qt::Key_Backspace) << none << QStringLiteral("\b")
                               << QStringLiteral("1234") << untouched;
    // A C1 control arriving with no known key inserts nothing, so the text stays "12345".
    QTest::newRow("a C1 control inserts nothing") << number << 5 << int(Qt::Key_unknown) << none
                                                  << QString(QChar(0x85)) << QStringLiteral("12345")
                                                  << untouched;
    // clang-format on
  }
  void editingKeyWithControlText() {
    QFETCH(EditInputMode, mode);
    QFETCH(int, caret);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QFETCH(QString, clipboard);
    QApplication::clipboard()->setText(QStringLiteral("clipboard"));
    EditBox* box = form_->Box(mode);
    // ReplaceText writes the starting text directly, bypassing the input filter being tested.
    box->ReplaceText(QStringLiteral("12345"));
    box->setFocus();
    if (caret < 0) {
      box->selectAll();
    } else {
      box->setCursorPosition(caret);
    }
    const auto mods = static_cast<Qt::KeyboardModifiers>(modifiers);
    // The key and its text go out exactly as fetched, with the row's modifiers, so the box sees
    // the same pair a real keyboard would send.
    QTest::sendKeyEvent(QTest::Press, box, static_cast<Qt::Key>(key), text, mods);
    QTest::sendKeyEvent(QTest::Release, box, static_cast<Qt::Key>(key), text, mods);
    QCOMPARE(box->text(), shown);
    QCOMPARE(QApplication::clipboard()->text(), clipboard);
  }

  // A commit is taken as if its characters were typed one by one.
  void inputMethodCommit_data() {
    QTest::addColumn<EditInputMode>("mode");
    QTest::addColumn<QString>("committed");
    QTest::addColumn<QString>("shown");
    const auto number = EditInputMode::DoubleNumber;
    // clang-format off
    QTest::newRow("chinese into number") << number << QStringLiteral("中文") << QString();
    QTest::newRow("chinese into integer") << EditInputMode::IntegerText << QStringLiteral("二") << QString();
    QTest::newRow("digits pass") << number << QStringLiteral("12") << QStringLiteral("12");
    // Each character of a commit is filtered as if typed. Here "中" is dropped and "1", "." and "2"
    // are kept, giving "1.2".
    QTest::newRow("mixed keeps the allowed") << number << QStringLiteral("1中.2") << QStringLiteral("1.2");
    QTest::newRow("full-width digits refused") << number << QStringLiteral("３") << QString();
    // A read-only QLineEdit would insert a commit on its own.
    QTest::newRow("result box takes no commit") << EditInputMode::ReadOnly << QStringLiteral("12中") << QString();
    // clang-format on
  }
  void inputMethodCommit() {
    QFETCH(EditInputMode, mode);
    QFETCH(QString, committed);
    QFETCH(QString, shown);
    EditBox* box = form_->Box(mode);
    box->setFocus();
    Commit(box, committed);
    QCOMPARE(box->text(), shown);
  }

  // Input-method sequences as an input method sends them: a composition
  // shown and updated, then committed, cancelled, or cut short by the focus
  // moving on. A box never loses text to a composition: while one is shown
  // the text and the selection stay, and its end does to the box exactly
  // what typing or the same move of the focus does to a twin box that saw no
  // composition: text, selection, caret and undo history alike.
  void compositionNeverTakesText_data() {
    QTest::addColumn<EditInputMode>("mode");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<QStringList>("preedits");
    QTest::addColumn<QString>("end");  // "commit X", "cancel" or "focus"
    // The preedits grow one letter at a time, as a pinyin input method updates its composition
    // while the user types.
    const QStringList pinyin{QStringLiteral("s"), QStringLiteral("sh"), QStringLiteral("shu")};
    for (auto [modeName, mode] : {std::pair{"number", EditInputMode::DoubleNumber},
                                  std::pair{"integer", EditInputMode::IntegerText}}) {
      for (bool selected : {true, false}) {
        const char* over = selected ? "over a selection" : "at the caret";
        // clang-format off
        QTest::addRow("%s, %s: 属 refused", modeName, over) << mode << selected << pinyin << QStringLiteral("commit 属");
        QTest::addRow("%s, %s: cancelled", modeName, over) << mode << selected << pinyin << QStringLiteral("cancel");
        QTest::addRow("%s, %s: focus moves on", modeName, over) << mode << selected << pinyin << QStringLiteral("focus");
        QTest::addRow("%s, %s: letters committed raw", modeName, over) << mode << selected << pinyin << QStringLiteral("commit shu");
        // Rows with an empty preedit list commit without showing any composition first.
        QTest::addRow("%s, %s: full-width digit", modeName, over) << mode << selected << QStringList{} << QStringLiteral("commit １");
        QTest::addRow("%s, %s: 。", modeName, over) << mode << selected << QStringList{} << QStringLiteral("commit 。");
        // The composition shows "7" and then commits it. The twin simply types "7".
        QTest::addRow("%s, %s: digit", modeName, over) << mode << selected << QStringList{QStringLiteral("7")} << QStringLiteral("commit 7");
        QTest::addRow("%s, %s: -", modeName, over) << mode << selected << QStringList{} << QStringLiteral("commit -");
        QTest::addRow("%s, %s: .", modeName, over) << mode << selected << QStringList{} << QStringLiteral("commit .");
        QTest::addRow("%s, %s: mixed", modeName, over) << mode << selected << pinyin << QStringLiteral("commit 1中.2");
        // clang-format on
      }
    }
  }

  void compositionNeverTakesText() {
    QFETCH(EditInputMode, mode);
    QFETCH(bool, selected);
    QFETCH(QStringList, preedits);
    QFETCH(QString, end);
    // A window of its own is built here because the test needs two boxes of the same mode, which
    // the shared Form does not have.
    QWidget window;
    auto* box = new EditBox(mode, &window);
    auto* twin = new EditBox(mode, &window);
    auto* away = new QPushButton(QStringLiteral("计算"), &window);
    box->setGeometry(8, 8, 104, 20);
    twin->setGeometry(8, 32, 104, 20);
    away->setGeometry(8, 56, 64, 24);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Each box in turn: typed into, maybe selected, then its ending; the box
    // with the composition first, its twin after it, as a user would.
    auto start = [selected](EditBox* b) {
      b->setFocus();
      Type(b, QStringLiteral("45"));
      if (selected) b->selectAll();
    };
    // The part after the first space is the committed text: "commit 属" gives "属" and "commit shu"
    // gives "shu". For "cancel" and "focus" it is empty and unused.
    const QString committed = end.section(u' ', 1);
    // The composed box receives the commit event, while its twin has the same text typed. A focus
    // ending moves both boxes' focus to the button. A cancel reaches only the composed box; the
    // twin does nothing. The state is taken, then undo runs and the state is taken again, so the
    // undo histories are compared as well.
    auto finish = [&](EditBox* b, bool composed) {
      if (end == QStringLiteral("focus")) {
        away->setFocus();
      } else if (end.startsWith(QStringLiteral("commit"))) {
        if (composed) {
          Commit(b, committed);
        } else {
          Type(b, committed);
        }
      } else if (composed) {
        // A default QInputMethodEvent carries neither preedit nor commit. It ends the composition
        // without adding text.
        QInputMethodEvent cancel;
        QApplication::sendEvent(b, &cancel);
      }
      State after = StateOf(b);
      b->undo();
      return std::pair{after, StateOf(b)};
    };

    start(box);
    const State before = StateOf(box);
    for (const QString& preedit : preedits) {
      // The cursor attribute puts the input method's caret at the end of the preedit, as an input
      // method usually sends it.
      const QList<QInputMethodEvent::Attribute> caret{
          {QInputMethodEvent::Cursor, static_cast<int>(preedit.size()), 1}};
      QInputMethodEvent composing(preedit, caret);
      QApplication::sendEvent(box, &composing);
      // While a composition is shown, the box's text, selection, caret and undo state must all
      // stay exactly as they were before it began.
      QCOMPARE(StateOf(box), before);
    }
    // The box is finished before the twin starts. start(twin) takes the focus, and taking it
    // earlier would already end the box's composition as a focus move.
    const auto [composedEnd, composedUndone] = finish(box, true);
    start(twin);
    const auto [typedEnd, typedUndone] = finish(twin, false);
    QCOMPARE(composedEnd, typedEnd);
    QCOMPARE(composedUndone, typedUndone);
  }

  // A result box's text cannot change, so an input method gets no
  // composition from it and nothing is drawn in it.
  void resultBoxOffersNoComposition() {
    EditBox* box = form_->result;
    box->ReplaceText(QStringLiteral("31.4"));
    box->setFocus();
    box->selectAll();
    // The refusal is checked three ways: by the direct query, through a query event, and by the
    // widget attribute that Qt uses to decide whether to involve an input method.
    QVERIFY(!box->inputMethodQuery(Qt::ImEnabled).toBool());
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QApplication::sendEvent(box, &query);
    QVERIFY(!query.value(Qt::ImEnabled).toBool());
    QVERIFY(!box->testAttribute(Qt::WA_InputMethodEnabled));
    // The box is grabbed before the preedit so it can be compared pixel for pixel afterwards. A
    // drawn composition would change the image.
    const QImage look = box->grab().toImage();
    QInputMethodEvent composing(QStringLiteral("shu"), {});
    QApplication::sendEvent(box, &composing);
    QCOMPARE(box->grab().toImage(), look);
    // Even a commit sent anyway neither inserts its text nor drops the selection of "31.4".
    Commit(box, QStringLiteral("属"));
    QCOMPARE(box->text(), QStringLiteral("31.4"));
    QCOMPARE(box->selectedText(), QStringLiteral("31.4"));
  }

  // Pasting is not filtered; what a number box cannot read goes on leaving.
  void pasteThenLeave_data() {
    QTest::addColumn<EditInputMode>("mode");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("afterLeaving");
    const auto number = EditInputMode::DoubleNumber;
    // clang-format off
    QTest::newRow("letters into number") << number << QStringLiteral("abc") << QString();
    QTest::newRow("full-width digits are not folded") << number << QStringLiteral("１２") << QString();
    // Pasted text skips the character filter, so an exponent survives until leaving, when the
    // number box reads it as 100000.
    QTest::newRow("exponent into number") << number << QStringLiteral("+1e5") << QStringLiteral("100000");
    // The integer box is never rewritten, so the pasted text stays as it was.
    QTest::newRow("letters into integer stay") << EditInputMode::IntegerText << QStringLiteral("1.5x") << QStringLiteral("1.5x");
    // clang-format on
  }
  void pasteThenLeave() {
    QFETCH(EditInputMode, mode);
    QFETCH(QString, pasted);
    QFETCH(QString, afterLeaving);
    EditBox* box = form_->Box(mode);
    box->setFocus();
    Paste(box, pasted);
    QCOMPARE(box->text(), pasted);
    // A focus change with the Tab reason moves the focus to the button, as Tab would.
    form_->button->setFocus(Qt::TabFocusReason);
    QCOMPARE(box->text(), afterLeaving);
  }

  void resultBoxRefusesPasteButTakesWrites() {
    EditBox* box = form_->result;
    box->setFocus();
    QVERIFY(box->hasFocus());
    // Paste is refused in the read-only box, while ReplaceText below, a write by the program,
    // still takes effect.
    Paste(box, QStringLiteral("9"));
    QCOMPARE(box->text(), QString());
    box->ReplaceText(QStringLiteral("31.4"));
    QCOMPARE(box->text(), QStringLiteral("31.4"));
  }

  void pasteHasNoLengthLimit() {
    // 40000 characters is more than QLineEdit's default maximum length of 32767. The check fails
    // if that default limit applies.
    const QString longText(40000, QLatin1Char('7'));
    form_->integer->setFocus();
    Paste(form_->integer, longText);
    QCOMPARE(form_->integer->text().size(), longText.size());
  }

  void dropIsNotFiltered() {
    QMimeData mime;
    mime.setText(QStringLiteral("x中"));
    const QPoint inside = form_->number->rect().center();
    QDragEnterEvent enter(inside, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form_->number, &enter);
    // The drag must be accepted at enter, or the drop event would not be meaningful.
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(inside), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form_->number, &drop);
    // The dropped text arrives unfiltered, letters and Chinese included.
    QCOMPARE(form_->number->text(), QStringLiteral("x中"));
  }

  void numberRewrittenOnLeaving_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("rewritten");
    const QString empty;
    // clang-format off
    QTest::newRow("leading zero") << QStringLiteral("010") << QStringLiteral("10");
    QTest::newRow("trailing zero") << QStringLiteral("1.50") << QStringLiteral("1.5");
    QTest::newRow("bare point") << QStringLiteral("3.") << QStringLiteral("3");
    // Reading stops at a second sign, so "1-2" keeps only the 1.
    QTest::newRow("second sign stops") << QStringLiteral("1-2") << QStringLiteral("1");
    QTest::newRow("second point stops") << QStringLiteral("2.5.1") << QStringLiteral("2.5");
    // The result keeps 13 significant digits: 3.14159265358979 rounds to 3.14159265359.
    QTest::newRow("thirteen digits") << QStringLiteral("3.14159265358979") << QStringLiteral("3.14159265359");
    // A value of zero, however it is written, leaves the box empty.
    QTest::newRow("zero") << QStringLiteral("0") << empty;
    QTest::newRow("zero with fraction") << QStringLiteral("0.000") << empty;
    QTest::newRow("negative zero") << QStringLiteral("-0") << empty;
    QTest::newRow("minus alone") << QStringLiteral("-") << empty;
    QTest::newRow("point alone") << QStringLiteral(".") << empty;
    QTest::newRow("leading space skipped") << QStringLiteral(" 5") << QStringLiteral("5");
    // Sixteen digits are too many for 13 significant digits in plain form, so the text switches to
    // exponent form with a three-digit exponent.
    QTest::newRow("exponent form") << QStringLiteral("1234567890123456") << QStringLiteral("1.234567890123e+015");
    QTest::newRow("overflow") << QStringLiteral("-1e999") << QStringLiteral("-1.#INF");
    QTest::newRow("unencodable ends the number") << QStringLiteral("1😀2") << QStringLiteral("1");
    QTest::newRow("already a number") << QStringLiteral("-7.5") << QStringLiteral("-7.5");
    // clang-format on
  }
  void numberRewrittenOnLeaving() {
    QFETCH(QString, text);
    QFETCH(QString, rewritten);
    // ReplaceText puts the raw text in without filtering, then Tab leaves the box so that the
    // rewriting runs.
    form_->number->ReplaceText(text);
    form_->number->setFocus();
    QTest::keyClick(form_->number, Qt::Key_Tab);
    QVERIFY(!form_->number->hasFocus());
    QCOMPARE(form_->number->text(), rewritten);
  }

  void integerAndResultBoxesAreNeverRewritten() {
    for (EditBox* box : {form_->integer, form_->result}) {
      // A lone "-" would be emptied in a number box. Here it must survive both focus loss and the
      // integer and result modes.
      box->ReplaceText(QStringLiteral("-"));
      box->setFocus();
      form_->button->setFocus(Qt::TabFocusReason);
      QCOMPARE(box->text(), QStringLiteral("-"));
    }
  }

  // The rewriting runs for every way the focus can go, except into the box's
  // own context menu.
  void leavingBy_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("shown");
    QTest::newRow("tab") << QStringLiteral("tab") << QStringLiteral("10");
    QTest::newRow("mouse on button") << QStringLiteral("click") << QStringLiteral("10");
    QTest::newRow("other window") << QStringLiteral("window") << QStringLiteral("10");
    // Opening the box's own context menu takes the focus without rewriting, so "010" is still
    // shown.
    QTest::newRow("own context menu") << QStringLiteral("menu") << QStringLiteral("010");
  }
  void leavingBy() {
    QFETCH(QString, way);
    QFETCH(QString, shown);
    EditBox* box = form_->number;
    box->ReplaceText(QStringLiteral("010"));
    box->setFocus();
    QVERIFY(box->hasFocus());
    if (way == QLatin1String("tab")) {
      QTest::keyClick(box, Qt::Key_Tab);
    } else if (way == QLatin1String("click")) {
      QTest::mouseClick(form_->button, Qt::LeftButton);
      QVERIFY(form_->button->hasFocus());
    } else if (way == QLatin1String("window")) {
      ActivateOtherWindow();
    } else {
      QMenu* menu = OpenContextMenu(box);
      QVERIFY(menu != nullptr);
      // For the menu row, the text is checked while the menu is open, and again after it closes on
      // the line below.
      QCOMPARE(box->text(), shown);
      menu->close();
    }
    QCOMPARE(box->text(), shown);
  }

  void buttonClickReadsTheRewrittenText() {
    QString seen;
    // The clicked handler reads the box during the click. The rewrite must already have happened
    // when the focus moved, so the typed "0" reads as empty.
    connect(form_->button, &QPushButton::clicked, this, [&] { seen = form_->number->text(); });
    form_->number->setFocus();
    Type(form_->number, QStringLiteral("0"));
    QTest::mouseClick(form_->button, Qt::LeftButton);
    QCOMPARE(seen, QString());
  }

  void pasteFromOwnContextMenuThenLeave() {
    EditBox* box = form_->number;
    box->ReplaceText(QStringLiteral("2."));
    box->setFocus();
    // Puts the caret at the end without selecting, so the pasted "50" is appended to "2.".
    box->end(false);
    QApplication::clipboard()->setText(QStringLiteral("50"));
    QMenu* menu = OpenContextMenu(box);
    QVERIFY(menu != nullptr);
    QAction* paste = nullptr;
    for (QAction* action : menu->actions()) {
      // The action is found by QLineEdit's untranslated menu text, which includes its mnemonic
      // ampersand.
      if (action->text().startsWith(QLatin1String("&Paste"))) paste = action;
    }
    QVERIFY(paste != nullptr);
    paste->trigger();
    menu->close();
    // Pasting from the box's own menu leaves the focus in the box, so "2.50" is not yet rewritten.
    // The Tab below rewrites it to "2.5".
    QCOMPARE(box->text(), QStringLiteral("2.50"));
    QVERIFY(box->hasFocus());
    QTest::keyClick(box, Qt::Key_Tab);
    QCOMPARE(box->text(), QStringLiteral("2.5"));
  }

  // The caret lands where the selection, or the caret, began; never past the
  // new end; nothing stays selected; and the box shows the caret.
  void caretAfterRewriting_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("rewritten");
    QTest::addColumn<int>("caretAfter");
    // clang-format off
    QTest::newRow("caret inside") << QStringLiteral("007.50") << 2 << 2 << QStringLiteral("7.5") << 2;
    // The caret at 6 lies beyond the 3 characters of "7.5", so it is clamped to 3.
    QTest::newRow("caret past new end") << QStringLiteral("007.50") << 6 << 6 << QStringLiteral("7.5") << 3;
    QTest::newRow("selection forwards") << QStringLiteral("1.2345000") << 1 << 8 << QStringLiteral("1.2345") << 1;
    // For a backwards selection from 8 to 2, the selection begins at 2, and that is where the
    // caret lands.
    QTest::newRow("selection backwards") << QStringLiteral("1.2345000") << 8 << 2 << QStringLiteral("1.2345") << 2;
    QTest::newRow("emptied") << QStringLiteral("0.000") << 3 << 3 << QString() << 0;
    // 300 ones followed by an x read as 1.111111111111e+299, which is 19 characters long. The
    // caret at 301 is clamped to 19.
    QTest::newRow("long text scrolled far") << QString(300, QLatin1Char('1')) + QStringLiteral("x") << 301 << 301
                                            << QStringLiteral("1.111111111111e+299") << 19;
    // clang-format on
  }
  void caretAfterRewriting() {
    QFETCH(QString, text);
    QFETCH(int, anchor);
    QFETCH(int, caret);
    QFETCH(QString, rewritten);
    QFETCH(int, caretAfter);
    EditBox* box = form_->number;
    box->ReplaceText(text);
    box->setFocus();
    // A negative length selects backwards, leaving the caret at `caret` and the anchor at
    // `anchor`.
    box->setSelection(anchor, caret - anchor);
    box->grab();  // lets the box scroll to the old caret first
    QTest::mouseClick(form_->button, Qt::LeftButton);
    QCOMPARE(box->text(), rewritten);
    QCOMPARE(box->cursorPosition(), caretAfter);
    QVERIFY(!box->hasSelectedText());
    // A second grab lays the box out after the rewrite. The caret rectangle's centre must then lie
    // inside the box, which shows that it scrolled back to the caret.
    box->grab();
    QVERIFY(box->rect().contains(box->inputMethodQuery(Qt::ImCursorRectangle).toRect().center()));
  }

  // "12.5" already reads back unchanged, so leaving the box emits no textChanged and keeps the
  // selection of "2." from index 1.
  void unchangedTextKeepsCaretAndSelection() {
    EditBox* box = form_->number;
    box->ReplaceText(QStringLiteral("12.5"));
    box->setFocus();
    box->setSelection(1, 2);
    QSignalSpy changes(box, &QLineEdit::textChanged);
    QVERIFY(changes.isValid());
    ActivateOtherWindow();
    QCOMPARE(changes.count(), 0);
    QCOMPARE(box->selectionStart(), 1);
    QCOMPARE(box->selectedText(), QStringLiteral("2."));
  }

  void writeLeavesCaretAtStart() {
    // A write by the program leaves the caret at 0 with nothing selected.
    form_->integer->ReplaceText(QStringLiteral("2"));
    QCOMPARE(form_->integer->cursorPosition(), 0);
    QVERIFY(!form_->integer->hasSelectedText());
  }

  void readOnlyBoxIsStillATabStop() {
    QVERIFY(form_->result->isReadOnly());
    // A read-only result box keeps Tab focus, so keyboard users can still reach it.
    QVERIFY((form_->result->focusPolicy() & Qt::TabFocus) != 0);
  }

  // A box that keeps its selection while another window is active does not
  // show it; with the focus it does.
  void selectionHiddenWhileUnfocused() {
    EditBox* box = form_->number;
    box->ReplaceText(QStringLiteral("888"));
    box->setFocus();
    box->selectAll();
    // The reference image is taken while the box is focused and shows its selection. It must
    // differ from the unfocused plain one at the end.
    const QImage focusedSelected = box->grab().toImage();
    ActivateOtherWindow();
    QVERIFY(box->hasSelectedText());
    const QImage unfocusedSelected = box->grab().toImage();
    box->deselect();
    const QImage unfocusedPlain = box->grab().toImage();
    // Once another window is active, the image with the selection kept matches the image with it
    // dropped.
    QCOMPARE(unfocusedSelected, unfocusedPlain);
    QVERIFY(focusedSelected != unfocusedPlain);
  }

 private:
  void ActivateOtherWindow() {
    // A second top-level window is made active, so the form's window loses activation while its
    // box keeps the selection.
    other_ = std::make_unique<QWidget>();
    other_->resize(100, 50);
    other_->show();
    other_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(other_.get()));
  }

  // Sends a mouse context-menu event at the box's centre, then returns the application's active
  // popup. That is the box's menu if one opened, otherwise null.
  static QMenu* OpenContextMenu(QWidget* box) {
    const QPoint inside = box->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, inside, box->mapToGlobal(inside));
    QApplication::sendEvent(box, &event);
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
  }

  // Rebuilt by init() before every test function or data row.
  std::unique_ptr<Form> form_;
  // Made only by ActivateOtherWindow, and reset in cleanup.
  std::unique_ptr<QWidget> other_;
};

// Supplies main(), creating the QApplication the widgets and the clipboard need before running
// every private slot.
QTEST_MAIN(EditBoxTest)
#include "edit_box_test.moc"
