// SPDX-License-Identifier: GPL-3.0-or-later
// Measures of how a picture of the program lands on device pixels, for the
// tests that run it at a desktop's scale factors: the widths of a frame's
// lines seen from each side, how a dotted focus rectangle's sides are inked,
// how much of a text or gradient repeats its neighbouring row or column (a
// picture drawn small and enlarged repeats one row in three at 150 %), and
// the gaps in a line that should run unbroken.
#pragma once

#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <functional>

namespace velquist::testing {

// The rectangle `control` covers in a picture of `window` taken at `ratio`:
// its logical edges scaled and rounded, as Qt rounds the area it paints.
inline QRect DeviceRect(const QWidget* control, const QWidget* window, qreal ratio) {
  const QPoint origin = control->mapTo(window, QPoint(0, 0));
  const int left = qRound(origin.x() * ratio);
  const int top = qRound(origin.y() * ratio);
  return QRect(left, top, qRound((origin.x() + control->width()) * ratio) - left,
               qRound((origin.y() + control->height()) * ratio) - top);
}

// One run of equal pixels along a scan line.
struct Run {
  QRgb colour;
  int length;
};

// The runs met from `from` in steps of `step`, at most `count` pixels.
inline QList<Run> Runs(const QImage& image, QPoint from, QPoint step, int count) {
  QList<Run> runs;
  QPoint p = from;
  for (int i = 0; i < count && image.rect().contains(p); ++i, p += step) {
    const QRgb colour = image.pixel(p) | 0xFF000000u;
    if (!runs.isEmpty() && runs.last().colour == colour) {
      ++runs.last().length;
    } else {
      runs.append({colour, 1});
    }
  }
  return runs;
}

// The lines of a frame as seen from each side, outermost first: the runs of
// colour met from just outside the frame inwards, along its middle row and
// column, the background before it left out.
struct FrameSides {
  QList<Run> left, right, top, bottom;

  static QString Describe(const QList<Run>& runs) {
    QStringList parts;
    for (const Run& run : runs) {
      parts << QStringLiteral("%1#%2")
                   .arg(run.length)
                   .arg(run.colour & 0xFFFFFFu, 6, 16, QLatin1Char('0'));
    }
    return parts.join(QLatin1Char(' '));
  }
  QString Describe() const {
    return QStringLiteral("left %1 | right %2 | top %3 | bottom %4")
        .arg(Describe(left), Describe(right), Describe(top), Describe(bottom));
  }
  static QList<int> Widths(const QList<Run>& runs) {
    QList<int> widths;
    for (const Run& run : runs) widths << run.length;
    return widths;
  }
  static QList<QRgb> Colours(const QList<Run>& runs) {
    QList<QRgb> colours;
    for (const Run& run : runs) colours << run.colour;
    return colours;
  }
  // The same colours, equally wide, on opposite sides.
  bool Even() const {
    return Widths(left) == Widths(right) && Colours(left) == Colours(right) &&
           Widths(top) == Widths(bottom) && Colours(top) == Colours(bottom);
  }
};

// Reads `across` runs left and right and `down` runs top and bottom of the
// frame of `rect` (device pixels), starting `outside` pixels beyond it.
inline FrameSides MeasureFrame(const QImage& image, const QRect& rect, int across, int down,
                               int outside = 2) {
  const int midY = rect.top() + rect.height() / 2;
  const int midX = rect.left() + rect.width() / 2;
  const auto take = [](QList<Run> runs, int n) {
    if (!runs.isEmpty()) runs.removeFirst();
    return runs.mid(0, n);
  };
  FrameSides sides;
  const int w = rect.width() / 2 + outside;
  const int h = rect.height() / 2 + outside;
  sides.left = take(Runs(image, QPoint(rect.left() - outside, midY), QPoint(1, 0), w), across);
  sides.right = take(Runs(image, QPoint(rect.right() + outside, midY), QPoint(-1, 0), w), across);
  sides.top = take(Runs(image, QPoint(midX, rect.top() - outside), QPoint(0, 1), h), down);
  sides.bottom = take(Runs(image, QPoint(midX, rect.bottom() + outside), QPoint(0, -1), h), down);
  return sides;
}

// How a dotted rectangle's four sides are inked: for each side, the share of
// its pixels in `ink`, on the row or column of the side with the most of them,
// and how many rows or columns thick the side is.
struct DottedSides {
  double top = 0, bottom = 0, left = 0, right = 0;
  int topRows = 0, bottomRows = 0, leftColumns = 0, rightColumns = 0;

  QString Describe() const {
    return QStringLiteral("top %1 (%2 rows), bottom %3 (%4), left %5 (%6 columns), right %7 (%8)")
        .arg(top, 0, 'f', 2)
        .arg(topRows)
        .arg(bottom, 0, 'f', 2)
        .arg(bottomRows)
        .arg(left, 0, 'f', 2)
        .arg(leftColumns)
        .arg(right, 0, 'f', 2)
        .arg(rightColumns);
  }
  double Spread() const {
    const auto [low, high] = std::minmax({top, bottom, left, right});
    return high - low;
  }
};

// The dotted rectangle whose sides lie within `band` pixels inside `rect`.
inline DottedSides MeasureDottedRectangle(const QImage& image, const QRect& rect, int band,
                                          QRgb ink) {
  const auto inked = [&](int x, int y) { return (image.pixel(x, y) | 0xFF000000u) == ink; };
  // Rows (or columns) of the band, each with its count of inked pixels.
  const auto best = [&](auto&& countAt, int from, int step) {
    int most = 0;
    int at = from;
    QList<int> counts;
    for (int i = 0; i < band; ++i) {
      const int c = countAt(from + i * step);
      counts << c;
      if (c > most) {
        most = c;
        at = from + i * step;
      }
    }
    int thick = 0;
    for (int c : counts) thick += (most > 0 && c * 2 >= most) ? 1 : 0;
    return std::pair{at, thick};
  };
  const auto rowCount = [&](int y) {
    int n = 0;
    for (int x = rect.left(); x <= rect.right(); ++x) n += inked(x, y) ? 1 : 0;
    return n;
  };
  const auto columnCount = [&](int x) {
    int n = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) n += inked(x, y) ? 1 : 0;
    return n;
  };
  const auto [top, topRows] = best(rowCount, rect.top(), 1);
  const auto [bottom, bottomRows] = best(rowCount, rect.bottom(), -1);
  const auto [left, leftColumns] = best(columnCount, rect.left(), 1);
  const auto [right, rightColumns] = best(columnCount, rect.right(), -1);
  // Each side's share between the two sides across it.
  const auto rowShare = [&](int y) {
    int n = 0;
    for (int x = left; x <= right; ++x) n += inked(x, y) ? 1 : 0;
    return double(n) / (right - left + 1);
  };
  const auto columnShare = [&](int x) {
    int n = 0;
    for (int y = top; y <= bottom; ++y) n += inked(x, y) ? 1 : 0;
    return double(n) / (bottom - top + 1);
  };
  DottedSides sides;
  if (right <= left || bottom <= top) return sides;
  sides.top = rowShare(top);
  sides.bottom = rowShare(bottom);
  sides.left = columnShare(left);
  sides.right = columnShare(right);
  sides.topRows = topRows;
  sides.bottomRows = bottomRows;
  sides.leftColumns = leftColumns;
  sides.rightColumns = rightColumns;
  return sides;
}

// The share of the inked rows and columns of `area` that are exactly their
// inked neighbour before them: next to nothing for a text or gradient drawn
// at the picture's own resolution, one in three for one drawn at scale 1 and
// enlarged to 150 %. `isInk` picks the pixels that count; without it every
// pixel does. Returns -1 when nothing is inked.
inline double RepeatShare(const QImage& image, const QRect& area,
                          const std::function<bool(QRgb)>& isInk = {}) {
  const QRect a = area.intersected(image.rect());
  const auto ink = [&](QRgb p) { return !isInk || isInk(p); };
  const auto rowInked = [&](int y) {
    for (int x = a.left(); x <= a.right(); ++x)
      if (ink(image.pixel(x, y))) return true;
    return false;
  };
  const auto columnInked = [&](int x) {
    for (int y = a.top(); y <= a.bottom(); ++y)
      if (ink(image.pixel(x, y))) return true;
    return false;
  };
  int inked = 0;
  int repeats = 0;
  for (int y = a.top(); y <= a.bottom(); ++y) {
    if (!rowInked(y)) continue;
    ++inked;
    if (y == a.top() || !rowInked(y - 1)) continue;
    bool same = true;
    for (int x = a.left(); same && x <= a.right(); ++x)
      same = image.pixel(x, y) == image.pixel(x, y - 1);
    repeats += same ? 1 : 0;
  }
  for (int x = a.left(); x <= a.right(); ++x) {
    if (!columnInked(x)) continue;
    ++inked;
    if (x == a.left() || !columnInked(x - 1)) continue;
    bool same = true;
    for (int y = a.top(); same && y <= a.bottom(); ++y)
      same = image.pixel(x, y) == image.pixel(x - 1, y);
    repeats += same ? 1 : 0;
  }
  return inked == 0 ? -1.0 : double(repeats) / inked;
}

// Dark pixels: the ink of black text on a light ground.
inline bool IsDark(QRgb pixel) { return qGray(pixel) < 128; }

// A line along the bottom of `rect` that should run unbroken: the rows of its
// last `depth` that differ from `ground` in most places, and the columns
// where any of them breaks off (their x, device pixels).
struct LineGaps {
  QList<int> rows;
  QList<int> gaps;
};

inline LineGaps MeasureBottomLine(const QImage& image, const QRect& rect, QRgb ground, int depth) {
  LineGaps line;
  for (int y = rect.bottom(); y > rect.bottom() - depth; --y) {
    // The row's commonest colour; a row of the line is mostly not the ground.
    QHash<QRgb, int> seen;
    for (int x = rect.left(); x <= rect.right(); ++x) ++seen[image.pixel(x, y) | 0xFF000000u];
    QRgb common = ground;
    int most = 0;
    for (auto it = seen.cbegin(); it != seen.cend(); ++it) {
      if (it.value() > most) {
        most = it.value();
        common = it.key();
      }
    }
    if ((common & 0xFFFFFFu) == (ground & 0xFFFFFFu)) continue;
    line.rows << y;
    for (int x = rect.left(); x <= rect.right(); ++x) {
      if ((image.pixel(x, y) | 0xFF000000u) != common && !line.gaps.contains(x)) line.gaps << x;
    }
  }
  std::sort(line.gaps.begin(), line.gaps.end());
  return line;
}

}  // namespace velquist::testing
