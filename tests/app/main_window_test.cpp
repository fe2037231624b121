// SPDX-License-Identifier: GPL-3.0-or-later
// The main window driven as a user drives it: its initial state and layout,
// every group's results and messages, the radio side effects, the menu, and
// the texts crossing into the core as GBK.
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTest>

#include <bit>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>

#include "app/application.h"
#include "app/balloon_tooltip_testing.h"
#include "app/edit_box.h"
#include "app/gbk_codec.h"
#include "app/main_window.h"
#include "app/main_window_testing.h"
#include "app/window_opening.h"
#include "app/window_opening_testing.h"
#include "core/global_state.h"
#include "tests/app/ui_test_support.h"

using velquist::EditBox;
using velquist::OpenedWindow;
using velquist::WindowDefinition;

namespace control = velquist::control;
using velquist::ObjectNameOf;

class MainWindowTest : public QObject {
  Q_OBJECT

  std::unique_ptr<velquist::testing::WindowTestFixture> fixture_;
  velquist::MainWindow* window_ = nullptr;

  template <typename T = QWidget>
  T* Get(std::string_view name) {
    return window_->Control<T>(name);
  }
  EditBox* Box(std::string_view name) { return Get<EditBox>(name); }
  QRadioButton* Radio(std::string_view name) { return Get<QRadioButton>(name); }

  void Click(std::string_view name) { QTest::mouseClick(Get(name), Qt::LeftButton); }

  // Clicks into the box, empties it and types, as a user does.
  void Type(std::string_view name, const QString& text) {
    EditBox* box = Box(name);
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
  }

  // A key as the keyboard gives it: to the window that has it, which hands
  // it to an open menu, the menu bar or the focused control.
  void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(window_->windowHandle(), key, modifiers);
  }

  QStringList Shown() const {
    QStringList shown;
    for (const auto& m : fixture_->messages.shown) {
      shown << QStringLiteral("%1 | %2 | %3").arg(m.text, m.caption).arg(m.style);
    }
    return shown;
  }

 private slots:
  void initTestCase() {
    QApplication::setQuitOnLastWindowClosed(false);
    velquist::PreparePlatform();
  }

  void init() {
    fixture_ = std::make_unique<velquist::testing::WindowTestFixture>();
    QVERIFY(velquist::OpenMainWindow());
    window_ = static_cast<velquist::MainWindow*>(OpenedWindow(WindowDefinition::MainWindow));
    QVERIFY(QTest::qWaitForWindowActive(window_));
  }

  void cleanup() { velquist::testing::FinishWindowTest(fixture_); }

  void opensWithTheDefinitionsTextsAndSelections() {
    std::set<QString> selected;
    for (std::string_view radio :
         {control::圆周长, control::矩形周长, control::三角形周长, control::平行四边形周长,
          control::梯形周长, control::圆柱表面积, control::圆锥表面积, control::三角形周长5}) {
      selected.insert(ObjectNameOf(radio));
    }
    std::set<QString> places;
    for (std::string_view box : {control::圆周率小数点编辑框, control::圆周率小数点编辑框1,
                                 control::圆周率小数点编辑框2, control::圆周率小数点编辑框3}) {
      places.insert(ObjectNameOf(box));
    }
    const auto radios = window_->findChildren<QRadioButton*>();
    QCOMPARE(radios.size(), 18);
    for (QRadioButton* r : radios) QCOMPARE(r->isChecked(), selected.count(r->objectName()) == 1);

    const auto boxes = window_->findChildren<EditBox*>();
    QCOMPARE(boxes.size(), 28);
    int results = 0;
    for (EditBox* box : boxes) {
      const QString name = box->objectName();
      const bool isResult = box->mode() == velquist::EditInputMode::ReadOnly;
      results += isResult;
      const QString expected = name == ObjectNameOf(control::矩形高) ? QStringLiteral("1")
                               : places.count(name)                  ? QStringLiteral("2")
                                                                     : QString();
      QCOMPARE(box->text(), expected);
      QCOMPARE(box->cursorPosition(), 0);
      QCOMPARE(box->mode() == velquist::EditInputMode::IntegerText, places.count(name) == 1);
      QCOMPARE(box->isReadOnly(), isResult);
      // A screen reader announces the box by its label.
      QVERIFY2(!box->accessibleName().isEmpty(), qPrintable(name));
    }
    QCOMPARE(results, 8);
    QCOMPARE(Box(control::圆直径编辑框)->accessibleName(), QStringLiteral("圆 的 直 径"));
    QCOMPARE(Box(control::圆柱高)->accessibleName(), QStringLiteral("圆   柱   高"));
    QCOMPARE(Box(control::三角形计算结果5)->accessibleName(), QStringLiteral("计 算 结 果"));
    for (QPushButton* b : window_->findChildren<QPushButton*>()) {
      QVERIFY(!b->isDefault() && !b->autoDefault());
    }
  }

  // A misspelt identifier or a control of another kind stops the process
  // with both named, instead of a null pointer that a connect would swallow.
  void controlLookupFailsLoudly_data() {
    QTest::addColumn<QString>("lookup");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<QString>("said");
    // clang-format off
    QTest::newRow("known") << QStringLiteral("known") << false << QStringLiteral("found velquist::EditBox");
    QTest::newRow("unknown") << QStringLiteral("unknown") << true
                             << QStringLiteral("no QLineEdit named \"圆直径编辑框9\"");
    QTest::newRow("wrong kind") << QStringLiteral("wrong-kind") << true
                                << QStringLiteral("no QPushButton named \"圆直径编辑框\", it is a "
                                       // clang-format on
                                       "velquist::EditBox");
  }
  void controlLookupFailsLoudly() {
    QFETCH(QString, lookup);
    QFETCH(bool, fails);
    QFETCH(QString, said);
    QProcess probe;
    probe.setProcessChannelMode(QProcess::MergedChannels);
    probe.start(QStringLiteral(VELQUIST_CONTROL_LOOKUP_PROBE), {lookup});
    QVERIFY(probe.waitForFinished(60000));
    const QString out = QString::fromUtf8(probe.readAll());
    QCOMPARE(probe.exitStatus() == QProcess::CrashExit, fails);
    QVERIFY2(out.contains(said), qPrintable(out));
    QCOMPARE(out.contains(QStringLiteral("found")), !fails);
  }

  void menuHasHelpWithTwoItems() {
    const auto menus = window_->menuBar()->actions();
    QCOMPARE(menus.size(), 1);
    QCOMPARE(menus[0]->text(), QStringLiteral("帮助"));
    const auto items = menus[0]->menu()->actions();
    QCOMPARE(items.size(), 2);
    QCOMPARE(items[0]->text(), QStringLiteral("查看运算公式"));
    QCOMPARE(items[1]->text(), QStringLiteral("关于"));
    for (QAction* a : items) QVERIFY(a->shortcut().isEmpty() && !a->isCheckable());
  }

  // Controls sit at client coordinates of their group box, the client area
  // starts below the menu bar, and nothing is cut off.
  void layoutKeepsEveryControlWhole() {
    QWidget* client = velquist::testing::ClientArea(*window_);
    QCOMPARE(client->mapTo(window_, QPoint(0, 0)).y(), window_->menuBar()->height());
    const auto groups = client->findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly);
    QCOMPARE(groups.size(), 8);
    for (QGroupBox* g : groups) {
      QVERIFY2(client->rect().contains(g->geometry()), qPrintable(g->objectName()));
      for (QWidget* c : g->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QString name = c->objectName();
        QVERIFY2(g->rect().contains(c->geometry()), qPrintable(name));
        if (qobject_cast<QLabel*>(c) || qobject_cast<QRadioButton*>(c)) {
          QVERIFY2(c->sizeHint().width() <= c->width(), qPrintable(name));
          QVERIFY2(c->fontMetrics().height() <= c->height(), qPrintable(name));
        }
        if (auto* button = qobject_cast<QPushButton*>(c)) {
          // Qt's size hint asks for a dialog button's minimum width; what
          // matters is that the caption fits inside the button's margins.
          const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
          QVERIFY2(button->fontMetrics().horizontalAdvance(button->text()) + 2 * margin <=
                       button->width(),
                   qPrintable(name));
        }
        if (auto* box = qobject_cast<EditBox*>(c)) {
          const int edge = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box);
          QCOMPARE(box->width(), 104);
          QVERIFY2(box->height() >= std::max(20, box->fontMetrics().height() + 2 * edge),
                   qPrintable(name));
        }
      }
    }
    QCOMPARE(Get<QGroupBox>(control::分组框2)->geometry(), QRect(24, 170, 208, 192));
    QCOMPARE(Get<QGroupBox>(control::分组框2)->title(),
             QStringLiteral("矩形的**、长方体、正方体的**"));
    QCOMPARE(Get(control::矩形周长)->geometry(), QRect(12, 22, 48, 24));
    QCOMPARE(Get(control::矩形表面积)->geometry(), QRect(140, 24, 60, 24));
    QCOMPARE(Get(control::矩形计算)->geometry(), QRect(76, 48, 124, 24));
    QCOMPARE(Get(control::圆柱表面积)->geometry(), QRect(12, 24, 60, 24));
    QCOMPARE(Get(control::矩形高)->pos(), QPoint(92, 126));
  }

  void roadOfOneRequest() {
    Type(control::圆直径编辑框, QStringLiteral("10"));
    Click(control::圆计算);
    QCOMPARE(Box(control::圆计算结果编辑框)->text(), QStringLiteral("31.4"));
    QCOMPARE(Shown(), QStringList());
    const velquist::GlobalState& state = velquist::TheGlobalState();
    QCOMPARE(state.TruncatedPiText, std::string("3.14"));
    QCOMPARE(std::bit_cast<std::uint32_t>(state.PerimeterCell),
             std::bit_cast<std::uint32_t>(31.4f));
    QCOMPARE(std::bit_cast<std::uint32_t>(state.AreaCell), std::bit_cast<std::uint32_t>(78.5f));
  }

  // A dimension beyond the double range is rewritten as an infinity, keeps
  // that text however often the box is left, and computes as one.
  void dimensionBeyondTheDoubleRange_data() {
    QTest::addColumn<QString>("radio");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("result");
    const QString huge = QStringLiteral("1") + QString(309, QLatin1Char('0'));
    // clang-format off
    QTest::newRow("perimeter") << ObjectNameOf(control::圆周长) << huge << QStringLiteral("1.#INF")
                               << QStringLiteral("1.#INF");
    QTest::newRow("negative perimeter") << ObjectNameOf(control::圆周长) << QStringLiteral("-") + huge
                                        << QStringLiteral("-1.#INF") << QStringLiteral("-1.#INF");
    QTest::newRow("area of a negative diameter") << ObjectNameOf(control::圆面积) << QStringLiteral("-") + huge
                                                 << QStringLiteral("-1.#INF") << QStringLiteral("1.#INF");
    // clang-format on
  }
  void dimensionBeyondTheDoubleRange() {
    QFETCH(QString, radio);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, result);
    Click(radio.toStdString());
    Type(control::圆直径编辑框, typed);
    Click(control::圆周率小数点编辑框);
    QCOMPARE(Box(control::圆直径编辑框)->text(), shown);
    Click(control::圆直径编辑框);
    Click(control::圆周率小数点编辑框);
    QCOMPARE(Box(control::圆直径编辑框)->text(), shown);
    Click(control::圆计算);
    QCOMPARE(Box(control::圆直径编辑框)->text(), shown);
    QCOMPARE(Box(control::圆计算结果编辑框)->text(), result);
    QCOMPARE(Shown(), QStringList());
  }

  void groupsGiveResultsAndMessages_data() {
    QTest::addColumn<QString>("radio");       // clicked first, when given
    QTest::addColumn<QStringList>("inputs");  // "box=text", typed in this order
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("resultBox");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("message");  // "text | caption | style", or empty

    const QString none;
    const auto missing = [](const char* text) {
      return QStringLiteral("%1 | 信息： | 0").arg(QString::fromUtf8(text));
    };
    auto row = [](const char* name) { return &QTest::newRow(name); };
    namespace c = velquist::control;
    const auto N = [](std::string_view name) { return ObjectNameOf(name); };
    const auto In = [](std::string_view box, const char* text) {
      return ObjectNameOf(box) + u'=' + QString::fromUtf8(text);
    };
    // clang-format off
    *row("circle area, places 2, diameter 10") << N(c::圆面积) << QStringList{In(c::圆直径编辑框, "10")}
        << N(c::圆计算) << N(c::圆计算结果编辑框) << "78.5" << none;
    *row("circle, places 0 keeps 3.") << none
        << QStringList{In(c::圆周率小数点编辑框, "0"), In(c::圆直径编辑框, "10")} << N(c::圆计算) << N(c::圆计算结果编辑框)
        << "30" << none;
    *row("circle, places 1000") << none << QStringList{In(c::圆周率小数点编辑框, "1000"), In(c::圆直径编辑框, "1")}
        << N(c::圆计算) << N(c::圆计算结果编辑框) << "3.14159" << none;
    *row("circle, diameter 0 is rewritten away") << none << QStringList{In(c::圆直径编辑框, "0")}
        << N(c::圆计算) << N(c::圆计算结果编辑框) << "" << missing("请输入圆的直径");
    *row("circle, no places") << none << QStringList{In(c::圆周率小数点编辑框, ""), In(c::圆直径编辑框, "10")}
        << N(c::圆计算) << N(c::圆计算结果编辑框) << "" << missing("请输入小数点位数");
    *row("circle, places 1001") << none
        << QStringList{In(c::圆周率小数点编辑框, "1001"), In(c::圆直径编辑框, "10")} << N(c::圆计算) << N(c::圆计算结果编辑框)
        << "" << missing("最多可运算到小数点后1000位");
    *row("circle, places 4294967298 judged unwrapped") << none
        << QStringList{In(c::圆周率小数点编辑框, "4294967298"), In(c::圆直径编辑框, "10")} << N(c::圆计算)
        << N(c::圆计算结果编辑框) << "" << missing("最多可运算到小数点后1000位");
    *row("circle, places -1") << none << QStringList{In(c::圆周率小数点编辑框, "-1"), In(c::圆直径编辑框, "10")}
        << N(c::圆计算) << N(c::圆计算结果编辑框) << "" << missing("小数点位数不能为负数");
    // clang-format on

    // clang-format off
    *row("rectangle perimeter 3 by 4") << none << QStringList{In(c::矩形长, "3"), In(c::矩形宽, "4")}
        << N(c::矩形计算) << N(c::矩形计算结果) << "14" << none;
    *row("rectangle area 3 by 4") << N(c::矩形面积) << QStringList{In(c::矩形长, "3"), In(c::矩形宽, "4")}
        << N(c::矩形计算) << N(c::矩形计算结果) << "12" << none;
    *row("cuboid surface 3, 4, 5") << N(c::矩形表面积)
        << QStringList{In(c::矩形长, "3"), In(c::矩形宽, "4"), In(c::矩形高, "5")} << N(c::矩形计算)
        << N(c::矩形计算结果) << "94" << none;
    *row("cuboid volume 3, 4, 5") << N(c::矩形体积)
        << QStringList{In(c::矩形长, "3"), In(c::矩形宽, "4"), In(c::矩形高, "5")} << N(c::矩形计算)
        << N(c::矩形计算结果) << "60" << none;
    *row("cuboid volume without height") << N(c::矩形体积)
        << QStringList{In(c::矩形长, "3"), In(c::矩形宽, "4")} << N(c::矩形计算) << N(c::矩形计算结果) << ""
        << missing("请输入矩形高");
    // clang-format on
    // Infinities typed as 1 and 309 zeros: their sum of opposite signs is NaN.
    const QString huge = QStringLiteral("1") + QString(309, QLatin1Char('0'));
    // clang-format off
    *row("rectangle perimeter of opposite infinities") << none
        << QStringList{N(c::矩形长) + u'=' + huge, N(c::矩形宽) + QStringLiteral("=-") + huge} << N(c::矩形计算)
        << N(c::矩形计算结果) << "1.#QNAN" << none;
    *row("rectangle area of opposite infinities") << N(c::矩形面积)
        << QStringList{N(c::矩形长) + u'=' + huge, N(c::矩形宽) + QStringLiteral("=-") + huge} << N(c::矩形计算)
        << N(c::矩形计算结果) << "-1.#INF" << none;
    *row("rectangle without length") << none << QStringList{In(c::矩形宽, "4")} << N(c::矩形计算)
        << N(c::矩形计算结果) << "" << missing("请输入矩形长");
    *row("rectangle without width") << none << QStringList{In(c::矩形长, "3")} << N(c::矩形计算)
        << N(c::矩形计算结果) << "" << missing("请输入矩形宽");
    // clang-format on

    // clang-format off
    *row("triangle area 3, 4") << N(c::三角形面积) << QStringList{In(c::三角形底, "3"), In(c::三角形高, "4")}
        << N(c::三角型计算) << N(c::三角形计算结果) << "6" << none;
    *row("triangle perimeter note") << none << QStringList{In(c::三角形底, "3"), In(c::三角形高, "4")}
        << N(c::三角型计算) << N(c::三角形计算结果) << "" << "三角形周长等于三条边之和 | 计算结果 | 64";
    *row("triangle without base") << none << QStringList{In(c::三角形高, "4")} << N(c::三角型计算)
        << N(c::三角形计算结果) << "" << missing("请输入三角形底");
    *row("triangle without height") << none << QStringList{In(c::三角形底, "3")} << N(c::三角型计算)
        << N(c::三角形计算结果) << "" << missing("请输入三角形高");
    // clang-format on

    // clang-format off
    *row("parallelogram area 3, 4") << N(c::平行四边形面积)
        << QStringList{In(c::平行四边形底, "3"), In(c::平行四边形高, "4")} << N(c::三角型计算1) << N(c::平行四边形计算结果)
        << "12" << none;
    *row("parallelogram perimeter note") << none
        << QStringList{In(c::平行四边形底, "3"), In(c::平行四边形高, "4")} << N(c::三角型计算1) << N(c::平行四边形计算结果)
        << "" << "平行四边形周长等于四条边之和 | 计算结果 | 64";
    *row("parallelogram without base") << none << QStringList{In(c::平行四边形高, "4")} << N(c::三角型计算1)
        << N(c::平行四边形计算结果) << "" << missing("请输入平行四边形的底");
    *row("parallelogram without height") << none << QStringList{In(c::平行四边形底, "3")} << N(c::三角型计算1)
        << N(c::平行四边形计算结果) << "" << missing("请输入平行四边形的高");
    // clang-format on

    // clang-format off
    *row("trapezoid area 2, 4, 3") << N(c::梯形面积)
        << QStringList{In(c::梯形上底, "2"), In(c::梯形下底, "4"), In(c::梯形高, "3")} << N(c::三角型计算2)
        << N(c::梯形计算结果) << "9" << none;
    *row("trapezoid perimeter note") << none
        << QStringList{In(c::梯形上底, "2"), In(c::梯形下底, "4"), In(c::梯形高, "3")} << N(c::三角型计算2)
        << N(c::梯形计算结果) << "" << missing("梯形周长计算公式为:上底+下底+两腰之和");
    *row("trapezoid without upper base") << none << QStringList{In(c::梯形下底, "4"), In(c::梯形高, "3")}
        << N(c::三角型计算2) << N(c::梯形计算结果) << "" << missing("请输入梯形的上底");
    *row("trapezoid without lower base") << none << QStringList{In(c::梯形上底, "2"), In(c::梯形高, "3")}
        << N(c::三角型计算2) << N(c::梯形计算结果) << "" << missing("请输入梯形的下底");
    *row("trapezoid without height") << none << QStringList{In(c::梯形上底, "2"), In(c::梯形下底, "4")}
        << N(c::三角型计算2) << N(c::梯形计算结果) << "" << missing("请输入梯形的高");
    // clang-format on

    // clang-format off
    *row("cylinder paused") << none << QStringList{In(c::圆柱底面半径, "1"), In(c::圆柱高, "2")}
        << N(c::三角型计算3) << N(c::圆柱计算结果) << "" << missing("暂停");
    *row("cone paused") << N(c::圆锥体积) << QStringList{} << N(c::三角型计算4) << N(c::圆锥计算结果) << ""
        << missing("暂停");
    *row("sphere paused") << none << QStringList{In(c::圆直径编辑框1, "3")} << N(c::三角型计算5)
        << N(c::三角形计算结果5) << "" << missing("暂停");
    // clang-format on
  }

  void groupsGiveResultsAndMessages() {
    QFETCH(QString, radio);
    QFETCH(QStringList, inputs);
    QFETCH(QString, button);
    QFETCH(QString, resultBox);
    QFETCH(QString, result);
    QFETCH(QString, message);

    if (!radio.isEmpty()) Click(radio.toStdString());
    for (const QString& input : inputs) {
      const qsizetype eq = input.indexOf(u'=');
      Type(input.left(eq).toStdString(), input.mid(eq + 1));
    }
    Click(button.toStdString());
    QCOMPARE(Box(resultBox.toStdString())->text(), result);
    QCOMPARE(Shown(), message.isEmpty() ? QStringList() : QStringList{message});
  }

  void circleRadiosEmptyDiameterAndResult() {
    for (std::string_view radio : {control::圆面积, control::圆面积, control::圆周长}) {
      Type(control::圆直径编辑框, QStringLiteral("10"));
      Click(control::圆计算);
      QVERIFY(!Box(control::圆计算结果编辑框)->text().isEmpty());
      // Also when the radio button was selected already.
      Click(radio);
      QVERIFY(Radio(radio)->isChecked());
      QCOMPARE(Box(control::圆直径编辑框)->text(), QString());
      QCOMPARE(Box(control::圆计算结果编辑框)->text(), QString());
    }
  }

  void rectangleRadiosSetTheHeight() {
    Click(control::矩形体积);
    QCOMPARE(Box(control::矩形高)->text(), QString());
    Click(control::矩形面积);
    QCOMPARE(Box(control::矩形高)->text(), QStringLiteral("1"));
    Type(control::矩形高, QStringLiteral("7"));
    Click(control::矩形表面积);
    QCOMPARE(Box(control::矩形高)->text(), QStringLiteral("7"));
    Click(control::矩形周长);
    QCOMPARE(Box(control::矩形高)->text(), QStringLiteral("1"));
  }

  void radioGroupsAreIndependent() {
    const std::string_view second[] = {
        control::圆面积,   control::矩形体积, control::三角形面积, control::平行四边形面积,
        control::梯形面积, control::圆柱体积, control::圆锥体积,   control::三角形面积5};
    std::set<std::string_view> clicked;
    for (std::string_view radio : second) {
      Click(radio);
      clicked.insert(radio);
      // Every group keeps its own selection: exactly the ones clicked so far
      // moved away from the first button.
      int checked = 0;
      for (QRadioButton* r : window_->findChildren<QRadioButton*>()) checked += r->isChecked();
      QCOMPARE(checked, 8);
      for (std::string_view c : clicked) QVERIFY(Radio(c)->isChecked());
    }
  }

  void formCrossesBetweenUnicodeAndGbk() {
    velquist::FormAccess& form = window_->Form();
    // "请输入" in GBK, written into a read-only box and read back unchanged.
    const std::string gbk = "\xC7\xEB\xCA\xE4\xC8\xEB";
    form.WriteText(control::三角形计算结果, gbk);
    QCOMPARE(Box(control::三角形计算结果)->text(), QStringLiteral("请输入"));
    QCOMPARE(form.ReadText(control::三角形计算结果), gbk);
    // A pasted character GBK cannot hold reaches the core as one byte that
    // ends the number.
    Box(control::矩形长)
        ->setText(QStringLiteral("12\U0001F600"
                                 "3"));
    QCOMPARE(form.ReadText(control::矩形长), std::string("12?3"));
    QVERIFY(form.IsSelected(control::圆周长));
    QVERIFY(!form.IsSelected(control::圆面积));
    QVERIFY(!form.IsSelected(control::圆计算));
  }

  void tooltipsOnDiameterAndHeight() {
    const QWidget* host = velquist::testing::TooltipWindow();
    QVERIFY(host != nullptr);
    QCOMPARE(velquist::testing::TooltipToolLines(Box(control::圆直径编辑框)),
             (QStringList{"圆周长公式=直径*π", "圆面积公式=π*(半径的平方)", "圆的半径=直径/2"}));
    // A volume needs the real height, so the tip speaks of perimeter and area.
    QCOMPARE(velquist::testing::TooltipToolLines(Box(control::矩形高)),
             QStringList{"计算周长和面积时此项直接填1就可以了"});
  }

  // The pointer goes where a click lands before it clicks, as a mouse's does.
  // Qt learns where the pointer is from its moves alone, and the menus of
  // Qt 6.8 (Debian 13) close rather than take a click on an item while the
  // pointer has not moved since the menu opened: clicked without moves, the
  // menu opened at an unknown pointer position and never saw it move.
  static void PointAndClick(QWidget* widget, QPoint at) {
    QTest::mouseMove(widget, at);
    QTest::mouseClick(widget, Qt::LeftButton, {}, at);
  }

  void menuOpensFormulaModelessAndAboutModal() {
    QMenuBar* bar = window_->menuBar();
    QMenu* help = bar->actions()[0]->menu();
    PointAndClick(bar, bar->actionGeometry(bar->actions()[0]).center());
    QTRY_VERIFY(help->isVisible());
    PointAndClick(help, help->actionGeometry(help->actions()[0]).center());
    QTRY_VERIFY(OpenedWindow(WindowDefinition::FormulaWindow) != nullptr);
    // Modeless: the main window keeps working.
    QVERIFY(window_->isEnabled());
    Type(control::矩形长, QStringLiteral("3"));
    QCOMPARE(Box(control::矩形长)->text(), QStringLiteral("3"));

    bool aboutWasModal = false;
    velquist::testing::WhenModalShown([&](QWidget* modal) {
      aboutWasModal = modal == OpenedWindow(WindowDefinition::AboutWindow);
      QTest::keyClick(modal, Qt::Key_Escape);
    });
    help->actions()[1]->trigger();
    QVERIFY(aboutWasModal);
    QCOMPARE(OpenedWindow(WindowDefinition::AboutWindow), nullptr);
  }

  // Esc belongs to the menu bar's keyboard mode (and to an open menu, which
  // the desktop tests open with a real click: offscreen, a popup takes the
  // window's activation with it): it leaves the mode, and only an Esc that
  // nothing else claims closes the window. The menu bar is no change of
  // focus: the box keeps its text and the focus.
  void menuBarTakesEscapeAndLeavesTheBoxAsItIs() {
    Type(control::圆直径编辑框, QStringLiteral("1.50"));
    EditBox* box = Box(control::圆直径编辑框);
    QMenuBar* bar = window_->menuBar();
    Press(Qt::Key_Alt);
    QTRY_COMPARE(bar->activeAction(), bar->actions()[0]);
    QCOMPARE(box->text(), QStringLiteral("1.50"));

    QPointer<QWidget> window = window_;
    Press(Qt::Key_Escape);
    QCoreApplication::processEvents();
    QVERIFY2(window && window->isVisible(), "an Esc meant for the menu bar closed the window");
    QCOMPARE(bar->activeAction(), nullptr);
    QTRY_COMPARE(QApplication::focusWidget(), box);
    QCOMPARE(box->text(), QStringLiteral("1.50"));

    // The next Esc is nobody's but the window's.
    Press(Qt::Key_Escape);
    QTRY_VERIFY(window.isNull() || !window->isVisible());
  }

  // The box is rewritten once the focus really leaves it, here for the About
  // window that an item of the menu opens.
  void aboutFromTheMenuRewritesTheBoxItLeaves() {
    Type(control::圆直径编辑框, QStringLiteral("1.50"));
    EditBox* box = Box(control::圆直径编辑框);
    QString seen;
    velquist::testing::WhenModalShown([&](QWidget* modal) {
      seen = box->text();
      QTest::keyClick(modal, Qt::Key_Escape);
    });
    Press(Qt::Key_Alt);
    QTRY_VERIFY(window_->menuBar()->activeAction() != nullptr);
    Press(Qt::Key_Down);  // opens 帮助 on its first item
    Press(Qt::Key_Down);
    Press(Qt::Key_Return);
    QTRY_COMPARE(seen, QStringLiteral("1.5"));
    QTRY_COMPARE(QApplication::focusWidget(), box);
  }

  // A message box and the About window block the main window alike: it keeps
  // its look beneath either (nothing greyed), and the control that had the
  // focus has it again once the box or the window is gone.
  void modalWindowsBlockAlikeAndGiveTheFocusBack() {
    velquist::testing::SetMessageResponder(nullptr);  // real boxes
    auto* calculate = Get<QPushButton>(control::圆计算);
    calculate->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), calculate);
    auto lookWhileUp = [this](const std::function<void()>& open) {
      QImage look;
      velquist::testing::WhenModalShown([&](QWidget* modal) {
        look = window_->grab().toImage();
        QTest::keyClick(modal, Qt::Key_Escape);
      });
      open();
      return look;
    };
    // "请输入圆的直径": the diameter box is empty.
    const QImage underBox = lookWhileUp([&] { Press(Qt::Key_Space); });
    QTRY_COMPARE(QApplication::focusWidget(), calculate);
    const QImage underAbout =
        lookWhileUp([&] { window_->findChild<QAction*>(QStringLiteral("关于"))->trigger(); });
    QTRY_COMPARE(QApplication::focusWidget(), calculate);
    QVERIFY(!underBox.isNull());
    QVERIFY2(underAbout == underBox, "the main window looks different beneath About");
  }

  void doubleClickOnEmptyAreaDoesNothing() {
    QTest::mouseDClick(velquist::testing::ClientArea(*window_), Qt::LeftButton, {},
                       QPoint(700, 540));
    QCoreApplication::processEvents();
    QCOMPARE(OpenedWindow(WindowDefinition::FormulaWindow), nullptr);
    QCOMPARE(velquist::testing::OpenTopLevels().size(), 1);
  }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
