// SPDX-License-Identifier: GPL-3.0-or-later
// The main window at a desktop's scale factor, measured in device pixels.
// CTest runs this at QT_SCALE_FACTOR 1, 1.25, 1.5, 1.75 and 2 on the
// offscreen platform, which scales as a desktop does: every line of the skin
// must land on whole device pixels, as wide on one side of a frame as on the
// other; the dotted focus rectangle must be inked alike on its four sides; the
// balloon and the radio marks' gradients must be drawn at the screen's
// resolution, not drawn small and enlarged; and the menu bar's bottom line
// must run unbroken. Each test prints its figures.
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolTip>

#include "app/application.h"
#include "app/balloon_tooltip_testing.h"
#include "app/edit_box.h"
#include "app/main_window.h"
#include "app/skin_colours.h"
#include "app/window_opening.h"
#include "app/window_opening_testing.h"
#include "tests/app/device_pixel_measures.h"
#include "tests/app/ui_test_support.h"

using namespace velquist;
using namespace velquist::testing;

namespace {

QString Hex(QRgb colour) {
  return QStringLiteral("#%1").arg(colour & 0xFFFFFFu, 6, 16, QLatin1Char('0'));
}

QRgb Face() { return QApplication::palette().color(QPalette::Normal, QPalette::Button).rgb(); }

}  // namespace

class ScalingTest : public QObject {
  Q_OBJECT

  MainWindow* window_ = nullptr;
  qreal ratio_ = 1;

  QImage Picture() const { return window_->grab().toImage().convertToFormat(QImage::Format_RGB32); }
  QRect Device(const QWidget* control) const { return DeviceRect(control, window_, ratio_); }
  // A rectangle given in `control`'s coordinates, in device pixels of the
  // window's picture.
  QRect Device(const QWidget* control, const QRect& inside) const {
    const QPoint origin = control->mapTo(window_, inside.topLeft());
    const int left = qRound(origin.x() * ratio_);
    const int top = qRound(origin.y() * ratio_);
    return QRect(left, top, qRound((origin.x() + inside.width()) * ratio_) - left,
                 qRound((origin.y() + inside.height()) * ratio_) - top);
  }
  void MoveMouseAway() { QTest::mouseMove(window_, QPoint(window_->width() - 5, 5)); }

 private slots:
  void initTestCase() {
    // As the program starts: the skin's style prepared, its colours and the
    // interface font, then the main window with its skin and tooltips.
    PreparePlatform();
    QVERIFY(OpenMainWindow());
    window_ = static_cast<MainWindow*>(OpenedWindow(WindowDefinition::MainWindow));
    QVERIFY(QTest::qWaitForWindowExposed(window_));
    // At the screen's corner: the offscreen platform maps a pointer's place
    // into a window wrongly at scale factors above 1.25 when the window does
    // not start at 0,0.
    window_->move(0, 0);
    ratio_ = window_->devicePixelRatioF();
    qInfo("device pixel ratio %g", ratio_);
    MoveMouseAway();
  }

  void cleanupTestCase() { CloseEverything(); }

  // Every edit box's two lines and every button's border and ring, from the
  // outside in, on each side; group boxes' frame lines.
  void frameLinesAreWholeAndEven() {
    window_->Control(control::圆周率小数点编辑框)->setFocus();
    const QImage picture = Picture();
    QStringList uneven;
    QMap<QString, int> seen;  // each distinct set of widths, with how often it came
    const auto note = [&](const QString& kind, const QWidget* control, const FrameSides& sides) {
      const QString widths =
          QStringLiteral("%1: left %2 right %3 top %4 bottom %5")
              .arg(kind)
              .arg(FrameSides::Describe(sides.left), FrameSides::Describe(sides.right),
                   FrameSides::Describe(sides.top), FrameSides::Describe(sides.bottom));
      ++seen[widths];
      if (!sides.Even()) uneven << control->objectName() + QStringLiteral(": ") + sides.Describe();
    };
    int controls = 0;
    for (const EditBox* edit : window_->findChildren<EditBox*>()) {
      // Read-only boxes: the outer line, the inner line in button face, then
      // the white text area; input boxes' inner line is as white as their
      // text area.
      const int lines = edit->isReadOnly() ? 2 : 1;
      const FrameSides sides = MeasureFrame(picture, Device(edit), lines, lines);
      note(edit->isReadOnly() ? QStringLiteral("result box") : QStringLiteral("input box"), edit,
           sides);
      for (const QList<Run>& side : {sides.left, sides.right, sides.top, sides.bottom}) {
        QVERIFY2(!side.isEmpty() && side[0].colour == (skin::kEditOuterLine[0] | 0xFF000000u),
                 qPrintable(edit->objectName() + QStringLiteral(": ") + sides.Describe()));
        if (lines == 2) QCOMPARE(Hex(side.value(1).colour), Hex(Face()));
      }
      ++controls;
    }
    for (const QPushButton* button : window_->findChildren<QPushButton*>()) {
      // Across: the border, then the ring; down, the ring's rows each take
      // their own colour of the gradient, so only the border counts.
      FrameSides sides = MeasureFrame(picture, Device(button), 2, 1);
      note(QStringLiteral("button"), button, sides);
      for (const QList<Run>& side : {sides.left, sides.right, sides.top, sides.bottom}) {
        QVERIFY2(!side.isEmpty() && side[0].colour == (skin::kButtonBorder | 0xFF000000u),
                 qPrintable(button->objectName() + QStringLiteral(": ") + sides.Describe()));
      }
      ++controls;
    }
    for (const QGroupBox* box : window_->findChildren<QGroupBox*>()) {
      // Left, right and bottom: the top edge runs through the caption.
      FrameSides sides = MeasureFrame(picture, Device(box), 1, 1);
      sides.top = sides.bottom;
      note(QStringLiteral("group box"), box, sides);
      QCOMPARE(Hex(sides.left.value(0).colour), Hex(skin::kGroupFrame));
    }
    QCOMPARE(controls, 36);
    for (auto it = seen.cbegin(); it != seen.cend(); ++it)
      qInfo("%dx %s", it.value(), qPrintable(it.key()));
    qInfo("uneven: %lld of %d edit boxes and buttons, %lld with group boxes",
          static_cast<long long>(std::count_if(
              uneven.cbegin(), uneven.cend(),
              [](const QString& s) { return !s.startsWith(QStringLiteral("分组框")); })),
          controls, static_cast<long long>(uneven.size()));
    QVERIFY2(uneven.isEmpty(), qPrintable(uneven.join(QLatin1Char('\n'))));
  }

  // A focused button's dotted rectangle: each side inked alike.
  void focusRectangleIsEven() {
    auto* button = window_->Control<QPushButton>(control::圆计算);
    button->setFocus(Qt::TabFocusReason);
    QVERIFY(button->hasFocus());
    const QImage picture = Picture();
    const int band = int(std::ceil((skin::kButtonFaceInset + 1) * ratio_));
    const DottedSides sides =
        MeasureDottedRectangle(picture, Device(button), band, skin::kButtonCaption);
    qInfo("focus rectangle: %s", qPrintable(sides.Describe()));
    QVERIFY2(sides.Spread() <= 0.05, qPrintable(sides.Describe()));
    QVERIFY2(sides.top >= 0.4 && sides.top <= 0.6, qPrintable(sides.Describe()));
    QCOMPARE(sides.bottomRows, sides.topRows);
    QCOMPARE(sides.leftColumns, sides.topRows);
    QCOMPARE(sides.rightColumns, sides.topRows);
    window_->Control(control::圆周率小数点编辑框)->setFocus();
  }

  // The balloon's text beside a label's: neither repeats its rows or columns
  // more than a text drawn at the screen's resolution does.
  void balloonIsAsSharpAsALabel() {
    const QImage picture = Picture();
    const QLabel* label = nullptr;
    for (const QLabel* l : window_->findChildren<QLabel*>()) {
      if (l->text() == QStringLiteral("圆 的 直 径")) label = l;
    }
    QVERIFY(label != nullptr);
    const double labelShare = RepeatShare(picture, Device(label), IsDark);

    QWidget* diameter = window_->Control(control::圆直径编辑框);
    MoveMouseAway();
    QTest::mouseMove(diameter, QPoint(30, 10));
    QTRY_COMPARE_WITH_TIMEOUT(ShownTooltipTool(), diameter, 5000);
    QWidget* tip = TooltipWindow();
    QImage balloon = tip->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    balloon.setDevicePixelRatio(1);
    QCOMPARE(balloon.size(), tip->size() * ratio_);  // the window's own pixels
    // The body, without its outline: below the pointer when the tip hangs
    // below it, else above.
    const bool below = tip->geometry().top() > TooltipAnchor().y();
    const int bodyHeight = tip->height() - 15;
    const QRect body(4, (below ? 15 : 0) + 4, tip->width() - 8, bodyHeight - 8);
    const QRect area(qRound(body.x() * ratio_), qRound(body.y() * ratio_),
                     qRound(body.width() * ratio_), qRound(body.height() * ratio_));
    const double balloonShare = RepeatShare(balloon, area, IsDark);
    // The outline across the middle of the body, seen on a ground of its own.
    QImage canvas(balloon.size() + QSize(4, 4), QImage::Format_ARGB32);
    canvas.fill(Qt::magenta);
    {
      QPainter painter(&canvas);
      painter.drawImage(2, 2, balloon);
    }
    const int bodyTop = below ? 15 : 0;
    const QRect bodyPixels(2, 2 + qRound(bodyTop * ratio_), balloon.width(),
                           qRound((bodyTop + bodyHeight) * ratio_) - qRound(bodyTop * ratio_));
    const FrameSides outline = MeasureFrame(canvas, bodyPixels, 1, 1);
    qInfo("repeated rows and columns: balloon %.1f %%, label %.1f %%; balloon outline: %s",
          balloonShare * 100, labelShare * 100, qPrintable(outline.Describe()));
    MoveMouseAway();
    QTRY_VERIFY(ShownTooltipTool() == nullptr);
    QVERIFY(labelShare >= 0 && balloonShare >= 0);
    QVERIFY2(balloonShare <= labelShare + 0.05,
             qPrintable(QStringLiteral("balloon %1, label %2").arg(balloonShare).arg(labelShare)));
    const QRgb ink = QToolTip::palette().color(QPalette::Inactive, QPalette::ToolTipText).rgb();
    QVERIFY2(outline.Even() && outline.left.value(0).colour == ink, qPrintable(outline.Describe()));
  }

  // The body of an unselected radio mark: a gradient in both directions, so
  // that at the screen's resolution no row or column repeats the one before.
  void radioGradientIsMadeAtTheDeviceRatio() {
    auto* radio = window_->Control<QRadioButton>(control::圆面积);
    QVERIFY(!radio->isChecked());
    const QImage picture = Picture();
    const int top = (radio->height() - skin::kRadioMarkSize) / 2;
    const QRect body =
        Device(radio, QRect(4, top + 4, skin::kRadioMarkSize - 8, skin::kRadioMarkSize - 8));
    const double share = RepeatShare(picture, body);
    qInfo("radio mark's body: %.1f %% of rows and columns repeated", share * 100);
    QVERIFY2(share <= 0.05, qPrintable(QString::number(share)));
  }

  // The menu bar's bottom line, right across the window.
  void menuBarLineIsWhole() {
    const QImage picture = Picture();
    const QMenuBar* bar = window_->menuBar();
    const QRgb ground = QApplication::palette().color(QPalette::Window).rgb();
    const LineGaps line =
        MeasureBottomLine(picture, Device(bar), ground, int(std::ceil(3 * ratio_)));
    QStringList gaps;
    for (int x : line.gaps) gaps << QString::number(x);
    qInfo("menu bar line: %lld rows, gaps at x = %s", static_cast<long long>(line.rows.size()),
          qPrintable(gaps.join(QLatin1Char(' '))));
    QVERIFY(!line.rows.isEmpty());
    QVERIFY2(line.gaps.isEmpty(), qPrintable(gaps.join(QLatin1Char(' '))));
  }
};

QTEST_MAIN(ScalingTest)
#include "scaling_test.moc"
