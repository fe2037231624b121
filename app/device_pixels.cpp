// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/device_pixels.h"

#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace velquist {

DevicePixelPainting::DevicePixelPainting(QPainter* painter, const QRect& logical)
    : painter_(painter) {
  painter_->save();
  // The whole way from the painter's coordinates to the device: its own
  // transformation, the widget's place in its window and the scale factor.
  const QTransform toDevice = painter_->deviceTransform();
  const bool scaledOnly = toDevice.type() <= QTransform::TxScale && toDevice.m11() > 0 &&
                          qFuzzyCompare(toDevice.m11(), toDevice.m22());
  if (scaledOnly) {
    ratio_ = toDevice.m11();
    dx_ = toDevice.dx();
    dy_ = toDevice.dy();
    // A world transformation that undoes the rest of the way: device
    // coordinates pass through unchanged.
    painter_->setWorldTransform(toDevice.inverted() * painter_->worldTransform());
  }
  rect_ = Map(logical);
}

DevicePixelPainting::~DevicePixelPainting() { painter_->restore(); }

QRect DevicePixelPainting::Map(const QRect& logical) const {
  const int left = qRound(logical.x() * ratio_ + dx_);
  const int top = qRound(logical.y() * ratio_ + dy_);
  const int right = qRound((logical.x() + logical.width()) * ratio_ + dx_);
  const int bottom = qRound((logical.y() + logical.height()) * ratio_ + dy_);
  return QRect(left, top, right - left, bottom - top);
}

int DevicePixelPainting::Width(int logical) const {
  // The small allowance keeps 2 × 1.5 at 3 where the product comes out a hair
  // below it.
  return std::max(1, static_cast<int>(std::floor(logical * ratio_ + 1e-9)));
}

}  // namespace velquist
