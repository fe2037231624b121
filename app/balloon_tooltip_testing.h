// SPDX-License-Identifier: GPL-3.0-or-later
// What tests may read of the tooltip window beyond its interface
// (balloon_tooltip.h). The program itself never calls any of it.
#pragma once

#include <QPoint>
#include <QStringList>

class QWidget;

namespace velquist::testing {

// The tooltip window if it exists, else null.
QWidget* TooltipWindow();
// Whether it draws balloons rather than plain boxes.
bool TooltipIsBalloon();
// The lines of the tip `control` would show; empty for a control without one.
QStringList TooltipToolLines(const QWidget* control);
// The control whose tip is on screen, or null when none is shown.
const QWidget* ShownTooltipTool();
// The lines on screen now; empty when no tip is shown.
QStringList ShownTooltipLines();
// Where the pointer of the balloon (or the corner of a plain tip) points,
// in screen coordinates.
QPoint TooltipAnchor();

}  // namespace velquist::testing
