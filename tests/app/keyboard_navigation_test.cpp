// SPDX-License-Identifier: GPL-3.0-or-later
// Tab, Shift+Tab, the arrow keys, Enter and Space on a small window whose
// fixed sequence differs from the order in which its controls were created,
// so that Qt's own focus chain cannot pass for it.
#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <span>
#include <string_view>

#include "app/edit_box.h"
#include "app/keyboard_navigation.h"
#include "app/main_window.h"

using velquist::EditBox;
using velquist::EditInputMode;
using velquist::KeyboardNavigation;

namespace control = velquist::control;

namespace {

// Names each button so that findChild can reach it from a row's object name, and places it at
// fixed coordinates inside its group box.
template <typename Button>
Button* AddButton(QWidget* parent, const char* name, int x, int y, const QString& text) {
  auto* button = new Button(text, parent);
  button->setObjectName(QLatin1String(name));
  button->move(x, y);
  return button;
}

EditBox* AddBox(QWidget* parent, const char* name, EditInputMode mode, int x, int y) {
  // Every box gets the same 104×20 geometry. The mode decides whether it takes numbers or is
  // read-only.
  auto* box = new EditBox(mode, parent);
  box->setObjectName(QLatin1String(name));
  box->setGeometry(x, y, 104, 20);
  return box;
}

// A dialog on purpose: there Qt's own Enter handling would click a button.
struct Fixture {
  // Creation order is a1, a2, a3, number, calc1 in the first group, then b1, b2, result, calc2.
  // The navigation sequence given below deliberately departs from that order.
  Fixture() {
    auto* first = new QGroupBox(QStringLiteral("第一组"), &window);
    first->setGeometry(8, 8, 208, 120);
    a1 = AddButton<QRadioButton>(first, "a1", 8, 24, QStringLiteral("甲"));
    a2 = AddButton<QRadioButton>(first, "a2", 64, 24, QStringLiteral("乙"));
    a3 = AddButton<QRadioButton>(first, "a3", 120, 24, QStringLiteral("丙"));
    number = AddBox(first, "number", EditInputMode::DoubleNumber, 8, 56);
    calc1 = AddButton<QPushButton>(first, "calc1", 120, 56, QStringLiteral("计算"));
    // Each group starts with its first radio checked, so the arrow tests begin from a known
    // selection in both groups.
    a1->setChecked(true);

    auto* second = new QGroupBox(QStringLiteral("第二组"), &window);
    second->setGeometry(8, 136, 208, 120);
    b1 = AddButton<QRadioButton>(second, "b1", 8, 24, QStringLiteral("丁"));
    b2 = AddButton<QRadioButton>(second, "b2", 64, 24, QStringLiteral("戊"));
    result = AddBox(second, "result", EditInputMode::ReadOnly, 8, 56);
    calc2 = AddButton<QPushButton>(second, "calc2", 120, 56, QStringLiteral("计算"));
    b1->setChecked(true);
    // The label is not part of the sequence and takes no focus, so Tab never lands on it.
    new QLabel(QStringLiteral("说明"), &window);

    // The sequence interleaves the groups and swaps neighbours: result before number, a2 before
    // a1, a3 after calc2. A read-only box at index 0 still takes part. Following creation or
    // position order would fail the Tab test.
    sequence = {result, number, calc1, a2, a1, b1, calc2, a3, b2};
    // The navigation is built from the window and the sequence, and the fixture keeps no pointer
    // to it.
    new KeyboardNavigation(&window, sequence);
    window.resize(230, 270);
  }

  // The dialog is the parent of every widget below, so these raw pointers own nothing. Destroying
  // the dialog deletes all of them.
  QDialog window;
  QRadioButton* a1;
  QRadioButton* a2;
  QRadioButton* a3;
  QRadioButton* b1;
  QRadioButton* b2;
  EditBox* number;
  EditBox* result;
  QPushButton* calc1;
  QPushButton* calc2;
  // The tests compute the expected focus by index into this list.
  QList<QWidget*> sequence;
};

// clang-format off
constexpr std::string_view kMainWindowSequence[] = {
    control::圆计算结果编辑框, control::圆直径编辑框, control::圆周率小数点编辑框, control::圆计算, control::圆面积,
    control::圆周长, control::矩形计算结果, control::矩形高, control::矩形宽, control::矩形计算, control::矩形面积,
    control::矩形周长, control::三角形计算结果, control::三角形高, control::三角形底, control::三角型计算, control::三角形面积,
    control::三角形周长, control::平行四边形计算结果, control::平行四边形高, control::平行四边形底, control::三角型计算1,
    control::平行四边形面积, control::平行四边形周长, control::梯形计算结果, control::梯形下底, control::梯形上底,
    control::三角型计算2, control::梯形面积, control::梯形周长, control::梯形高, control::圆柱计算结果, control::圆柱高,
    control::圆柱底面半径, control::三角型计算3, control::圆柱体积, control::圆柱表面积, control::圆锥计算结果, control::圆锥高,
    control::圆锥底, control::三角型计算4, control::圆锥体积, control::圆锥表面积, control::三角形计算结果5,
    control::三角型计算5, control::三角形面积5, control::三角形周长5, control::圆直径编辑框1, control::圆周率小数点编辑框1,
    control::圆周率小数点编辑框2, control::圆周率小数点编辑框3, control::矩形体积, control::矩形长, control::矩形表面积,
};
// clang-format on

}  // namespace

class KeyboardNavigationTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    // Every row gets a freshly built and active window. Keys reach the focused widget only once
    // the window is active.
    f_ = std::make_unique<Fixture>();
    f_->window.show();
    QVERIFY(QTest::qWaitForWindowActive(&f_->window));
  }
  // Destroying the fixture drops any disabling, hiding or checking a row did, so nothing carries
  // into the next row.
  void cleanup() { f_.reset(); }

  void tabFollowsTheSequenceAndWraps_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("step");
    QTest::newRow("Tab") << int(Qt::Key_Tab) << int(Qt::NoModifier) << 1;
    // Shift+Tab may arrive as Backtab or as Tab with Shift. Both must step backward.
    QTest::newRow("Shift+Tab as Backtab") << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << -1;
    QTest::newRow("Shift+Tab as Tab") << int(Qt::Key_Tab) << int(Qt::ShiftModifier) << -1;
  }
  void tabFollowsTheSequenceAndWraps() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, step);
    const auto& sequence = f_->sequence;
    const qsizetype count = sequence.size();
    sequence[0]->setFocus();
    // count + 1 presses cross the wrap point once and then take one more step. With step 1 and 9
    // controls, press 9 expects index 0 and press 10 expects index 1.
    for (qsizetype n = 1; n <= count + 1; ++n) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
      // In C++, % keeps the sign of a negative operand, hence the added count. With count 9, step
      // -1 and n 1: (-1 % 9 + 9) % 9 = 8, so the first Shift+Tab from result reaches b2.
      QWidget* expected = sequence[((n * step) % count + count) % count];
      QVERIFY2(
          QApplication::focusWidget() == expected,
          qPrintable(QStringLiteral("press %1: %2 instead of %3")
                         .arg(n)
                         .arg(QApplication::focusWidget()->objectName(), expected->objectName())));
    }
  }

  void tabSkipsControlsThatCannotTakePart_data() {
    QTest::addColumn<int>("skipped");
    QTest::addColumn<QString>("how");
    // Indices into the sequence: 4 is a1, 6 calc2, 5 b1, 2 calc1, 0 result.
    QTest::newRow("disabled radio") << 4 << QStringLiteral("disabled");
    QTest::newRow("hidden button") << 6 << QStringLiteral("hidden");
    QTest::newRow("radio that takes no focus") << 5 << QStringLiteral("no focus");
    // ClickFocus still allows a mouse click to focus the button, but without tab focus the
    // sequence must skip it.
    QTest::newRow("button without tab focus") << 2 << QStringLiteral("click focus");
    // Skipping index 0 puts before at index 8 (b2) and after at index 1 (number), so Tab has to
    // wrap and skip in the same step.
    QTest::newRow("disabled edit at the end wraps") << 0 << QStringLiteral("disabled");
  }
  void tabSkipsControlsThatCannotTakePart() {
    QFETCH(int, skipped);
    QFETCH(QString, how);
    const auto& sequence = f_->sequence;
    const qsizetype count = sequence.size();
    QWidget* control = sequence[skipped];
    if (how == QLatin1String("disabled")) control->setEnabled(false);
    if (how == QLatin1String("hidden")) control->hide();
    if (how == QLatin1String("no focus")) control->setFocusPolicy(Qt::NoFocus);
    if (how == QLatin1String("click focus")) control->setFocusPolicy(Qt::ClickFocus);
    // Adding count before taking the remainder keeps the index non-negative when skipped is 0.
    QWidget* before = sequence[(skipped + count - 1) % count];
    QWidget* after = sequence[(skipped + 1) % count];
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), after);
    // Going back from after must skip the same control and land on before again.
    QTest::keyClick(after, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), before);
  }

  void keysDoNothingWithoutAFocusedControl_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Tab") << int(Qt::Key_Tab);
    QTest::newRow("Backtab") << int(Qt::Key_Backtab);
    QTest::newRow("Return") << int(Qt::Key_Return);
  }
  void keysDoNothingWithoutAFocusedControl() {
    QFETCH(int, key);
    f_->calc1->setFocus();
    // Setting and then clearing focus leaves the active window with no focus widget at all. The
    // keys then go to the dialog itself.
    f_->calc1->clearFocus();
    QCOMPARE(QApplication::focusWidget(), nullptr);
    QSignalSpy clicks(f_->calc1, &QPushButton::clicked);
    // A QDialog would normally react to Return itself. Here no focus may appear, calc1 must not be
    // clicked, and the dialog must stay open.
    QTest::keyClick(&f_->window, Qt::Key(key));
    QCOMPARE(QApplication::focusWidget(), nullptr);
    QCOMPARE(clicks.count(), 0);
    QVERIFY(f_->window.isVisible());
  }

  void tabOutOfANumberBoxRewritesIt() {
    f_->number->setFocus();
    QTest::keyClicks(f_->number, QStringLiteral("007.50"));
    QTest::keyClick(f_->number, Qt::Key_Tab);
    // Leaving the box by Tab rewrites 007.50 as 7.5, and focus then moves to calc1, which follows
    // number in the sequence.
    QCOMPARE(f_->number->text(), QStringLiteral("7.5"));
    QCOMPARE(QApplication::focusWidget(), f_->calc1);
  }

  // In the sequence the first group's radios come as a2, a1, a3.
  void arrowsMoveWithinTheGroup_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("disabled");
    // clang-format off
    QTest::newRow("Right to the next") << "a2" << int(Qt::Key_Right) << "a1" << QString();
    QTest::newRow("Down to the next") << "a1" << int(Qt::Key_Down) << "a3" << QString();
    QTest::newRow("Right wraps") << "a3" << int(Qt::Key_Right) << "a2" << QString();
    QTest::newRow("Left wraps") << "a2" << int(Qt::Key_Left) << "a3" << QString();
    QTest::newRow("Up to the previous") << "a3" << int(Qt::Key_Up) << "a1" << QString();
    // a1 is disabled, so Right from a2 skips it and reaches a3, the next in sequence order.
    QTest::newRow("Right skips a disabled radio") << "a2" << int(Qt::Key_Right) << "a3" << "a1";
    // calc2 and a3 lie between b1 and b2 in the sequence, yet the arrow stays inside the second
    // group.
    QTest::newRow("second group, across other controls") << "b1" << int(Qt::Key_Down) << "b2" << QString();
    QTest::newRow("second group wraps") << "b2" << int(Qt::Key_Right) << "b1" << QString();
    // clang-format on
  }
  void arrowsMoveWithinTheGroup() {
    QFETCH(QString, from);
    QFETCH(int, key);
    QFETCH(QString, to);
    QFETCH(QString, disabled);
    auto* start = f_->window.findChild<QRadioButton*>(from);
    auto* target = f_->window.findChild<QRadioButton*>(to);
    QVERIFY(start != nullptr && target != nullptr);
    if (!disabled.isEmpty()) f_->window.findChild<QWidget*>(disabled)->setEnabled(false);
    start->setFocus();
    // Checking the start radio unchecks the rest of its group, since radios are auto-exclusive
    // within a parent by default.
    start->setChecked(true);
    // Both groups' states are recorded before the key. Only the one for the group not containing
    // start is compared afterwards.
    const bool otherGroupFirst = f_->b1->isChecked();
    const bool otherGroupSecond = f_->a1->isChecked();

    // The arrow must emit clicked(true) once, as a mouse click does, so slots connected to clicked
    // run.
    QSignalSpy clicks(target, &QAbstractButton::clicked);
    QVERIFY(clicks.isValid());
    QTest::keyClick(start, Qt::Key(key));

    QCOMPARE(QApplication::focusWidget(), target);
    QVERIFY(target->isChecked());
    QVERIFY(!start->isChecked());
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(clicks.at(0).at(0).toBool(), true);
    // The other group box keeps its selection.
    if (start->parentWidget() == f_->a1->parentWidget()) {
      QCOMPARE(f_->b1->isChecked(), otherGroupFirst);
    } else {
      QCOMPARE(f_->a1->isChecked(), otherGroupSecond);
    }
  }

  void arrowsInAnEditBoxMoveTheCaret() {
    f_->number->setFocus();
    QTest::keyClicks(f_->number, QStringLiteral("123"));
    QTest::keyClick(f_->number, Qt::Key_Left);
    QTest::keyClick(f_->number, Qt::Key_Left);
    QTest::keyClick(f_->number, Qt::Key_Right);
    // After typing 123 the caret sits at 3. Left, Left, Right leaves it at 2, so arrows here stay
    // with the edit box and are not taken by the navigation.
    QCOMPARE(f_->number->cursorPosition(), 2);
    // Down has no meaning in a one-line box and must not move focus either.
    QTest::keyClick(f_->number, Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), f_->number);
  }

  void arrowsOnAPushButtonDoNothing() {
    f_->calc1->setFocus();
    for (Qt::Key key : {Qt::Key_Right, Qt::Key_Down, Qt::Key_Left, Qt::Key_Up}) {
      QTest::keyClick(f_->calc1, key);
      QCOMPARE(QApplication::focusWidget(), f_->calc1);
    }
  }

  void enterDoesNothing_data() {
    QTest::addColumn<QString>("focused");
    QTest::addColumn<int>("key");
    // Each of a push button, a radio and a number box gets both Return and the keypad Enter.
    for (const char* name : {"calc1", "a2", "number"}) {
      QTest::addRow("Return on %s", name) << QString::fromLatin1(name) << int(Qt::Key_Return);
      QTest::addRow("Enter on %s", name) << QString::fromLatin1(name) << int(Qt::Key_Enter);
    }
  }
  void enterDoesNothing() {
    QFETCH(QString, focused);
    QFETCH(int, key);
    auto* control = f_->window.findChild<QWidget*>(focused);
    control->setFocus();
    QSignalSpy first(f_->calc1, &QPushButton::clicked);
    QSignalSpy second(f_->calc2, &QPushButton::clicked);
    QSignalSpy radio(f_->a2, &QRadioButton::clicked);
    QTest::keyClick(control, Qt::Key(key),
                    key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    QCOMPARE(QApplication::focusWidget(), control);
    // No button may be clicked in either group, and the focused radio must not be clicked either.
    QCOMPARE(first.count() + second.count() + radio.count(), 0);
    QVERIFY(f_->window.isVisible());
  }

  void spaceClicks_data() {
    QTest::addColumn<QString>("focused");
    QTest::newRow("push button") << "calc2";
    QTest::newRow("radio button") << "a3";
  }
  void spaceClicks() {
    QFETCH(QString, focused);
    auto* button = f_->window.findChild<QAbstractButton*>(focused);
    button->setFocus();
    QSignalSpy clicks(button, &QAbstractButton::clicked);
    QTest::keyClick(button, Qt::Key_Space);
    QCOMPARE(clicks.count(), 1);
    // A radio is checkable, so Space must also check it. A push button is not, and only the click
    // is counted.
    if (button->isCheckable()) QVERIFY(button->isChecked());
  }

  // The calculator's own window, against the sequence as its definition
  // lists it, written out here independently of the window's code.
  void mainWindowTabRoundTrip_data() {
    QTest::addColumn<int>("step");
    QTest::newRow("Tab") << 1;
    QTest::newRow("Shift+Tab") << -1;
  }
  void mainWindowTabRoundTrip() {
    QFETCH(int, step);
    const std::span<const std::string_view> expected(kMainWindowSequence);
    velquist::MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Starting at the first entry, press n must reach index n·step modulo count. The last forward
    // press therefore returns to the first entry.
    window.Control(control::圆计算结果编辑框)->setFocus();
    const auto count = static_cast<qsizetype>(expected.size());
    for (qsizetype n = 1; n <= count; ++n) {
      QWidget* focused = QApplication::focusWidget();
      if (step > 0) {
        QTest::keyClick(focused, Qt::Key_Tab);
      } else {
        QTest::keyClick(focused, Qt::Key_Backtab, Qt::ShiftModifier);
      }
      const std::string_view name = expected[((n * step) % count + count) % count];
      QVERIFY2(
          QApplication::focusWidget() == window.Control(name),
          qPrintable(
              QStringLiteral("press %1 should reach %2").arg(n).arg(velquist::ObjectNameOf(name))));
    }
  }

  void mainWindowTabOutOfRectangleLength() {
    velquist::MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QWidget* length = window.Control(control::矩形长);
    length->setFocus();
    QTest::keyClicks(length, QStringLiteral("007.50"));
    QTest::keyClick(length, Qt::Key_Tab);
    // The main window's length box rewrites 007.50 as 7.5 just as the fixture's number box does.
    QCOMPARE(static_cast<EditBox*>(length)->text(), QStringLiteral("7.5"));
    // In the listed sequence 矩形表面积 directly follows 矩形长.
    QCOMPARE(QApplication::focusWidget(), window.Control(control::矩形表面积));
  }

  // The rectangle's radios come in the sequence as 面积, 周长, 体积, 表面积;
  // the one reached runs its side effect like a click.
  void mainWindowArrowRunsTheRadioSideEffect() {
    velquist::MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto* height = window.Control<EditBox>(control::矩形高);
    // The height box opens holding 1, so its emptying below is a visible effect of the radio.
    QCOMPARE(height->text(), QStringLiteral("1"));
    QWidget* perimeter = window.Control(control::矩形周长);
    perimeter->setFocus();
    // Right from 周长 moves to 体积, the next rectangle radio in sequence order. Selecting it empties
    // the height box, exactly as a click would.
    QTest::keyClick(perimeter, Qt::Key_Right);
    QCOMPARE(QApplication::focusWidget(), window.Control(control::矩形体积));
    QVERIFY(window.Control<QRadioButton>(control::矩形体积)->isChecked());
    QCOMPARE(height->text(), QString());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    // Two Up presses go 体积 → 周长 → 面积, and reaching 面积 puts 1 back into the height box.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget(), window.Control(control::矩形面积));
    QCOMPARE(height->text(), QStringLiteral("1"));
    // Left from 面积, the first rectangle radio, wraps to 表面积, the last, and the height stays 1.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    QCOMPARE(QApplication::focusWidget(), window.Control(control::矩形表面积));
    QCOMPARE(height->text(), QStringLiteral("1"));
  }

  void otherWindowsKeepQtsOwnTab() {
    // This window has no KeyboardNavigation attached, so Tab must follow Qt's own chain, from the
    // first-created edit to the second.
    QWidget other;
    auto* left = new QLineEdit(&other);
    auto* right = new QLineEdit(&other);
    right->move(0, 30);
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    left->setFocus();
    QTest::keyClick(left, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), right);
  }

 private:
  std::unique_ptr<Fixture> f_;
};

QTEST_MAIN(KeyboardNavigationTest)
#include "keyboard_navigation_test.moc"
