// SPDX-License-Identifier: GPL-3.0-or-later
// The real program on a real X server at the scale a desktop sets, where the
// offscreen platform cannot follow: Qt's factor for one screen
// (QT_SCREEN_SCALE_FACTORS) and the X resource Xft.dpi, which Qt turns into
// a factor of its own, at 125 % and 150 %; and Xft.dpi 144 with Qt's scaling
// turned off (QT_ENABLE_HIGHDPI_SCALING=0), where the program must look just
// as at 96 dpi. Each session is a private Xvfb of the project's launcher
// (scripts/lib/with-xvfb, with -noreset so that the resource set with xprop
// outlives xprop's connection). The program is driven through XTEST with
// xdotool and read back from the screen with ImageMagick's import; the
// places of its controls come from the window as this process lays it out
// offscreen at scale 1, scaled as Qt scales them. scaling_test measures the
// same things at Qt's own scale factors offscreen.
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

#include "app/application.h"
#include "app/skin_colours.h"
#include "app/window_opening.h"
#include "tests/app/device_pixel_measures.h"
#include "tests/app/ui_test_support.h"

using namespace velquist;
using namespace velquist::testing;

namespace {

const QString kTitle = QStringLiteral("Velquist（双击窗口空白处查看运算公式）");

// How long a window may take to appear or to settle before the test fails.
constexpr int kPatienceMs = 20000;

// A control of the main window as this process lays it out at scale 1.
struct Control {
  enum Kind { InputBox, ResultBox, Button, GroupBox, Radio, Label, MenuBar } kind;
  QString name;
  QRect place;  // in the window's coordinates
};

// The place of `logical` (window coordinates) in a picture of the window at
// `ratio`: each edge scaled and rounded, as Qt rounds what a widget paints.
QRect Scaled(const QRect& logical, qreal ratio) {
  const int left = qRound(logical.x() * ratio);
  const int top = qRound(logical.y() * ratio);
  return QRect(left, top, qRound((logical.x() + logical.width()) * ratio) - left,
               qRound((logical.y() + logical.height()) * ratio) - top);
}

// One desktop: a private X server with its resources and the program on it.
class Session {
 public:
  // Starts the X server and sets Xft.dpi when `dpi` is given.
  bool StartServer(std::optional<int> dpi) {
    launcher_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    launcher_.start(QStringLiteral(VELQUIST_WITH_XVFB),
                    {QStringLiteral("--screen"), QStringLiteral("1600x1300x24"),
                     QStringLiteral("--noreset"), QStringLiteral("--hold")});
    if (!launcher_.waitForStarted(10000)) return false;
    QByteArray line;
    while (!line.contains('\n') && launcher_.waitForReadyRead(30000))
      line += launcher_.readAllStandardOutput();
    display_ = QString::fromLatin1(line.trimmed());
    if (!display_.startsWith(QLatin1Char(':'))) return false;
    if (dpi) {
      return Tool(QStringLiteral("xprop"),
                  {QStringLiteral("-root"), QStringLiteral("-format"),
                   QStringLiteral("RESOURCE_MANAGER"), QStringLiteral("8s"), QStringLiteral("-set"),
                   QStringLiteral("RESOURCE_MANAGER"), QStringLiteral("Xft.dpi:\t%1\n").arg(*dpi)})
          .has_value();
    }
    return true;
  }

  // Starts the program with `variables` (NAME=VALUE) and waits for its main
  // window; its X id, or nothing.
  std::optional<QString> StartProgram(const QStringList& variables) {
    QProcessEnvironment environment = BareXProgramEnvironment(Environment());
    for (const QString& variable : variables) {
      environment.insert(variable.section(QLatin1Char('='), 0, 0),
                         variable.section(QLatin1Char('='), 1));
    }
    program_.setProcessEnvironment(environment);
    program_.setProcessChannelMode(QProcess::ForwardedChannels);
    program_.start(QStringLiteral(VELQUIST_PROGRAM), {});
    if (!program_.waitForStarted(10000)) return std::nullopt;
    const QString id = WaitForWindow(QStringLiteral("--name"), QLatin1Char('^') + kTitle + '$');
    if (id.isEmpty()) return std::nullopt;
    return id;
  }

  ~Session() {
    if (program_.state() != QProcess::NotRunning) {
      program_.terminate();
      if (!program_.waitForFinished(10000)) program_.kill();
    }
    if (launcher_.state() != QProcess::NotRunning) {
      // The launcher keeps its server until its standard input closes.
      launcher_.closeWriteChannel();
      if (!launcher_.waitForFinished(10000)) launcher_.terminate();
      launcher_.waitForFinished(10000);
    }
  }

  // Runs a helper to its end on this display; its standard output.
  std::optional<QByteArray> Tool(const QString& name, const QStringList& arguments) const {
    QProcess tool;
    tool.setProcessEnvironment(Environment());
    tool.start(name, arguments);
    if (!tool.waitForFinished(30000) || tool.exitStatus() != QProcess::NormalExit ||
        tool.exitCode() != 0) {
      return std::nullopt;
    }
    return tool.readAllStandardOutput();
  }

  // The first visible window that xdotool finds by `how` and `what`, other
  // than `besides`, once there is one.
  QString WaitForWindow(const QString& how, const QString& what,
                        const QString& besides = {}) const {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < kPatienceMs) {
      const QByteArray found =
          Tool(QStringLiteral("xdotool"),
               {QStringLiteral("search"), QStringLiteral("--onlyvisible"), how, what})
              .value_or(QByteArray());
      for (const QByteArray& line : found.split('\n')) {
        const QString id = QString::fromLatin1(line.trimmed());
        if (!id.isEmpty() && id != besides) return id;
      }
      QTest::qWait(50);
    }
    return {};
  }

  // The window's place on the screen, in the screen's pixels.
  QRect Geometry(const QString& id) const {
    QHash<QString, int> values;
    const QByteArray shell = Tool(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"),
                                                              QStringLiteral("--shell"), id})
                                 .value_or(QByteArray());
    for (const QByteArray& line : shell.split('\n')) {
      const QList<QByteArray> pair = line.trimmed().split('=');
      if (pair.size() == 2) values.insert(QString::fromLatin1(pair[0]), pair[1].toInt());
    }
    return QRect(values.value(QStringLiteral("X")), values.value(QStringLiteral("Y")),
                 values.value(QStringLiteral("WIDTH")), values.value(QStringLiteral("HEIGHT")));
  }

  // What the screen shows of `area`, once two readings a moment apart agree:
  // a window is drawn some time after it is mapped or changed.
  QImage Picture(const QRect& area, const std::function<bool(const QImage&)>& ready = {}) const {
    QImage previous;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < kPatienceMs) {
      const QImage now = Read(area);
      if (!now.isNull() && now == previous && (!ready || ready(now))) return now;
      previous = now;
      QTest::qWait(100);
    }
    return {};
  }

  bool Do(const QStringList& arguments) const {
    return Tool(QStringLiteral("xdotool"), arguments).has_value();
  }

 private:
  QProcessEnvironment Environment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display_);
    return environment;
  }

  QImage Read(const QRect& area) const {
    const QString file = work_.filePath(QStringLiteral("screen.png"));
    const QString crop = QStringLiteral("%1x%2+%3+%4")
                             .arg(area.width())
                             .arg(area.height())
                             .arg(area.x())
                             .arg(area.y());
    if (!Tool(QStringLiteral("import"),
              {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("-crop"), crop,
               QStringLiteral("+repage"), file})) {
      return {};
    }
    return QImage(file).convertToFormat(QImage::Format_RGB32);
  }

  QTemporaryDir work_;
  QProcess launcher_;
  QProcess program_;
  QString display_;
};

// The main window's picture, its place on the screen and its X id.
struct MainPicture {
  QString id;
  QRect geometry;
  QImage image;
};

}  // namespace

class ScalingX11Test : public QObject {
  Q_OBJECT

  QList<Control> controls_;
  QSize windowSize_;

  const Control& Find(const QString& name) const {
    static const Control none{Control::Label, {}, {}};
    for (const Control& c : controls_)
      if (c.name == name) return c;
    return none;
  }

  static std::optional<MainPicture> OpenMain(Session& session, const QStringList& variables) {
    const std::optional<QString> id = session.StartProgram(variables);
    if (!id) return std::nullopt;
    MainPicture main{*id, session.Geometry(*id), {}};
    main.image = session.Picture(main.geometry);
    if (main.image.isNull()) return std::nullopt;
    return main;
  }

 private slots:
  void initTestCase() {
    // The window as the program lays it out, at scale 1.
    PreparePlatform();
    QVERIFY(OpenMainWindow());
    QWidget* main = OpenedWindow(WindowDefinition::MainWindow);
    QVERIFY(QTest::qWaitForWindowExposed(main));
    // Without a window manager the window is its outer size, frame included
    // (the offscreen platform takes a frame of its own away).
    windowSize_ = FrameOf(WindowDefinition::MainWindow).outerSize;
    const auto add = [&](Control::Kind kind, const QWidget* widget, const QString& name) {
      controls_.append({kind, name, QRect(widget->mapTo(main, QPoint(0, 0)), widget->size())});
    };
    for (const QLineEdit* edit : main->findChildren<QLineEdit*>()) {
      add(edit->isReadOnly() ? Control::ResultBox : Control::InputBox, edit, edit->objectName());
    }
    for (const QPushButton* button : main->findChildren<QPushButton*>())
      add(Control::Button, button, button->objectName());
    for (const QGroupBox* box : main->findChildren<QGroupBox*>())
      add(Control::GroupBox, box, box->objectName());
    add(Control::Radio, main->findChild<QWidget*>(QStringLiteral("圆周长")),
        QStringLiteral("圆周长"));
    for (const QLabel* label : main->findChildren<QLabel*>()) {
      if (label->text() == QStringLiteral("圆 的 直 径"))
        add(Control::Label, label, QStringLiteral("label"));
    }
    const QMenuBar* bar = main->findChild<QMenuBar*>();
    controls_.append(
        {Control::MenuBar, QStringLiteral("menu bar"),
         QRect(bar->mapTo(main, QPoint(0, 0)), QSize(windowSize_.width(), bar->height()))});
    main->close();
    CloseEverything();
  }

  void scaledDesktopIsCrisp_data() {
    QTest::addColumn<QStringList>("variables");
    QTest::addColumn<int>("dpi");  // Xft.dpi, or 0 for none
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("QT_SCREEN_SCALE_FACTORS 1.25")
        << QStringList{QStringLiteral("QT_SCREEN_SCALE_FACTORS=1.25")} << 0 << 1.25;
    QTest::newRow("QT_SCREEN_SCALE_FACTORS 1.5")
        << QStringList{QStringLiteral("QT_SCREEN_SCALE_FACTORS=1.5")} << 0 << 1.5;
    QTest::newRow("Xft.dpi 120") << QStringList{} << 120 << 1.25;
    QTest::newRow("Xft.dpi 144") << QStringList{} << 144 << 1.5;
  }

  // The frames, the menu bar's line, the dotted focus rectangle and the
  // balloon, measured on the screen.
  void scaledDesktopIsCrisp() {
    QFETCH(QStringList, variables);
    QFETCH(int, dpi);
    QFETCH(qreal, ratio);
    Session session;
    QVERIFY(session.StartServer(dpi > 0 ? std::optional<int>(dpi) : std::nullopt));
    const std::optional<MainPicture> main = OpenMain(session, variables);
    QVERIFY(main.has_value());
    QCOMPARE(main->image.size(), Scaled(QRect(QPoint(0, 0), windowSize_), ratio).size());

    // Every frame's lines, as wide on one side as on the other.
    QStringList uneven;
    int measured = 0;
    for (const Control& c : controls_) {
      const QRect place = Scaled(c.place, ratio);
      FrameSides sides;
      QRgb outer = 0;
      switch (c.kind) {
        case Control::InputBox:
          sides = MeasureFrame(main->image, place, 1, 1);
          outer = skin::kEditOuterLine[0];
          break;
        case Control::ResultBox:
          sides = MeasureFrame(main->image, place, 2, 2);
          outer = skin::kEditOuterLine[0];
          break;
        case Control::Button:
          sides = MeasureFrame(main->image, place, 2, 1);
          outer = skin::kButtonBorder;
          break;
        case Control::GroupBox:
          // The top edge runs through the caption.
          sides = MeasureFrame(main->image, place, 1, 1);
          sides.top = sides.bottom;
          outer = skin::kGroupFrame;
          break;
        default: continue;
      }
      ++measured;
      const bool whole =
          !sides.left.isEmpty() && (sides.left[0].colour & 0xFFFFFFu) == (outer & 0xFFFFFFu);
      if (!sides.Even() || !whole) uneven << c.name + QStringLiteral(": ") + sides.Describe();
    }
    qInfo("%d frames, %lld uneven", measured, static_cast<long long>(uneven.size()));
    QCOMPARE(measured, 44);
    QVERIFY2(uneven.isEmpty(), qPrintable(uneven.join(QLatin1Char('\n'))));

    // The menu bar's bottom line, right across.
    const QRgb ground = main->image.pixel(main->image.width() - 2, 2);
    const LineGaps line = MeasureBottomLine(
        main->image, Scaled(Find(QStringLiteral("menu bar")).place, ratio), ground, 4);
    qInfo("menu bar line: %lld rows, %lld gaps", static_cast<long long>(line.rows.size()),
          static_cast<long long>(line.gaps.size()));
    QVERIFY(!line.rows.isEmpty());
    QVERIFY2(line.gaps.isEmpty(), qPrintable(QString::number(line.gaps.value(0))));

    // The circle's button takes the focus from the keyboard: a click on
    // "周长" (selected already) gives the window and that button the focus,
    // and Shift+Tab goes back through "面积" to "计算".
    const QRect button = Scaled(Find(QStringLiteral("圆计算")).place, ratio);
    const int band = int(std::ceil((skin::kButtonFaceInset + 1) * ratio));
    const auto focused = [&](const QImage& picture) {
      return !picture.isNull() &&
             MeasureDottedRectangle(picture, button, band, skin::kButtonCaption).top > 0;
    };
    const QPoint radio =
        main->geometry.topLeft() + Scaled(Find(QStringLiteral("圆周长")).place, ratio).center();
    QVERIFY(session.Do({QStringLiteral("mousemove"), QString::number(radio.x()),
                        QString::number(radio.y()), QStringLiteral("click"), QStringLiteral("1")}));
    QImage picture;
    for (int tabs = 0; tabs < 4 && !focused(picture); ++tabs) {
      QVERIFY(session.Do({QStringLiteral("key"), QStringLiteral("shift+Tab")}));
      picture = session.Picture(main->geometry);
    }
    const DottedSides dots = MeasureDottedRectangle(picture, button, band, skin::kButtonCaption);
    qInfo("focus rectangle: %s", qPrintable(dots.Describe()));
    QVERIFY2(dots.Spread() <= 0.05 && dots.top >= 0.4 && dots.top <= 0.6,
             qPrintable(dots.Describe()));

    // The balloon of the diameter box, beside the label before the box.
    const QRect label = Scaled(Find(QStringLiteral("label")).place, ratio);
    const double labelShare = RepeatShare(main->image, label, IsDark);
    const QRect diameter = Scaled(Find(QStringLiteral("圆直径编辑框")).place, ratio);
    const QPoint pointer = main->geometry.topLeft() + diameter.topLeft() +
                           QPoint(qRound(30 * ratio), qRound(10 * ratio));
    QVERIFY(session.Do(
        {QStringLiteral("mousemove"), QString::number(pointer.x()), QString::number(pointer.y())}));
    const QString tipId =
        session.WaitForWindow(QStringLiteral("--classname"), QStringLiteral("velquist"), main->id);
    QVERIFY2(!tipId.isEmpty(), "no balloon appeared");
    const QRect tip = session.Geometry(tipId);
    const QImage balloon = session.Picture(tip);
    QVERIFY(!balloon.isNull());
    // The body below or above the pointer; its text area and its outline.
    const int stem = qRound(15 * ratio);
    const bool below = tip.top() > pointer.y();
    const QRect body(0, below ? stem : 0, tip.width(), tip.height() - stem);
    const int margin = qRound(4 * ratio);
    const double balloonShare =
        RepeatShare(balloon, body.adjusted(margin, margin, -margin, -margin), IsDark);
    QImage canvas(balloon.size() + QSize(4, 4), QImage::Format_RGB32);
    canvas.fill(Qt::magenta);
    {
      QPainter painter(&canvas);
      painter.drawImage(2, 2, balloon);
    }
    const FrameSides outline = MeasureFrame(canvas, body.translated(2, 2), 1, 1);
    qInfo("repeated rows and columns: balloon %.1f %%, label %.1f %%; balloon outline: %s",
          balloonShare * 100, labelShare * 100, qPrintable(outline.Describe()));
    QVERIFY2(balloonShare <= labelShare + 0.05,
             qPrintable(QStringLiteral("balloon %1, label %2").arg(balloonShare).arg(labelShare)));
    QVERIFY2(outline.Even(), qPrintable(outline.Describe()));
  }

  // With Qt's scaling off on a 144-dpi screen the program looks as at 96 dpi,
  // to the pixel: the main window and a message box.
  void scalingOffLooksAsAtScale1() {
    QList<MainPicture> mains;
    QList<QImage> boxes;
    for (const int dpi : {96, 144}) {
      Session session;
      QVERIFY(session.StartServer(dpi));
      const QStringList variables =
          dpi == 96 ? QStringList{} : QStringList{QStringLiteral("QT_ENABLE_HIGHDPI_SCALING=0")};
      std::optional<MainPicture> main = OpenMain(session, variables);
      QVERIFY(main.has_value());
      // The circle's "计算" with its diameter box empty.
      const QPoint button =
          main->geometry.topLeft() + Find(QStringLiteral("圆计算")).place.center();
      QVERIFY(
          session.Do({QStringLiteral("mousemove"), QString::number(button.x()),
                      QString::number(button.y()), QStringLiteral("click"), QStringLiteral("1")}));
      const QString box =
          session.WaitForWindow(QStringLiteral("--name"), QStringLiteral("^信息：$"));
      QVERIFY2(!box.isEmpty(), "no message box appeared");
      const QImage picture = session.Picture(session.Geometry(box));
      QVERIFY(!picture.isNull());
      qInfo("%d dpi%s: main window %dx%d, message box %dx%d", dpi, dpi == 96 ? "" : ", scaling off",
            main->image.width(), main->image.height(), picture.width(), picture.height());
      mains << *main;
      boxes << picture;
    }
    QCOMPARE(mains[1].image.size(), mains[0].image.size());
    QVERIFY(mains[1].image == mains[0].image);
    QCOMPARE(boxes[1].size(), boxes[0].size());
    QVERIFY(boxes[1] == boxes[0]);
  }
};

QTEST_MAIN(ScalingX11Test)
#include "scaling_x11_test.moc"
