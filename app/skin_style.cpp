// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/skin_style.h"

#include <QApplication>
#include <QGroupBox>
#include <QIconEngine>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOption>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "app/device_pixels.h"

namespace velquist {

namespace {

using namespace skin;

// The system's button face: the surroundings a control's outer pixels blend
// into, the same whatever state the control is in.
QColor ButtonFace(const QStyleOption* option) {
  return option->palette.color(QPalette::Normal, QPalette::Button);
}

bool IsSkinnedPushButton(const QStyleOption* option, const QWidget* widget) {
  const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
  if (button == nullptr || qobject_cast<const QPushButton*>(widget) == nullptr) return false;
  // Flat buttons, menu buttons and buttons that show only a picture keep the
  // system look.
  if (button->features & (QStyleOptionButton::Flat | QStyleOptionButton::HasMenu)) return false;
  return !(button->text.isEmpty() && !button->icon.isNull());
}

bool IsSkinnedRadioButton(const QStyleOption* option, const QWidget* widget) {
  return qstyleoption_cast<const QStyleOptionButton*>(option) != nullptr &&
         qobject_cast<const QRadioButton*>(widget) != nullptr;
}

bool IsSkinnedEditFrame(const QStyleOption* option, const QWidget* widget) {
  const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
  return frame != nullptr && frame->lineWidth > 0 &&
         qobject_cast<const QLineEdit*>(widget) != nullptr;
}

bool IsSkinnedGroupBox(const QStyleOptionComplex* option) {
  const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
  // A checkable group box's title is a check box the skin does not draw.
  return box != nullptr && !(box->subControls & QStyle::SC_GroupBoxCheckBox);
}

// Qt's styles scale their own measures (margins, spacings, icon sizes, menu
// paddings) by the screen's dpi over 96 unless told to take 96. With high-dpi
// scaling on they see 96 dpi at any scale factor, and Qt enlarges everything
// alike; with it off (QT_ENABLE_HIGHDPI_SCALING=0) a 144-dpi screen makes
// them half as large again while the program's 12-pixel font stays, and a
// message box grows from 176 x 73 to 200 x 98, its icon and margins large
// around small text. The program's windows are drawn for 96 dpi, so while
// the skin is on, the system style beneath it measures and draws as at 96
// dpi: for as long as one of these lives, the application takes 96 dpi for
// the styles (Qt reads the attribute at each measure).
class SystemStyleAt96Dpi {
 public:
  SystemStyleAt96Dpi() : set_(!QCoreApplication::testAttribute(Qt::AA_Use96Dpi)) {
    if (set_) QCoreApplication::setAttribute(Qt::AA_Use96Dpi, true);
  }
  ~SystemStyleAt96Dpi() {
    if (set_) QCoreApplication::setAttribute(Qt::AA_Use96Dpi, false);
  }
  SystemStyleAt96Dpi(const SystemStyleAt96Dpi&) = delete;
  SystemStyleAt96Dpi& operator=(const SystemStyleAt96Dpi&) = delete;

 private:
  bool set_;
};

void FillGradient(QPainter* painter, const QRect& rect, const CornerGradient& gradient) {
  if (rect.isEmpty()) return;
  painter->drawImage(rect.topLeft(), CornerGradientImage(rect.size(), gradient));
}

// A brush that paints `gradient` over `rect`, for shapes that are not
// rectangles; the pixels it covers fully take the gradient's exact colours.
QBrush GradientBrush(const QRectF& rect, const CornerGradient& gradient) {
  QBrush brush(CornerGradientImage(rect.size().toSize(), gradient));
  brush.setTransform(QTransform::fromTranslate(rect.x(), rect.y()));
  return brush;
}

// The classic dotted focus rectangle, on whole device pixels: dots `dot`
// pixels square along the inside of `rect`, every other one inked, as every
// other pixel is at scale 1. The dots alternate along each side from its
// start, so that all four sides are inked alike at any scale; their phase is
// that of the rectangle's corner counted in dots from `origin` (the widget's
// corner), which at scale 1 is the parity of x + y.
void DrawDottedRectangle(QPainter* painter, const QRect& rect, int dot, QPoint origin,
                         const QColor& colour) {
  if (rect.width() < 2 || rect.height() < 2 || dot < 1) return;
  const int phase = (rect.left() - origin.x()) / dot + (rect.top() - origin.y()) / dot;
  const int lastColumn = (rect.width() - 1) / dot;
  const int lastRow = (rect.height() - 1) / dot;
  const auto square = [&](int column, int row, int x, int y) {
    if ((phase + column + row) % 2 != 0) return;
    painter->fillRect(QRect(x, y, dot, dot).intersected(rect), colour);
  };
  for (int column = 0; column <= lastColumn; ++column) {
    const int x = rect.left() + column * dot;
    square(column, 0, x, rect.top());
    square(column, lastRow, x, rect.bottom() + 1 - dot);
  }
  for (int row = 1; row < lastRow; ++row) {
    const int y = rect.top() + row * dot;
    square(0, row, rect.left(), y);
    square(lastColumn, row, rect.right() + 1 - dot, y);
  }
}

// The dotted rectangle along the inside of `logical`, a rectangle in the
// painter's coordinates.
void DrawFocusRectangle(QPainter* painter, const QRect& logical, const QColor& colour) {
  const DevicePixelPainting device(painter, logical);
  painter->setRenderHint(QPainter::Antialiasing, false);
  DrawDottedRectangle(painter, device.rect(), device.Width(1), device.Origin(), colour);
}

// A push button's rings, from its edge inwards, in device pixels: the outer
// line, the border, the ring and the face. Each line is a whole number of
// pixels, as wide on every side.
struct ButtonRings {
  QRect outer;
  QRect border;
  QRect ring;
  QRect face;
};

ButtonRings ButtonGeometry(const DevicePixelPainting& device) {
  ButtonRings rings;
  rings.outer = device.rect();
  rings.border = Inset(rings.outer, device.Width(kButtonBorderInset));
  rings.ring = Inset(rings.border, device.Width(kButtonRingInset - kButtonBorderInset));
  rings.face = Inset(rings.ring, device.Width(kButtonRingWidth));
  return rings;
}

const CornerGradient& RingGradient(QStyle::State state, bool isDefault) {
  if (state & QStyle::State_Sunken) return kPressedRing;
  if (state & QStyle::State_MouseOver) return kHotRing;
  if (state & (QStyle::State_On | QStyle::State_NoChange)) return kCheckedRing;
  if ((state & QStyle::State_HasFocus) || isDefault) return kFocusedRing;
  return kNormalRing;
}

// The part of `rect` (a radio button's contents) its text covers.
QRect RadioTextRect(const QStyleOptionButton* button, const QRect& contents, const QStyle* style) {
  const QRect text =
      style->itemTextRect(button->fontMetrics, contents, Qt::AlignLeft | Qt::AlignVCenter,
                          button->state & QStyle::State_Enabled, button->text);
  return text.adjusted(-1, 0, 1, 0).intersected(button->rect);
}

// A standard icon of the system style, read the first time it is drawn.
// Until then it costs nothing; from then on it is the system's own icon, as
// the application's style at that moment draws it.
class DeferredIcon : public QIconEngine {
 public:
  explicit DeferredIcon(QStyle::StandardPixmap which) : which_(which) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Icon().pixmap(size, mode, state);
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                       qreal scale) override {
    return Icon().pixmap(size, scale, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Icon().actualSize(size, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return Icon().availableSizes(mode, state);
  }
  bool isNull() override { return Icon().isNull(); }
  QIconEngine* clone() const override { return new DeferredIcon(*this); }

 private:
  const QIcon& Icon() {
    if (!icon_) {
      const QStyle* style = QApplication::style();
      if (const auto* skin = qobject_cast<const SkinStyle*>(style)) style = skin->baseStyle();
      icon_ = style->standardIcon(which_);
    }
    return *icon_;
  }

  QStyle::StandardPixmap which_;
  std::optional<QIcon> icon_;
};

}  // namespace

QImage CornerGradientImage(QSize size, const CornerGradient& gradient) {
  // Every paint of a skinned control fills its rings and faces with these,
  // and the same few sizes and gradients come back again and again (eight
  // buttons of one size on the main window alone), so the last ones made are
  // kept. A QImage is shared, not copied, when it is handed out.
  struct Made {
    QSize size;
    CornerGradient gradient;
    QImage image;
  };
  static std::vector<Made> made;
  constexpr std::size_t kKept = 32;
  const auto same = [&](const Made& m) {
    return m.size == size && m.gradient.top_left == gradient.top_left &&
           m.gradient.top_right == gradient.top_right &&
           m.gradient.bottom_left == gradient.bottom_left &&
           m.gradient.bottom_right == gradient.bottom_right;
  };
  if (const auto it = std::find_if(made.begin(), made.end(), same); it != made.end()) {
    return it->image;
  }

  QImage image(size, QImage::Format_RGB32);
  if (image.isNull()) return image;
  const int w = size.width();
  const int h = size.height();
  const QColor tl(gradient.top_left), tr(gradient.top_right), bl(gradient.bottom_left),
      br(gradient.bottom_right);
  auto mix = [](int a, int b, int c, int d, double fx, double fy) {
    const double top = a + (b - a) * fx;
    const double bottom = c + (d - c) * fx;
    return static_cast<int>(std::lround(top + (bottom - top) * fy));
  };
  // With equal colours along the top and along the bottom, (b - a) * fx is
  // exactly zero, so every pixel of a row is the row's first pixel.
  const bool vertical =
      gradient.top_left == gradient.top_right && gradient.bottom_left == gradient.bottom_right;
  for (int y = 0; y < h; ++y) {
    const double fy = h > 1 ? static_cast<double>(y) / (h - 1) : 0.0;
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < w; ++x) {
      const double fx = w > 1 ? static_cast<double>(x) / (w - 1) : 0.0;
      line[x] = qRgb(mix(tl.red(), tr.red(), bl.red(), br.red(), fx, fy),
                     mix(tl.green(), tr.green(), bl.green(), br.green(), fx, fy),
                     mix(tl.blue(), tr.blue(), bl.blue(), br.blue(), fx, fy));
      if (vertical) {
        std::fill(line + 1, line + w, line[0]);
        break;
      }
    }
  }
  if (made.size() == kKept) made.erase(made.begin());
  made.push_back({size, gradient, image});
  return image;
}

SkinStyle::SkinStyle(int scheme, QStyle* system) : QProxyStyle(system), scheme_(scheme) {}

void SkinStyle::polish(QWidget* widget) {
  QProxyStyle::polish(widget);
  if (!IsOn()) return;
  // Hot tracking needs hover events, which Qt sends only on request.
  if (qobject_cast<QPushButton*>(widget) || qobject_cast<QRadioButton*>(widget)) {
    widget->setAttribute(Qt::WA_Hover, true);
  }
}

void SkinStyle::unpolish(QWidget* widget) {
  if (IsOn() && (qobject_cast<QPushButton*>(widget) || qobject_cast<QRadioButton*>(widget))) {
    widget->setAttribute(Qt::WA_Hover, false);
  }
  QProxyStyle::unpolish(widget);
}

void SkinStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                              QPainter* painter, const QWidget* widget) const {
  if (!IsOn()) return QProxyStyle::drawPrimitive(element, option, painter, widget);
  const SystemStyleAt96Dpi dpi;
  switch (element) {
    case PE_PanelLineEdit:
      if (IsSkinnedEditFrame(option, widget))
        return DrawEditFrame(option, painter, EditFramePart::PanelAndLines);
      break;
    case PE_FrameLineEdit:
      if (IsSkinnedEditFrame(option, widget))
        return DrawEditFrame(option, painter, EditFramePart::LinesOnly);
      break;
    case PE_IndicatorRadioButton:
      if (IsSkinnedRadioButton(option, widget)) return DrawRadioMark(option, painter);
      break;
    default: break;
  }
  QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void SkinStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                            const QWidget* widget) const {
  if (!IsOn()) return QProxyStyle::drawControl(element, option, painter, widget);
  const SystemStyleAt96Dpi dpi;
  switch (element) {
    case CE_PushButton:
      if (IsSkinnedPushButton(option, widget)) return DrawPushButton(option, painter, widget);
      break;
    case CE_PushButtonBevel:
      if (IsSkinnedPushButton(option, widget)) return DrawPushButtonBevel(option, painter);
      break;
    case CE_PushButtonLabel:
      if (IsSkinnedPushButton(option, widget)) {
        return DrawPushButtonLabel(option, painter, widget);
      }
      break;
    case CE_RadioButton:
      if (IsSkinnedRadioButton(option, widget)) return DrawRadioButton(option, painter, widget);
      break;
    case CE_MenuBarEmptyArea:
      QProxyStyle::drawControl(element, option, painter, widget);
      if (const auto* bar = qobject_cast<const QMenuBar*>(widget)) {
        RedrawMenuBarBottom(option, painter, bar);
      }
      return;
    default: break;
  }
  QProxyStyle::drawControl(element, option, painter, widget);
}

void SkinStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                   QPainter* painter, const QWidget* widget) const {
  if (!IsOn()) return QProxyStyle::drawComplexControl(control, option, painter, widget);
  const SystemStyleAt96Dpi dpi;
  if (control == CC_GroupBox && IsSkinnedGroupBox(option)) {
    return DrawGroupBox(option, painter, widget);
  }
  QProxyStyle::drawComplexControl(control, option, painter, widget);
}

QRect SkinStyle::subElementRect(SubElement element, const QStyleOption* option,
                                const QWidget* widget) const {
  if (!IsOn()) return QProxyStyle::subElementRect(element, option, widget);
  const SystemStyleAt96Dpi dpi;
  if (element == SE_LineEditContents && IsSkinnedEditFrame(option, widget)) {
    // The text lies inside the skin's frame, as Qt's common styles lay it.
    const int width = qstyleoption_cast<const QStyleOptionFrame*>(option)->lineWidth;
    return visualRect(option->direction, option->rect,
                      option->rect.adjusted(width, width, -width, -width));
  }
  if (IsSkinnedRadioButton(option, widget)) {
    const QRect& r = option->rect;
    switch (element) {
      case SE_RadioButtonIndicator:
        return visualRect(option->direction, r,
                          QRect(r.x(), r.y() + (r.height() - kRadioMarkSize) / 2, kRadioMarkSize,
                                kRadioMarkSize));
      case SE_RadioButtonContents:
        return visualRect(option->direction, r,
                          QRect(r.x() + kRadioTextX, r.y(), r.width() - kRadioTextX, r.height()));
      case SE_RadioButtonFocusRect: {
        const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
        if (button->text.isEmpty()) break;
        return RadioTextRect(button, subElementRect(SE_RadioButtonContents, option, widget), this);
      }
      default: break;
    }
  }
  return QProxyStyle::subElementRect(element, option, widget);
}

QRect SkinStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                SubControl sub, const QWidget* widget) const {
  if (!IsOn()) return QProxyStyle::subControlRect(control, option, sub, widget);
  const SystemStyleAt96Dpi dpi;
  if (control != CC_GroupBox || !IsSkinnedGroupBox(option)) {
    return QProxyStyle::subControlRect(control, option, sub, widget);
  }
  const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
  const QRect& r = box->rect;
  // The height of the caption as drawn, from the fonts its characters come
  // from: a Chinese caption keeps its place whatever Latin family heads the
  // interface font (Cantarell is taller than DejaVu Sans at the same size).
  const int captionHeight =
      box->text.isEmpty() ? 0 : box->fontMetrics.boundingRect(box->text).height();
  switch (sub) {
    case SC_GroupBoxLabel: {
      if (box->text.isEmpty()) return QRect();
      const int width = box->fontMetrics.horizontalAdvance(box->text) + 2 * kGroupCaptionPadding;
      const Qt::Alignment align = visualAlignment(box->direction, box->textAlignment);
      int x = r.x() + kGroupCaptionLeft;
      if (align & Qt::AlignHCenter) {
        x = r.x() + (r.width() - width) / 2;
      } else if (align & Qt::AlignRight) {
        x = r.right() + 1 - kGroupCaptionRight - width;
      }
      return QRect(x, r.y(), width, captionHeight);
    }
    case SC_GroupBoxFrame: return r.adjusted(0, captionHeight / 2, 0, 0);
    case SC_GroupBoxContents: return r.adjusted(4, std::max(captionHeight, 4) + 2, -4, -4);
    default: return QProxyStyle::subControlRect(control, option, sub, widget);
  }
}

int SkinStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                           const QWidget* widget) const {
  if (!IsOn()) return QProxyStyle::pixelMetric(metric, option, widget);
  const SystemStyleAt96Dpi dpi;
  switch (metric) {
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight:
      if (qobject_cast<const QRadioButton*>(widget)) return kRadioMarkSize;
      break;
    case PM_RadioButtonLabelSpacing:
      if (qobject_cast<const QRadioButton*>(widget)) return kRadioTextX - kRadioMarkSize;
      break;
    case PM_ButtonShiftHorizontal:
    case PM_ButtonShiftVertical:
      // The skin moves a pressed caption itself, and only while pressed.
      if (qobject_cast<const QPushButton*>(widget)) return 0;
      break;
    case PM_DefaultFrameWidth:
      // The skin draws the edit boxes' frames itself.
      if (qobject_cast<const QLineEdit*>(widget)) return kEditFrameWidth;
      break;
    default: break;
  }
  return QProxyStyle::pixelMetric(metric, option, widget);
}

QIcon SkinStyle::standardIcon(StandardPixmap icon, const QStyleOption* option,
                              const QWidget* widget) const {
  // Every menu bar asks for the picture of its overflow button when it is
  // made, and reading it loads Qt's image plugins; the main window's menu
  // never overflows, so the picture is read only once it is drawn.
  if (icon == SP_ToolBarHorizontalExtensionButton || icon == SP_ToolBarVerticalExtensionButton) {
    return QIcon(new DeferredIcon(icon));
  }
  if (!IsOn()) return QProxyStyle::standardIcon(icon, option, widget);
  const SystemStyleAt96Dpi dpi;
  return QProxyStyle::standardIcon(icon, option, widget);
}

QSize SkinStyle::sizeFromContents(ContentsType type, const QStyleOption* option,
                                  const QSize& contents, const QWidget* widget) const {
  if (!IsOn()) return QProxyStyle::sizeFromContents(type, option, contents, widget);
  const SystemStyleAt96Dpi dpi;
  return QProxyStyle::sizeFromContents(type, option, contents, widget);
}

void SkinStyle::DrawPushButton(const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const {
  DrawPushButtonBevel(option, painter);
  DrawPushButtonLabel(option, painter, widget);
  if ((option->state & State_HasFocus) && (option->state & State_Enabled)) {
    const DevicePixelPainting device(painter, option->rect);
    painter->setRenderHint(QPainter::Antialiasing, false);
    DrawDottedRectangle(painter, ButtonGeometry(device).face, device.Width(1), device.Origin(),
                        QColor(kButtonCaption));
  }
}

void SkinStyle::DrawPushButtonBevel(const QStyleOption* option, QPainter* painter) const {
  const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
  const QColor face = ButtonFace(option);
  const bool enabled = option->state & State_Enabled;
  const DevicePixelPainting device(painter, option->rect);
  const ButtonRings rings = ButtonGeometry(device);
  painter->setRenderHint(QPainter::Antialiasing, false);
  // The outer line, and what shows through the rounded corners.
  painter->fillRect(rings.outer, face);
  if (!enabled) {
    painter->fillRect(rings.ring, QColor(kButtonDisabledFill));
  } else {
    const bool isDefault = button->features & QStyleOptionButton::DefaultButton;
    FillGradient(painter, rings.ring, RingGradient(option->state, isDefault));
    const bool pressedFace = option->state & (State_Sunken | State_On | State_NoChange);
    FillGradient(painter, rings.face, pressedFace ? kPressedFace : kNormalFace);
  }

  // The border without its four corner squares: corners rounded by one
  // line's width.
  const QColor line = enabled ? QColor(kButtonBorder) : Darker(face, kButtonDisabledBorderDarken);
  const QRect& b = rings.border;
  const int w = device.Width(1);
  if (b.width() > 2 * w && b.height() > 2 * w) {
    painter->fillRect(b.left() + w, b.top(), b.width() - 2 * w, w, line);
    painter->fillRect(b.left() + w, b.bottom() + 1 - w, b.width() - 2 * w, w, line);
    painter->fillRect(b.left(), b.top() + w, w, b.height() - 2 * w, line);
    painter->fillRect(b.right() + 1 - w, b.top() + w, w, b.height() - 2 * w, line);
  }
}

void SkinStyle::DrawPushButtonLabel(const QStyleOption* option, QPainter* painter,
                                    const QWidget* widget) const {
  QStyleOptionButton label = *qstyleoption_cast<const QStyleOptionButton*>(option);
  const bool grey = !(option->state & State_Enabled) || (option->state & State_NoChange);
  label.palette.setColor(QPalette::ButtonText, QColor(grey ? kButtonGreyCaption : kButtonCaption));
  if (option->state & State_Sunken) label.rect.translate(1, 1);
  // The system style lays out icon, text and alignment; only colour and
  // offset are the skin's.
  QProxyStyle::drawControl(CE_PushButtonLabel, &label, painter, widget);
}

void SkinStyle::RedrawMenuBarBottom(const QStyleOption* option, QPainter* painter,
                                    const QMenuBar* bar) const {
  const auto* empty = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
  if (empty == nullptr) return;
  const QRect& r = option->rect;
  const DevicePixelPainting device(painter, r);
  // The bottom two rows of the whole bar, items included, except an item
  // whose menu is open: the system style draws that one in its own way.
  QRegion band(device.Map(QRect(r.left(), r.bottom() - 1, r.width(), 2)));
  for (QAction* action : bar->actions()) {
    if (action->menu() != nullptr && action->menu()->isVisible()) {
      band -= device.Map(bar->actionGeometry(action));
    }
  }
  painter->setClipRegion(band);
  // The system style's empty area once more, drawn into a picture one pixel
  // per line's width and enlarged by that whole number: its bottom line
  // lands on whole pixels, its bottom edge on the bar's, and it runs from the
  // first pixel to the last (drawn straight into a scaled painter, a line to
  // the last pixel stops short of it).
  const QRect whole = device.rect();
  const int unit = device.Width(1);
  const QSize size((whole.width() + unit - 1) / unit, (whole.height() + unit - 1) / unit);
  QImage picture(size, QImage::Format_ARGB32_Premultiplied);
  if (picture.isNull()) return;
  picture.fill(Qt::transparent);
  {
    QStyleOptionMenuItem area = *empty;
    area.rect = QRect(QPoint(0, 0), size);
    area.menuRect = area.rect;
    QPainter strip(&picture);
    QProxyStyle::drawControl(CE_MenuBarEmptyArea, &area, &strip, bar);
  }
  painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter->drawImage(
      QRect(QPoint(whole.left(), whole.bottom() + 1 - size.height() * unit), size * unit), picture);
}

void SkinStyle::DrawRadioButton(const QStyleOption* option, QPainter* painter,
                                const QWidget* widget) const {
  const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
  QStyleOptionButton mark = *button;
  mark.rect = subElementRect(SE_RadioButtonIndicator, option, widget);
  DrawRadioMark(&mark, painter);

  if (!button->text.isEmpty()) {
    const bool enabled = option->state & State_Enabled;
    QPalette palette = button->palette;
    palette.setColor(QPalette::WindowText,
                     enabled ? button->palette.color(QPalette::Normal, QPalette::WindowText)
                             : button->palette.color(QPalette::Disabled, QPalette::WindowText));
    int flags = Qt::AlignLeft | Qt::AlignVCenter;
    flags |= styleHint(SH_UnderlineShortcut, option, widget) ? Qt::TextShowMnemonic
                                                             : Qt::TextHideMnemonic;
    const QRect contents = subElementRect(SE_RadioButtonContents, option, widget);
    drawItemText(painter, contents,
                 static_cast<int>(visualAlignment(option->direction, Qt::Alignment(flags))),
                 palette, true, button->text, QPalette::WindowText);
  }
  if (option->state & State_HasFocus) {
    DrawFocusRectangle(painter, subElementRect(SE_RadioButtonFocusRect, option, widget),
                       button->palette.color(QPalette::Normal, QPalette::WindowText));
  }
}

void SkinStyle::DrawRadioMark(const QStyleOption* option, QPainter* painter) const {
  const QRect& r = option->rect;
  const QColor face = ButtonFace(option);
  const bool enabled = option->state & State_Enabled;
  const bool pressed = option->state & State_Sunken;
  const bool hot = option->state & State_MouseOver;
  const DevicePixelPainting device(painter, QRect(r.x(), r.y() + (r.height() - kRadioMarkSize) / 2,
                                                  kRadioMarkSize, kRadioMarkSize));
  const QRectF box(device.rect());
  const qreal ratio = device.ratio();
  // The circles are smooth, so their insets need not be whole pixels; their
  // outlines are one line wide.
  auto inset = [&](int by) {
    return box.adjusted(by * ratio, by * ratio, -by * ratio, -by * ratio);
  };
  const qreal line = device.Width(1);
  const qreal half = line / 2;

  painter->setRenderHint(QPainter::Antialiasing, true);
  painter->setRenderHint(QPainter::SmoothPixmapTransform, false);

  painter->setPen(
      QPen(enabled ? QColor(kRadioOuterLine) : Darker(face, kRadioDisabledLineDarken), line));
  painter->setBrush(enabled ? QColor(kRadioOuterFill) : Darker(face, kRadioDisabledFillDarken));
  painter->drawEllipse(box.adjusted(half, half, -half, -half));

  painter->setPen(Qt::NoPen);
  const QRectF body = inset(kRadioBodyInset);
  if (!enabled) {
    painter->setBrush(QColor(kRadioDisabledBody));
  } else {
    painter->setBrush(GradientBrush(
        body, pressed ? kRadioPressedBody : (hot ? kRadioHotBody : kRadioNormalBody)));
  }
  painter->drawEllipse(body);

  if (enabled && hot && !pressed) {
    painter->setBrush(QColor(kRadioHotInner));
    painter->drawEllipse(inset(kRadioHotInnerInset));
  }

  if (option->state & State_On) {
    const QRectF dot = inset(kRadioDotInset);
    painter->setPen(QPen(enabled ? QColor(kRadioDotLine) : QColor(kRadioDisabledDotLine), line));
    painter->setBrush(GradientBrush(dot, enabled ? kRadioDot : kRadioDisabledDot));
    painter->drawEllipse(dot.adjusted(half, half, -half, -half));
  }
}

void SkinStyle::DrawEditFrame(const QStyleOption* option, QPainter* painter,
                              EditFramePart part) const {
  const QColor face = ButtonFace(option);
  const bool enabled = option->state & State_Enabled;
  const bool readOnly = option->state & State_ReadOnly;
  const int schemeIndex = std::clamp(scheme_, 1, 3) - 1;
  const QColor outer =
      enabled ? QColor(kEditOuterLine[schemeIndex]) : Darker(face, kEditDisabledOuterDarken);
  // The system's window colour is what an editable box's text area shows.
  const QColor inner = (!enabled || readOnly)
                           ? face
                           : QApplication::palette().color(QPalette::Normal, QPalette::Base);
  const DevicePixelPainting device(painter, option->rect);
  const QRect r = device.rect();
  const int w = device.Width(1);
  if (part == EditFramePart::PanelAndLines) {
    painter->fillRect(Inset(r, 2 * w), option->palette.brush(QPalette::Base));
  }
  // Each line `w` pixels wide along the inside of its rectangle, filled
  // rather than stroked: a pen's outline costs the painter some twenty times
  // more, and every edit box is painted with two of them.
  const auto outline = [painter, w](const QRect& line, const QColor& colour) {
    if (line.width() < 1 || line.height() < 1) return;
    if (line.width() <= 2 * w || line.height() <= 2 * w) {
      painter->fillRect(line, colour);
      return;
    }
    painter->fillRect(line.left(), line.top(), line.width(), w, colour);
    painter->fillRect(line.left(), line.bottom() + 1 - w, line.width(), w, colour);
    painter->fillRect(line.left(), line.top() + w, w, line.height() - 2 * w, colour);
    painter->fillRect(line.right() + 1 - w, line.top() + w, w, line.height() - 2 * w, colour);
  };
  outline(r, outer);
  outline(Inset(r, w), inner);
}

void SkinStyle::DrawGroupBox(const QStyleOptionComplex* option, QPainter* painter,
                             const QWidget* widget) const {
  const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
  const QRect frame = subControlRect(CC_GroupBox, option, SC_GroupBoxFrame, widget);
  const QRect caption = subControlRect(CC_GroupBox, option, SC_GroupBoxLabel, widget);

  painter->save();
  if (box->subControls & SC_GroupBoxFrame) {
    const DevicePixelPainting device(painter, frame);
    if (!caption.isEmpty()) {
      painter->setClipRegion(QRegion(device.Map(box->rect)).subtracted(device.Map(caption)));
    }
    painter->setRenderHint(QPainter::Antialiasing, true);
    // A line of whole pixels: its straight edges fill them exactly.
    const qreal line = device.Width(1);
    const qreal radius = kGroupFrameRadius * device.ratio();
    painter->setPen(QPen(QColor(kGroupFrame), line));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(
        QRectF(device.rect()).adjusted(line / 2, line / 2, -line / 2, -line / 2), radius, radius);
  }
  if ((box->subControls & SC_GroupBoxLabel) && !box->text.isEmpty()) {
    const bool enabled = option->state & State_Enabled;
    QPalette palette = box->palette;
    palette.setColor(
        QPalette::WindowText,
        box->palette.color(enabled ? QPalette::Normal : QPalette::Disabled, QPalette::WindowText));
    int flags = Qt::AlignCenter;
    flags |= styleHint(SH_UnderlineShortcut, option, widget) ? Qt::TextShowMnemonic
                                                             : Qt::TextHideMnemonic;
    drawItemText(painter, caption, flags, palette, true, box->text, QPalette::WindowText);
  }
  painter->restore();
}

}  // namespace velquist
