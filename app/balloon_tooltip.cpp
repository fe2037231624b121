// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/balloon_tooltip.h"
#include "app/balloon_tooltip_testing.h"

#include <QApplication>
#include <QEnterEvent>
#include <QHash>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QRegion>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolTip>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include "app/device_pixels.h"

namespace velquist {

namespace {

// Balloon geometry in pixels: the text's distance from the body's edge, the
// body's corner radius, and the pointer's height, width and distance from
// the body's side.
constexpr int kBalloonPaddingX = 9;
constexpr int kBalloonPaddingY = 6;
constexpr qreal kBalloonRadius = 7.0;
constexpr int kStemHeight = 15;
constexpr int kStemWidth = 15;
constexpr int kStemOffset = 15;
// The pointer's tip stops this far short of the mouse position, so that the
// balloon never lies under the mouse's hot spot.
constexpr int kStemGap = 2;

// A plain tip: padding, and its corner's place below and right of the pointer
// so that the pointer does not cover the text.
constexpr int kPlainPaddingX = 4;
constexpr int kPlainPaddingY = 2;
constexpr QPoint kPlainOffset(2, 16);

// How long a tip stays up when the mouse rests on: Qt's own tooltips' time.
constexpr int kFallAsleepMs = 10000;
// Moving from one tool to the next while a tip is up shows the next sooner.
constexpr int kReshowDivisor = 5;

// The tooltip window itself: it watches its tools' mouse events, arms a
// timer when the mouse comes to rest and paints the tip it laid out.
class TooltipHost : public QWidget {
 public:
  // The host, created on first use with the shape the first caller asks for;
  // it lives until the application object goes.
  static TooltipHost* Instance(TooltipShape shape);
  static TooltipHost* Existing();

  void AddTool(QWidget* control, const QString& text, TooltipPlacement placement);

  bool balloon() const { return balloon_; }
  QStringList ToolLines(const QWidget* control) const;
  const QWidget* ShownTool() const { return isVisible() ? shown_tool_.data() : nullptr; }
  QStringList ShownLines() const { return isVisible() ? lines_ : QStringList(); }
  QPoint anchor() const { return anchor_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  struct Tool {
    QString text;
    TooltipPlacement placement = TooltipPlacement::AtPointer;
  };

  // Where the parts of a laid-out tip go, in logical pixels.
  struct Shape {
    QSize size;       // the whole window
    int bodyTop = 0;  // the body's first row: below the pointer, or 0
    int bodyHeight = 0;
    bool below = true;        // the pointer at the top edge, the body below it
    bool pointerLeft = true;  // the pointer near the left edge
    int padX = 0;
    int padY = 0;
  };

  explicit TooltipHost(bool balloon);
  void Arm(QWidget* control, QPoint globalPos);
  void ShowTip();
  void HideTip();
  void Layout(const QStringList& lines, QPoint anchor, const QScreen& screen);
  // Paints the laid-out tip into picture_ at `ratio` device pixels per
  // logical pixel.
  void Render(qreal ratio);

  bool balloon_;
  QHash<const QObject*, Tool> tools_;
  QPointer<QWidget> hovered_;     // the tool under the mouse
  QPointer<QWidget> shown_tool_;  // the tool whose tip is up
  bool dismissed_ = false;        // hidden by a click or time-out until the mouse leaves
  QPoint last_pos_;               // last pointer position over a tool
  QPoint anchor_;
  QStringList lines_;
  Shape shape_;
  // The tip as painted at the screen's device pixel ratio, with its shape in
  // the alpha channel: drawn at scale 1 and enlarged, its text and outline
  // would come out blocky beside the window's.
  QImage picture_;
  QTimer wake_up_;
  QTimer fall_asleep_;
};

TooltipHost* g_host = nullptr;

void DestroyHost() {
  delete g_host;
  g_host = nullptr;
}

// The logical pixels of a tip `size` large that show any of `picture` (drawn
// at its device pixel ratio), as a window shape. A window's shape is given in
// logical pixels; each covers the device pixels it overlaps, so that nothing
// drawn is cut off.
QRegion OpaqueRegion(const QImage& picture, QSize size) {
  const qreal ratio = picture.devicePixelRatio();
  const auto first = [ratio](int logical) { return static_cast<int>(std::floor(logical * ratio)); };
  const auto end = [ratio](int logical, int limit) {
    return std::min(limit, static_cast<int>(std::ceil((logical + 1) * ratio)));
  };
  const auto shows = [&](int x, int y) {
    for (int dy = first(y); dy < end(y, picture.height()); ++dy) {
      const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(dy));
      for (int dx = first(x); dx < end(x, picture.width()); ++dx) {
        if (qAlpha(line[dx]) != 0) return true;
      }
    }
    return false;
  };
  QRegion region;
  for (int y = 0; y < size.height(); ++y) {
    int x = 0;
    while (x < size.width()) {
      while (x < size.width() && !shows(x, y)) ++x;
      const int start = x;
      while (x < size.width() && shows(x, y)) ++x;
      if (x > start) region += QRect(start, y, x - start, 1);
    }
  }
  return region;
}

// The outline of a balloon in a picture `size` device pixels large, around
// `body` (the centre line of its outline, `line` pixels wide): the rounded
// body and the pointer at its top or bottom edge, on the left or the right.
QPainterPath BalloonShape(const QRectF& body, QSize size, qreal line, qreal ratio, bool below,
                          bool pointerLeft) {
  QPainterPath shape;
  const qreal radius = kBalloonRadius * ratio;
  shape.addRoundedRect(body, radius, radius);
  const int offset = qRound(kStemOffset * ratio);
  const qreal tipX = pointerLeft ? offset + line / 2 : size.width() - offset - line / 2;
  const qreal tipY = below ? line / 2 : size.height() - line / 2;
  // The pointer's foot reaches a line's width into the body so that the
  // union has no seam; one side is upright, the other slants towards the
  // body.
  const qreal footY = below ? body.top() + line : body.bottom() - line;
  const int stemWidth = qRound(kStemWidth * ratio);
  const qreal farX = pointerLeft ? tipX + stemWidth : tipX - stemWidth;
  QPainterPath pointer;
  pointer.moveTo(tipX, tipY);
  pointer.lineTo(tipX, footY);
  pointer.lineTo(farX, footY);
  pointer.closeSubpath();
  return shape.united(pointer).simplified();
}

}  // namespace

QStringList TooltipTextLines(const QString& text) {
  if (text.isEmpty()) return {};
  return text.split(QStringLiteral("\r\n"));
}

TooltipHost* TooltipHost::Instance(TooltipShape shape) {
  if (g_host == nullptr && qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
    g_host = new TooltipHost(shape == TooltipShape::Balloon);
    // Runs at the start of the application's destructor, while widgets can
    // still be deleted.
    qAddPostRoutine(DestroyHost);
  }
  return g_host;
}

TooltipHost* TooltipHost::Existing() { return g_host; }

TooltipHost::TooltipHost(bool balloon)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput |
                           Qt::WindowDoesNotAcceptFocus),
      balloon_(balloon) {
  setAttribute(Qt::WA_TranslucentBackground);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_QuitOnClose, false);
  setObjectName(QStringLiteral("TooltipHost"));
  wake_up_.setSingleShot(true);
  fall_asleep_.setSingleShot(true);
  connect(&wake_up_, &QTimer::timeout, this, &TooltipHost::ShowTip);
  connect(&fall_asleep_, &QTimer::timeout, this, [this] {
    HideTip();
    dismissed_ = true;
  });
}

void TooltipHost::AddTool(QWidget* control, const QString& text, TooltipPlacement placement) {
  if (control == nullptr) return;
  const bool known = tools_.contains(control);
  tools_.insert(control, Tool{text, placement});
  if (known) return;
  control->installEventFilter(this);
  // Without tracking a control reports mouse moves only while a button is
  // held, and the tip would never learn where the pointer rests.
  control->setMouseTracking(true);
  connect(control, &QObject::destroyed, this, [this](QObject* gone) {
    tools_.remove(gone);
    if (shown_tool_.isNull() && isVisible()) HideTip();
    if (hovered_.isNull()) wake_up_.stop();
  });
}

QStringList TooltipHost::ToolLines(const QWidget* control) const {
  const auto found = tools_.constFind(control);
  return found == tools_.constEnd() ? QStringList() : TooltipTextLines(found->text);
}

bool TooltipHost::eventFilter(QObject* watched, QEvent* event) {
  auto* control = qobject_cast<QWidget*>(watched);
  if (control == nullptr || !tools_.contains(watched)) return false;
  switch (event->type()) {
    case QEvent::Enter:
      Arm(control, static_cast<QEnterEvent*>(event)->globalPosition().toPoint());
      break;
    case QEvent::MouseMove: {
      const auto* move = static_cast<QMouseEvent*>(event);
      if (move->buttons() == Qt::NoButton) Arm(control, move->globalPosition().toPoint());
      break;
    }
    case QEvent::Leave:
      if (hovered_ == control) {
        hovered_ = nullptr;
        wake_up_.stop();
        dismissed_ = false;
      }
      if (shown_tool_ == control) HideTip();
      break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      wake_up_.stop();
      HideTip();
      dismissed_ = true;
      break;
    case QEvent::Hide:
      if (hovered_ == control) {
        hovered_ = nullptr;
        wake_up_.stop();
      }
      if (shown_tool_ == control) HideTip();
      break;
    default: break;
  }
  return false;
}

void TooltipHost::Arm(QWidget* control, QPoint globalPos) {
  last_pos_ = globalPos;
  int delay = QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay);
  if (hovered_ != control) {
    if (isVisible()) delay /= kReshowDivisor;
    hovered_ = control;
    dismissed_ = false;
    wake_up_.stop();
    if (shown_tool_ != control) HideTip();
  }
  if (dismissed_ || shown_tool_ == control || wake_up_.isActive()) return;
  wake_up_.start(std::max(delay, 0));
}

void TooltipHost::ShowTip() {
  QWidget* control = hovered_.data();
  if (control == nullptr || !control->isVisible()) return;
  const auto found = tools_.constFind(control);
  if (found == tools_.constEnd()) return;
  const QStringList lines = TooltipTextLines(found->text);
  if (lines.isEmpty()) return;
  const QPoint anchor = found->placement == TooltipPlacement::BelowCentre
                            ? control->mapToGlobal(QPoint(control->width() / 2, control->height()))
                            : last_pos_;
  QScreen* screen = QGuiApplication::screenAt(anchor);
  if (screen == nullptr) screen = control->screen();
  Layout(lines, anchor, *screen);
  shown_tool_ = control;
  show();
  raise();
  update();
  fall_asleep_.start(kFallAsleepMs);
}

void TooltipHost::HideTip() {
  fall_asleep_.stop();
  shown_tool_ = nullptr;
  lines_.clear();
  hide();
}

void TooltipHost::Layout(const QStringList& lines, QPoint anchor, const QScreen& screen) {
  const QRect bounds = screen.geometry();
  const QFontMetrics metrics(QToolTip::font());
  int textWidth = 0;
  for (const QString& line : lines)
    textWidth = std::max(textWidth, metrics.horizontalAdvance(line));
  const int textHeight = metrics.height() + (lines.size() - 1) * metrics.lineSpacing();

  Shape shape;
  shape.padX = balloon_ ? kBalloonPaddingX : kPlainPaddingX;
  shape.padY = balloon_ ? kBalloonPaddingY : kPlainPaddingY;
  shape.bodyHeight = textHeight + 2 * shape.padY;
  const int stem = balloon_ ? kStemHeight : 0;
  const int width = textWidth + 2 * shape.padX;
  const int height = shape.bodyHeight + stem;
  shape.size = QSize(width, height);

  // The body hangs below and to the right of the pointer unless the screen
  // ends there; then it flips up or left, and the pointer with it.
  QPoint origin;
  if (balloon_) {
    shape.below = anchor.y() + kStemGap + height <= bounds.bottom() + 1;
    shape.pointerLeft = anchor.x() - kStemOffset + width <= bounds.right() + 1;
    origin.setX(shape.pointerLeft ? anchor.x() - kStemOffset
                                  : anchor.x() - (width - 1 - kStemOffset));
    origin.setY(shape.below ? anchor.y() + kStemGap : anchor.y() - kStemGap - height + 1);
  } else {
    origin = anchor + kPlainOffset;
    if (origin.y() + height > bounds.bottom() + 1) origin.setY(anchor.y() - height);
    if (origin.x() + width > bounds.right() + 1) origin.setX(bounds.right() + 1 - width);
  }
  origin.setX(std::max(origin.x(), bounds.left()));
  origin.setY(std::max(origin.y(), bounds.top()));
  shape.bodyTop = shape.below ? stem : 0;

  shape_ = shape;
  anchor_ = anchor;
  lines_ = lines;
  Render(screen.devicePixelRatio());
  setGeometry(QRect(origin, shape.size));
  setMask(OpaqueRegion(picture_, shape.size));
}

void TooltipHost::Render(qreal ratio) {
  const Shape& shape = shape_;
  const QPalette palette = QToolTip::palette();
  const QColor base = palette.color(QPalette::Inactive, QPalette::ToolTipBase);
  const QColor ink = palette.color(QPalette::Inactive, QPalette::ToolTipText);

  // As large as the window's own pixels at that ratio.
  picture_ = QImage(shape.size * ratio, QImage::Format_ARGB32_Premultiplied);
  if (picture_.isNull()) return;
  picture_.setDevicePixelRatio(ratio);
  picture_.fill(Qt::transparent);
  QPainter painter(&picture_);
  {
    // The outline on whole device pixels, as wide on every side.
    const DevicePixelPainting device(&painter, QRect(QPoint(0, 0), shape.size));
    const qreal line = device.Width(1);
    const QRectF body =
        QRectF(device.Map(QRect(0, shape.bodyTop, shape.size.width(), shape.bodyHeight)))
            .adjusted(line / 2, line / 2, -line / 2, -line / 2);
    QPainterPath outline;
    if (balloon_) {
      outline = BalloonShape(body, device.rect().size(), line, device.ratio(), shape.below,
                             shape.pointerLeft);
    } else {
      outline.addRect(body);
    }
    painter.setRenderHint(QPainter::Antialiasing, balloon_);
    painter.setPen(QPen(ink, line));
    painter.setBrush(base);
    painter.drawPath(outline);
  }
  const QFont font = QToolTip::font();
  const QFontMetrics metrics(font);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  painter.setFont(font);
  painter.setPen(ink);
  // Plain drawText neither breaks lines nor treats '&' as a mnemonic.
  for (int i = 0; i < lines_.size(); ++i) {
    painter.drawText(QPoint(shape.padX, shape.bodyTop + shape.padY + metrics.ascent() +
                                            i * metrics.lineSpacing()),
                     lines_[i]);
  }
}

void TooltipHost::paintEvent(QPaintEvent* /*event*/) {
  // A tip moved to a screen of another scale since it was laid out.
  if (!picture_.isNull() && picture_.devicePixelRatio() != devicePixelRatioF()) {
    Render(devicePixelRatioF());
  }
  QPainter painter(this);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.drawImage(0, 0, picture_);
}

void AttachTooltip(QWidget* control, const QString& text, TooltipShape shape,
                   TooltipPlacement placement) {
  if (control == nullptr) return;
  if (TooltipHost* host = TooltipHost::Instance(shape)) host->AddTool(control, text, placement);
}

QWidget* testing::TooltipWindow() { return TooltipHost::Existing(); }

bool testing::TooltipIsBalloon() {
  const TooltipHost* host = TooltipHost::Existing();
  return host != nullptr && host->balloon();
}

QStringList testing::TooltipToolLines(const QWidget* control) {
  const TooltipHost* host = TooltipHost::Existing();
  return host != nullptr ? host->ToolLines(control) : QStringList();
}

const QWidget* testing::ShownTooltipTool() {
  const TooltipHost* host = TooltipHost::Existing();
  return host != nullptr ? host->ShownTool() : nullptr;
}

QStringList testing::ShownTooltipLines() {
  const TooltipHost* host = TooltipHost::Existing();
  return host != nullptr ? host->ShownLines() : QStringList();
}

QPoint testing::TooltipAnchor() {
  const TooltipHost* host = TooltipHost::Existing();
  return host != nullptr ? host->anchor() : QPoint();
}

}  // namespace velquist
