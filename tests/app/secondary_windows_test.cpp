// SPDX-License-Identifier: GPL-3.0-or-later
// Opening windows from their definitions, and the formula and About windows.
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include "app/application.h"
#include "app/gbk_codec.h"
#include "app/main_window.h"
#include "app/secondary_windows.h"
#include "app/window_opening.h"
#include "app/window_opening_testing.h"
#include "tests/app/ui_test_support.h"

using velquist::OpenedWindow;
using velquist::Opening;
using velquist::OpenWindow;
using velquist::WindowDefinition;

Q_DECLARE_METATYPE(velquist::WindowDefinition)

namespace control = velquist::control;

namespace {

QSize ScreenSize() { return QGuiApplication::primaryScreen()->geometry().size(); }

// Opens a modeless window the way the program does.
bool Open(WindowDefinition definition, Opening opening = Opening::Modeless) {
  if (definition == WindowDefinition::MainWindow) return velquist::OpenMainWindow();
  return OpenWindow(definition, opening, [] { return new velquist::FormulaWindow; });
}

velquist::MainWindow* MainWindow() {
  return static_cast<velquist::MainWindow*>(OpenedWindow(WindowDefinition::MainWindow));
}

// Chooses an item of the main window's menu, as the program's menu does.
void Choose(const char16_t* item) {
  MainWindow()->findChild<QAction*>(QString::fromUtf16(item))->trigger();
}

QRgb PixelAt(const QImage& image, int x, int y) { return image.pixel(x, y) | 0xFF000000; }

QString Hex(QRgb c) { return QString::number(c, 16); }

}  // namespace

class SecondaryWindowsTest : public QObject {
  Q_OBJECT

  std::unique_ptr<velquist::testing::WindowTestFixture> fixture_;

 private slots:
  void initTestCase() {
    QApplication::setQuitOnLastWindowClosed(false);
    velquist::PreparePlatform();
  }
  void init() { fixture_ = std::make_unique<velquist::testing::WindowTestFixture>(); }
  void cleanup() { velquist::testing::FinishWindowTest(fixture_); }

  void framesFollowTheirDefinitions_data() {
    QTest::addColumn<WindowDefinition>("definition");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QSize>("outer");
    QTest::addColumn<bool>("minimiseBox");
    // clang-format off
    QTest::newRow("main") << WindowDefinition::MainWindow
                          << QStringLiteral("Velquist（双击窗口空白处查看运算公式）") << QSize(721, 590)
                          << true;
    QTest::newRow("formula") << WindowDefinition::FormulaWindow << QStringLiteral("运算公式")
                             << QSize(414, 440) << true;
    // clang-format on
  }

  void framesFollowTheirDefinitions() {
    QFETCH(WindowDefinition, definition);
    QFETCH(QString, title);
    QFETCH(QSize, outer);
    QFETCH(bool, minimiseBox);

    QVERIFY(Open(definition));
    QWidget* w = OpenedWindow(definition);
    QVERIFY(w != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QCOMPARE(w->windowTitle(), title);
    // Offscreen there is no frame, so the client is the whole outer size.
    QCOMPARE(w->frameGeometry().size(), outer);
    QCOMPARE(w->minimumSize(), w->maximumSize());
    QCOMPARE(w->frameGeometry().topLeft(), velquist::CentredPosition(ScreenSize(), outer));
    QCOMPARE(w->windowFlags() & Qt::WindowType_Mask, Qt::Window);
    QCOMPARE(bool(w->windowFlags() & Qt::WindowMinimizeButtonHint), minimiseBox);
    QVERIFY(!(w->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(w->windowFlags() & Qt::WindowCloseButtonHint);
    QCOMPARE(w->parentWidget(), nullptr);
    QVERIFY(w->testAttribute(Qt::WA_DeleteOnClose));
  }

  void centringTruncatesTowardZero_data() {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QSize>("outer");
    QTest::addColumn<QPoint>("place");
    // clang-format off
    QTest::newRow("main on 1024x768") << QSize(1024, 768) << QSize(721, 590) << QPoint(151, 89);
    QTest::newRow("odd difference") << QSize(800, 601) << QSize(414, 440) << QPoint(193, 80);
    // -81 / 2 is -40, not -41: the left edge lies off-screen by 40 pixels.
    QTest::newRow("screen narrower than main") << QSize(640, 480) << QSize(721, 590)
                                               << QPoint(-40, -55);
    // clang-format on
  }

  void centringTruncatesTowardZero() {
    QFETCH(QSize, screen);
    QFETCH(QSize, outer);
    QFETCH(QPoint, place);
    QCOMPARE(velquist::CentredPosition(screen, outer), place);
  }

  void formulaWindowHasOneInstance() {
    QVERIFY(Open(WindowDefinition::FormulaWindow));
    QPointer<QWidget> first = OpenedWindow(WindowDefinition::FormulaWindow);
    QVERIFY(QTest::qWaitForWindowExposed(first));
    first->showMinimized();
    QTRY_VERIFY(first->isMinimized());

    // A second opening restores the one window instead of making another.
    QVERIFY(Open(WindowDefinition::FormulaWindow, Opening::Modal));
    QCOMPARE(OpenedWindow(WindowDefinition::FormulaWindow), first.data());
    QVERIFY(!first->isMinimized());
    QCOMPARE(first->parentWidget(), nullptr);
    int formulaWindows = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      formulaWindows += qobject_cast<velquist::FormulaWindow*>(w) != nullptr;
    }
    QCOMPARE(formulaWindows, 1);

    // Closed, it leaves no trace; the next opening builds it afresh.
    QTest::keyClick(first, Qt::Key_Escape);
    QTRY_VERIFY(first.isNull());
    QCOMPARE(OpenedWindow(WindowDefinition::FormulaWindow), nullptr);
    QVERIFY(Open(WindowDefinition::FormulaWindow));
    QVERIFY(OpenedWindow(WindowDefinition::FormulaWindow) != nullptr);
  }

  void openingTheOpenFormulaWindowActivatesIt() {
    QVERIFY(Open(WindowDefinition::FormulaWindow));
    QWidget* formula = OpenedWindow(WindowDefinition::FormulaWindow);
    QVERIFY(Open(WindowDefinition::MainWindow));
    QWidget* main = OpenedWindow(WindowDefinition::MainWindow);
    main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main));

    Choose(u"查看运算公式");
    QTRY_COMPARE(QGuiApplication::focusWindow(), formula->windowHandle());
    QCOMPARE(QApplication::activeWindow(), formula);
  }

  void escapeWithoutModifiersCloses_data() {
    QTest::addColumn<WindowDefinition>("definition");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("closes");
    for (auto [name, d] : {std::pair{"main", WindowDefinition::MainWindow},
                           std::pair{"formula", WindowDefinition::FormulaWindow}}) {
      // clang-format off
      QTest::addRow("%s, Esc", name) << d << Qt::KeyboardModifiers() << true;
      QTest::addRow("%s, Shift+Esc", name) << d << Qt::KeyboardModifiers(Qt::ShiftModifier) << false;
      QTest::addRow("%s, Ctrl+Esc", name) << d << Qt::KeyboardModifiers(Qt::ControlModifier) << false;
      QTest::addRow("%s, Alt+Esc", name) << d << Qt::KeyboardModifiers(Qt::AltModifier) << false;
      // clang-format on
    }
  }

  void escapeWithoutModifiersCloses() {
    QFETCH(WindowDefinition, definition);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, closes);
    QVERIFY(Open(definition));
    QPointer<QWidget> w = OpenedWindow(definition);
    QVERIFY(QTest::qWaitForWindowActive(w));
    // Into whichever control has the focus, an edit box in the main window.
    QWidget* target = w->focusWidget() != nullptr ? w->focusWidget() : w.data();
    QTest::keyClick(target, Qt::Key_Escape, modifiers);
    if (closes) {
      QTRY_VERIFY(w.isNull());
    } else {
      QTest::qWait(20);
      QVERIFY(!w.isNull() && w->isVisible());
    }
  }

  // About is a modal dialog of the main window: while it is up the program's
  // other windows keep their state and look but take no input; afterwards
  // the focus is back where it was.
  void aboutBlocksTheOtherWindowsUntilClosed_data() {
    QTest::addColumn<bool>("formulaOpen");
    QTest::newRow("main window alone") << false;
    QTest::newRow("formula window open too") << true;
  }

  void aboutBlocksTheOtherWindowsUntilClosed() {
    QFETCH(bool, formulaOpen);
    QVERIFY(Open(WindowDefinition::MainWindow));
    velquist::MainWindow* main = MainWindow();
    QPointer<QWidget> formula;
    if (formulaOpen) {
      QVERIFY(Open(WindowDefinition::FormulaWindow));
      formula = OpenedWindow(WindowDefinition::FormulaWindow);
    }
    main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main));
    auto* box = main->Control<QLineEdit>(control::圆直径编辑框);
    box->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), box);

    struct Seen {
      bool aboutIsModal = false;
      bool isDialog = false;
      QWidget* parent = nullptr;
      QWindow* transientParent = nullptr;
      Qt::WindowFlags flags;
      bool othersEnabled = false;
      bool formulaStillOpen = false;
      bool reopenedSame = false;
      QString typed;
      QSize size;
      QPoint place;
    } seen;
    QPointer<QWidget> about;
    velquist::testing::WhenModalShown([&](QWidget* modal) {
      about = OpenedWindow(WindowDefinition::AboutWindow);
      seen.aboutIsModal = modal == about;
      seen.isDialog = qobject_cast<QDialog*>(about) != nullptr;
      seen.parent = about->parentWidget();
      seen.transientParent = about->windowHandle()->transientParent();
      seen.flags = about->windowFlags();
      seen.size = about->frameGeometry().size();
      seen.place = about->frameGeometry().topLeft();
      seen.othersEnabled = main->isEnabled() && (!formula || formula->isEnabled());
      // Input meant for the blocked windows goes nowhere.
      QTest::mouseClick(main->windowHandle(), Qt::LeftButton, {},
                        box->mapTo(main, box->rect().center()));
      QTest::keyClick(main->windowHandle(), Qt::Key_5);
      seen.typed = box->text();
      if (formula) QTest::keyClick(formula->windowHandle(), Qt::Key_Escape);
      seen.formulaStillOpen = OpenedWindow(WindowDefinition::FormulaWindow) != nullptr;
      // Opening it again while it runs changes nothing and does not block.
      seen.reopenedSame = OpenWindow(WindowDefinition::AboutWindow, Opening::Modal,
                                     [main] { return new velquist::AboutWindow(main); }) &&
                          OpenedWindow(WindowDefinition::AboutWindow) == about;
      QTest::keyClick(about, Qt::Key_Escape);
    });
    Choose(u"关于");

    // Back here only once the About window is gone.
    QVERIFY(about.isNull());
    QCOMPARE(OpenedWindow(WindowDefinition::AboutWindow), nullptr);
    QVERIFY(seen.aboutIsModal);
    QVERIFY(seen.isDialog);
    // A dialog of the main window: above it, and off the taskbar.
    QCOMPARE(seen.parent, main);
    QCOMPARE(seen.transientParent, main->windowHandle());
    // Only with the customised frame does Qt leave out of the window
    // manager's hints what the flags leave out.
    QVERIFY(seen.flags & Qt::CustomizeWindowHint);
    QVERIFY(!(seen.flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(seen.flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(seen.flags & Qt::WindowCloseButtonHint);
    QVERIFY(seen.othersEnabled);
    QCOMPARE(seen.typed, QString());
    QCOMPARE(seen.formulaStillOpen, formulaOpen);
    QVERIFY(seen.reopenedSame);
    QCOMPARE(seen.size, QSize(210, 180));
    QCOMPARE(seen.place, velquist::CentredPosition(ScreenSize(), QSize(210, 180)));

    QTRY_COMPARE(QApplication::focusWidget(), box);
    QTest::keyClick(main->windowHandle(), Qt::Key_5);
    QCOMPARE(box->text(), QStringLiteral("5"));
  }

  // A screen reader reads About's text as it reads the formula window's.
  void bothLabelsGiveScreenReadersTheirText() {
    velquist::FormulaWindow formula;
    velquist::AboutWindow about;
    for (QWidget* window : {static_cast<QWidget*>(&formula), static_cast<QWidget*>(&about)}) {
      auto* label = window->findChild<QLabel*>(QStringLiteral("标签1"));
      QVERIFY(label != nullptr);
      QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(label);
      QVERIFY(reader != nullptr);
      QCOMPARE(reader->role(), QAccessible::StaticText);
      const QString name = reader->text(QAccessible::Name);
      QCOMPARE(name, label->text());
      QVERIFY(!name.isEmpty());
    }
  }

  void formulaLabelShowsTheWholeTextAsItStands() {
    velquist::FormulaWindow window;
    auto* label = window.findChild<QLabel*>(QStringLiteral("标签1"));
    QVERIFY(label != nullptr);
    QCOMPARE(label->geometry(), QRect(24, 24, 360, 360));
    QCOMPARE(label->frameShape(), QFrame::Box);
    QCOMPARE(label->lineWidth(), 1);
    QCOMPARE(label->alignment(), Qt::AlignLeft | Qt::AlignTop);
    QVERIFY(label->wordWrap());
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QCOMPARE(label->focusPolicy(), Qt::NoFocus);
    QCOMPARE(window.findChildren<QWidget*>().size(), 1);

    // 647 bytes in GBK: a dropped or mistyped character changes the count.
    QCOMPARE(velquist::ToGbk(velquist::kFormulaText).size(), std::size_t{647});
    const QStringList lines = label->text().split(u'\n');
    QCOMPARE(lines.size(), 29);
    QCOMPARE(lines[3], QStringLiteral("矩形周长计算公式:(长＋宽)×2"));
    QCOMPARE(lines[14], QStringLiteral("梯形的周长计算公式:上底+下底+2条腰之和"));
    QCOMPARE(lines[17], QStringLiteral("圆柱的表面积计算公式:"));
    QCOMPARE(lines[24], QStringLiteral("球的体积计算公式:"));
    QCOMPARE(lines[26], QStringLiteral("的计算公式:"));
    QCOMPARE(lines[27], QStringLiteral("的计算公式:"));
    QCOMPARE(lines[28], QString());
  }

  void aboutTextHasItsSixLines() {
    const QStringList lines = velquist::kAboutText.split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 7);  // six lines, each ended by "\r\n"
    QCOMPARE(lines[0], QString());
    QVERIFY(lines[1].contains(QStringLiteral("Velquist")));
    QCOMPARE(lines[2], QString());
    QCOMPARE(lines[3],
             QStringLiteral("如果对软件有什么不满意的地方或者是有什么错误或是意见建议请联系邮箱"
                            "（邮件标题请注明是关于Velquist的）"));
    QCOMPARE(lines[4], QString());
    QVERIFY(lines[5].startsWith(QStringLiteral("联系邮箱:")));
    QVERIFY(lines[5].contains(QStringLiteral("@example.com")));
    QCOMPARE(lines[6], QString());
  }

  // The frame's rings, read off the painted label: grey at both edges, the
  // brightest in the middle, corners mitred; yellow inside; red text.
  void aboutLabelPaintsGradientFrameAndText() {
    velquist::AboutWindow window;
    auto* label = window.findChild<velquist::AboutLabel*>(QStringLiteral("标签1"));
    QVERIFY(label != nullptr);
    QCOMPARE(label->geometry(), QRect(0, 0, 204, 148));
    QCOMPARE(label->focusPolicy(), Qt::NoFocus);
    const QImage image = label->grab().toImage();
    QCOMPARE(image.size(), QSize(204, 148));

    const int mid = 74;
    const QRgb grey = 0xFF808080;
    for (auto [x, y] : {std::pair{0, mid},
                        {7, mid},
                        {203, mid},
                        {196, mid},
                        {100, 0},
                        {100, 7},
                        {100, 147},
                        {100, 140}}) {
      QCOMPARE(Hex(PixelAt(image, x, y)), Hex(grey));
    }
    // Each side runs symmetrically across its eight pixels, brightest inside.
    for (int ring = 0; ring < 8; ++ring) {
      const QRgb expected = velquist::AboutLabel::FrameColour(ring, 8);
      QCOMPARE(Hex(PixelAt(image, ring, mid)), Hex(expected));
      QCOMPARE(Hex(PixelAt(image, 203 - ring, mid)), Hex(expected));
      QCOMPARE(Hex(PixelAt(image, 100, 147 - ring)), Hex(expected));
      QCOMPARE(expected, velquist::AboutLabel::FrameColour(7 - ring, 8));
    }
    QVERIFY(qRed(velquist::AboutLabel::FrameColour(3, 8)) > 230);
    // Mitred: at (2,5) the left side's ring 2 shows, not the top side's ring 5.
    QCOMPARE(Hex(PixelAt(image, 2, 5)), Hex(velquist::AboutLabel::FrameColour(2, 8)));
    QCOMPARE(Hex(PixelAt(image, 5, 2)), Hex(velquist::AboutLabel::FrameColour(2, 8)));
    QCOMPARE(Hex(PixelAt(image, 5, 5)), Hex(velquist::AboutLabel::FrameColour(5, 8)));
    // Inside: the first line is empty, so the top of the area is yellow.
    QCOMPARE(Hex(PixelAt(image, 8, 8)), Hex(0xFFFFFF00));
    QCOMPARE(Hex(PixelAt(image, 195, 9)), Hex(0xFFFFFF00));
    int red = 0;
    for (int y = 8; y < 140; ++y) {
      for (int x = 8; x < 196; ++x)
        red += qRed(PixelAt(image, x, y)) > 200 && qGreen(PixelAt(image, x, y)) < 60;
    }
    QVERIFY2(red > 100, qPrintable(QString::number(red)));
  }

  void narrowLabelGetsANarrowerFrame() {
    velquist::AboutLabel label(QString{});
    label.resize(40, 10);
    const QImage image = label.grab().toImage();
    // Half the height: five rings, white in the middle one, grey at both ends.
    QCOMPARE(Hex(PixelAt(image, 20, 0)), Hex(0xFF808080));
    QCOMPARE(Hex(PixelAt(image, 20, 2)), Hex(0xFFFFFFFF));
    QCOMPARE(Hex(PixelAt(image, 20, 4)), Hex(0xFF808080));
    QCOMPARE(Hex(PixelAt(image, 20, 5)), Hex(0xFF808080));
    QCOMPARE(Hex(PixelAt(image, 20, 7)), Hex(0xFFFFFFFF));
  }
};

QTEST_MAIN(SecondaryWindowsTest)
#include "secondary_windows_test.moc"
