// SPDX-License-Identifier: GPL-3.0-or-later
// The program's one tooltip window: a balloon (or, if the first control
// asked for none, a plain box) shown when the mouse rests on a control.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace velquist {

// The shape of the program's one tooltip window, fixed by the first control
// given a tooltip; later controls share it, whatever they ask for.
enum class TooltipShape { Balloon, PlainBox };

// Where a tip hangs: at the pointer, or below the middle of its control.
enum class TooltipPlacement { AtPointer, BelowCentre };

// Gives `control` a tooltip; a multi-line text breaks only at each "\r\n".
// A null control does nothing. Attaching a control again replaces its text.
void AttachTooltip(QWidget* control, const QString& text, TooltipShape shape,
                   TooltipPlacement placement);

// The lines a tip shows: its text broken at each "\r\n" and nowhere else.
// An empty text shows no tip, hence no lines.
QStringList TooltipTextLines(const QString& text);

}  // namespace velquist
