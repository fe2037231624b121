// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing on whole device pixels at a desktop's scale factor. At 125 % or
// 150 % a logical pixel covers a pixel and a quarter or a half of the screen,
// and a 1-pixel line drawn in logical units lands on one device pixel or two
// depending on where it starts: a frame comes out 1 pixel wide on one side and
// 2 on the other. The skin and the balloon draw their lines in device pixels
// instead, each as wide as the others of its kind.
#pragma once

#include <QPoint>
#include <QRect>

class QPainter;

namespace velquist {

// While it lives, `painter` draws in the device pixels of its paint device
// (the screen's pixels, or a picture's), whatever the scale factor: one unit
// is one device pixel, and whole coordinates are whole pixels. The painter's
// state is saved on construction and restored when this ends. A painter that
// rotates or shears keeps its transformation, and one unit stays one logical
// pixel.
class DevicePixelPainting {
 public:
  // `logical` is a rectangle in the painter's coordinates, usually the
  // control's; rect() is where it lands.
  DevicePixelPainting(QPainter* painter, const QRect& logical);
  ~DevicePixelPainting();
  DevicePixelPainting(const DevicePixelPainting&) = delete;
  DevicePixelPainting& operator=(const DevicePixelPainting&) = delete;

  // Device pixels per logical pixel: 1.5 at 150 %.
  qreal ratio() const { return ratio_; }
  // The rectangle given on construction, in device pixels.
  QRect rect() const { return rect_; }
  // A rectangle in the painter's former coordinates, in device pixels: each
  // edge rounded to the nearest pixel edge, as Qt rounds the area a widget
  // may paint, so that a control's rectangle is exactly the pixels it owns
  // and rectangles that meet in logical pixels meet in device pixels.
  QRect Map(const QRect& logical) const;
  // Where the painter's former origin lands, rounded to a pixel.
  QPoint Origin() const { return Map(QRect(0, 0, 0, 0)).topLeft(); }
  // The width in device pixels of a line `logical` pixels wide: scaled and
  // rounded down, but never below one pixel. A 1-pixel line stays one pixel
  // at 125 %, 150 % and 175 % and becomes two at 200 %, as web browsers snap
  // border widths.
  int Width(int logical) const;

 private:
  QPainter* painter_;
  qreal ratio_ = 1;
  qreal dx_ = 0;
  qreal dy_ = 0;
  QRect rect_;
};

// A rectangle shrunk by `by` pixels on every side.
inline QRect Inset(const QRect& rect, int by) { return rect.adjusted(by, by, -by, -by); }

}  // namespace velquist
