// SPDX-License-Identifier: GPL-3.0-or-later
// The real program on a virtual X server, started as a plain session starts
// it and as GNOME does (XDG_CURRENT_DESKTOP=GNOME, so that Qt picks the GTK
// platform theme, and a GTK settings file naming Cantarell 11 as the
// interface font), at Qt's scale factors 1 and 2.
//
// At scale 1 the two pictures may differ only inside the controls whose
// texts hold Latin glyphs (digits, spaces, "*"), which GNOME draws in
// Cantarell instead of DejaVu Sans; the Chinese, drawn by the same fallback
// font at the same size, and every frame, mark and box stay as they were.
// At scale 2 the Chinese may also sit one device pixel lower: Qt gives a line
// of text the largest ascent of the font's families, Cantarell's (11.8 px at
// 12 px) among them even where it draws no glyph, and half a pixel shows once
// the pixels are halved. Everything else stays. The masks come from the
// window definition as this process builds it offscreen.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegion>
#include <QStyle>
#include <QStyleOption>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

#include "app/application.h"
#include "app/interface_font.h"
#include "app/skin_colours.h"
#include "app/window_opening.h"
#include "app/window_opening_testing.h"
#include "tests/app/ui_test_support.h"

using velquist::OpenedWindow;
using velquist::WindowDefinition;
using velquist::testing::BareXProgramEnvironment;

namespace {

const QString kTitle = QStringLiteral("Velquist（双击窗口空白处查看运算公式）");

// Latin glyphs are everything below the CJK blocks: letters, digits, spaces,
// punctuation such as "*".
bool HasLatin(const QString& text) {
  for (const QChar c : text) {
    if (c.unicode() < 0x2E80) return true;
  }
  return false;
}

// A private Xvfb, large enough for the main window at scale 2, through the
// scripts' launcher, which prints the display it chose and holds the server
// until its standard input closes.
class VirtualScreen {
 public:
  bool Start() {
    server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server_.start(
        QStringLiteral(VELQUIST_SOURCE_DIR "/scripts/lib/with-xvfb"),
        {QStringLiteral("--screen"), QStringLiteral("1600x1300x24"), QStringLiteral("--hold")});
    if (!server_.waitForStarted(30000)) return false;
    QByteArray line;
    while (!line.contains('\n') && server_.waitForReadyRead(60000))
      line += server_.readAllStandardOutput();
    display_ = QString::fromLatin1(line.trimmed());
    return display_.startsWith(QLatin1Char(':'));
  }
  ~VirtualScreen() {
    server_.closeWriteChannel();
    if (!server_.waitForFinished(30000)) server_.kill();
  }
  QString display() const { return display_; }

 private:
  QProcess server_;
  QString display_;
};

// Runs a helper program to its end; its standard output, or nothing on failure.
std::optional<QByteArray> RunTool(const QString& program, const QStringList& arguments,
                                  const QProcessEnvironment& environment) {
  QProcess tool;
  tool.setProcessEnvironment(environment);
  tool.start(program, arguments);
  if (!tool.waitForFinished(30000) || tool.exitStatus() != QProcess::NormalExit ||
      tool.exitCode() != 0) {
    return std::nullopt;
  }
  return tool.readAllStandardOutput();
}

// Calls `read` until it gives true; false once 30 s have passed. The bound
// only ends a failure.
template <typename Read>
bool WaitUntil(Read read) {
  QElapsedTimer clock;
  clock.start();
  while (!read()) {
    if (clock.hasExpired(30000)) return false;
    QTest::qWait(20);
  }
  return true;
}

// Returns once the program has read a Shift press sent now: Qt sets the
// window's _NET_WM_USER_TIME as it reads a press (no window manager here to
// move it elsewhere), and before it reads anything more it has handed its
// windows the events read with it and then handled what they posted,
// repaints included, and sent the X server what it drew.
bool ProgramRead(const QString& window, const QProcessEnvironment& environment) {
  const auto userTime = [&] {
    return RunTool(QStringLiteral("xprop"),
                   {QStringLiteral("-id"), window, QStringLiteral("_NET_WM_USER_TIME")},
                   environment)
        .value_or(QByteArray());
  };
  const QByteArray before = userTime();
  if (!RunTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("shift")},
               environment)) {
    return false;
  }
  return WaitUntil([&] { return userTime() != before; });
}

}  // namespace

class DesktopScreensTest : public QObject {
  Q_OBJECT

  QTemporaryDir work_;
  QString gnomeHome_;
  // In window coordinates at scale 1: where the texts with a Latin glyph are
  // drawn, where those without one are, and the left edges of the group and
  // edit boxes.
  QRegion latin_;
  QList<QRect> chinese_;
  QRegion otherChinese_;
  QList<QPoint> outlines_;

  QProcessEnvironment Environment(const QString& display, bool gnome, int scale) const {
    QProcessEnvironment environment =
        BareXProgramEnvironment(QProcessEnvironment::systemEnvironment());
    environment.insert(QStringLiteral("DISPLAY"), display);
    environment.insert(QStringLiteral("HOME"), gnomeHome_ + (gnome ? "" : "/plain"));
    if (gnome) {
      // Qt chooses the GTK theme on its own, as in a GNOME session.
      environment.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("GNOME"));
      environment.insert(QStringLiteral("DESKTOP_SESSION"), QStringLiteral("gnome"));
    }
    if (scale != 1) environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(scale));
    return environment;
  }

  // Starts the program on its own screen, takes the main window's picture
  // and closes it with Esc, as a user would.
  QImage Picture(bool gnome, int scale) {
    VirtualScreen screen;
    if (!screen.Start()) {
      qWarning("Xvfb did not start");
      return {};
    }
    const QProcessEnvironment environment = Environment(screen.display(), gnome, scale);
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QStringLiteral(VELQUIST_PROGRAM), {});
    if (!program.waitForStarted(10000)) return {};
    // xdotool waits for the window itself.
    const QByteArray id =
        RunTool(QStringLiteral("timeout"),
                {QStringLiteral("60"), QStringLiteral("xdotool"), QStringLiteral("search"),
                 QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                 QStringLiteral("--name"), QLatin1Char('^') + kTitle + QLatin1Char('$')},
                environment)
            .value_or(QByteArray())
            .split('\n')
            .value(0)
            .trimmed();
    QImage picture;
    // Drawn as it stays: the program activates its window once it is shown
    // (the X focus moves to it) and draws the focus frame then; two presses
    // read one after the other show that the repaints this posted are done.
    const auto focused = [&] {
      return RunTool(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")}, environment)
                 .value_or(QByteArray())
                 .trimmed() == id;
    };
    if (!id.isEmpty() && WaitUntil(focused) && ProgramRead(QString::fromLatin1(id), environment) &&
        ProgramRead(QString::fromLatin1(id), environment)) {
      const QString file = work_.filePath(
          QStringLiteral("main-%1-%2.png").arg(gnome ? "gnome" : "plain").arg(scale));
      if (RunTool(QStringLiteral("import"),
                  {QStringLiteral("-window"), QString::fromLatin1(id), file}, environment)) {
        picture.load(file);
      }
      RunTool(QStringLiteral("xdotool"),
              {QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::fromLatin1(id),
               QStringLiteral("key"), QStringLiteral("Escape")},
              environment);
    }
    const bool ended = program.waitForFinished(20000);
    if (!ended) program.kill();
    if (!ended || program.exitStatus() != QProcess::NormalExit || program.exitCode() != 0) {
      qWarning("the program did not end with 0 after Esc");
      return {};
    }
    return picture.convertToFormat(QImage::Format_RGB32);
  }

  // Up to 20 pixels where the two pictures differ outside `mask`, given at
  // scale 1.
  static QStringList Differences(const QImage& plain, const QImage& gnome, int scale,
                                 const QRegion& mask) {
    QStringList differences;
    for (int y = 0; y < plain.height(); ++y) {
      for (int x = 0; x < plain.width(); ++x) {
        if (plain.pixel(x, y) == gnome.pixel(x, y) || mask.contains(QPoint(x / scale, y / scale)))
          continue;
        if (differences.size() < 20) differences << QStringLiteral("%1,%2").arg(x).arg(y);
      }
    }
    return differences;
  }

  // Whether `area` (device pixels) of `gnome` shows what `plain` shows there,
  // moved by at most one pixel up or down.
  static bool AlikeWithinAPixel(const QImage& plain, const QImage& gnome, const QRect& area) {
    for (int dy : {0, 1, -1}) {
      bool alike = true;
      for (int y = area.top() + 1; alike && y < area.bottom(); ++y) {
        for (int x = area.left(); alike && x <= area.right(); ++x)
          alike = plain.pixel(x, y) == gnome.pixel(x, y + dy);
      }
      if (alike) return true;
    }
    return false;
  }

  // The whole comparison of one scale's pair; empty when they pass.
  QString Compare(const QImage& plain, const QImage& gnome, int scale) const {
    if (scale == 1) {
      const QStringList differences = Differences(plain, gnome, scale, latin_);
      return differences.isEmpty()
                 ? QString()
                 : QStringLiteral("differ outside the Latin texts at ") + differences.join(' ');
    }
    QRegion texts = latin_ + otherChinese_;
    for (const QRect& r : chinese_) texts += r;
    const QStringList differences = Differences(plain, gnome, scale, texts);
    if (!differences.isEmpty())
      return QStringLiteral("differ outside the texts at ") + differences.join(' ');
    for (const QRect& r : chinese_) {
      const QRect area(r.topLeft() * scale, r.size() * scale);
      if (!AlikeWithinAPixel(plain, gnome, area)) {
        return QStringLiteral("the Chinese text at %1,%2 changed").arg(area.x()).arg(area.y());
      }
    }
    return {};
  }

 private slots:
  void initTestCase() {
    QVERIFY(work_.isValid());
    gnomeHome_ = work_.filePath(QStringLiteral("home"));
    QVERIFY(QDir().mkpath(gnomeHome_ + "/.config/gtk-3.0"));
    QVERIFY(QDir().mkpath(gnomeHome_ + "/plain"));
    QFile settings(gnomeHome_ + "/.config/gtk-3.0/settings.ini");
    QVERIFY(settings.open(QIODevice::WriteOnly));
    settings.write("[Settings]\ngtk-font-name=Cantarell 11\n");
    settings.close();

    // The window as the plain session lays it out.
    velquist::PreparePlatform();
    QVERIFY(velquist::OpenMainWindow());
    QWidget* main = OpenedWindow(WindowDefinition::MainWindow);
    QVERIFY(QTest::qWaitForWindowExposed(main));
    // `flat`: drawn on a plain background, so that a shifted copy of the
    // text can be told from a changed one.
    auto add = [&](const QWidget* control, const QString& text, QRect rect, bool flat = true) {
      const QRect inWindow(control->mapTo(main, rect.topLeft()), rect.size());
      if (HasLatin(text)) {
        latin_ += inWindow;
      } else if (flat && !control->hasFocus()) {
        chinese_ << inWindow;
      } else {
        // On a button's gradient, or inside the focus rectangle, which is
        // sized by the line of text and so may grow by a device pixel too.
        otherChinese_ += inWindow;
      }
    };
    const QMenuBar* menu = main->findChild<QMenuBar*>();
    // The item without the bottom rows, where the bar's own bottom line runs.
    for (QAction* item : menu->actions())
      add(menu, item->text(), menu->actionGeometry(item).adjusted(0, 0, 0, -3));
    for (const QLabel* label : main->findChildren<QLabel*>())
      add(label, label->text(), label->rect());
    for (const QLineEdit* edit : main->findChildren<QLineEdit*>()) {
      // Inside the two-pixel frame: the frame itself must not move.
      add(edit, edit->text(), edit->rect().adjusted(2, 2, -2, -2));
      outlines_ << edit->mapTo(main, QPoint(0, edit->height() / 2));
    }
    // The text parts only: the marks, rings and borders must not move.
    for (const QRadioButton* radio : main->findChildren<QRadioButton*>()) {
      add(radio, radio->text(), radio->rect().adjusted(velquist::skin::kRadioTextX, 0, 0, 0));
    }
    const int face = velquist::skin::kButtonFaceInset;
    for (const QPushButton* button : main->findChildren<QPushButton*>()) {
      add(button, button->text(), button->rect().adjusted(face, face, -face, -face), false);
    }
    for (const QGroupBox* box : main->findChildren<QGroupBox*>()) {
      QStyleOptionGroupBox option;
      option.initFrom(box);
      option.text = box->title();
      option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
      const QRect caption =
          box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
      // A taller Latin family moves the whole caption, never the frame line.
      add(box, box->title(), caption.adjusted(0, 0, 0, 2));
      outlines_ << box->mapTo(main, QPoint(0, box->height() / 2));
    }
    main->close();
    velquist::testing::CloseEverything();
  }

  void gnomeDiffersOnlyInLatinGlyphs_data() {
    QTest::addColumn<int>("scale");
    QTest::newRow("scale 1") << 1;
    QTest::newRow("scale 2") << 2;
  }

  void gnomeDiffersOnlyInLatinGlyphs() {
    QFETCH(int, scale);
    const QImage plain = Picture(false, scale);
    const QImage gnome = Picture(true, scale);
    QVERIFY(!plain.isNull());
    QVERIFY(!gnome.isNull());
    // Without a window manager the picture is the client area, the outer size.
    QCOMPARE(plain.size(), QSize(721, 590) * scale);
    QCOMPARE(gnome.size(), plain.size());
    const QString failure = Compare(plain, gnome, scale);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    // The Latin texts themselves are drawn in another family, so they differ.
    QVERIFY(plain != gnome);

    // Twice the size: every box's outline stands at twice its place.
    const QImage one = scale == 1 ? plain : Picture(false, 1);
    for (const QPoint& edge : outlines_) {
      const QRgb line = one.pixel(edge);
      const QPoint twice = edge * scale;
      const bool found = plain.pixel(twice) == line || plain.pixel(twice + QPoint(1, 0)) == line;
      QVERIFY2(found,
               qPrintable(QStringLiteral("no outline at %1,%2").arg(twice.x()).arg(twice.y())));
    }
  }

  // The pictures in the documentation pass the same comparison.
  void documentedPicturesDifferOnlyInLatinGlyphs() {
    const QDir shots(QStringLiteral(VELQUIST_SOURCE_DIR "/docs/screenshots"));
    for (const auto& [plainName, gnomeName, scale] :
         {std::tuple{"main-window.png", "main-window-gnome.png", 1},
          std::tuple{"main-window-scale-2.png", "main-window-gnome-scale-2.png", 2}}) {
      const QImage plain = QImage(shots.filePath(plainName)).convertToFormat(QImage::Format_RGB32);
      const QImage gnome = QImage(shots.filePath(gnomeName)).convertToFormat(QImage::Format_RGB32);
      QVERIFY2(!plain.isNull() && !gnome.isNull(), gnomeName);
      QCOMPARE(gnome.size(), plain.size());
      const QString failure = Compare(plain, gnome, scale);
      QVERIFY2(failure.isEmpty(), qPrintable(QStringLiteral("%1: %2").arg(gnomeName, failure)));
    }
  }
};

QTEST_MAIN(DesktopScreensTest)
#include "desktop_screens_test.moc"
