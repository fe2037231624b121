// SPDX-License-Identifier: GPL-3.0-or-later
// The program's control skin, and its balloon tooltips (balloon_tooltip.h).
#pragma once

#include "app/balloon_tooltip.h"

class QPalette;
class QString;
class QWidget;

namespace velquist {

// Makes the style that a skin turned on later draws with the application's
// style, with the skin still off: until SetVisualStyle turns it on, every
// control looks exactly as with the system style. Controls made in between
// then take the skin without a change of style, and are polished once.
void PrepareVisualStyle();

// The colours the program's windows are drawn in on every desktop: a light
// grey face, white boxes, black text, the look the skin's frames and
// gradients were drawn against. They are the standard colours of Qt's Fusion
// style on a light desktop, written out because from Qt 6.5 on Fusion takes
// a dark desktop's scheme (KDE's BreezeDark, GNOME's dark style) for its own.
QPalette ProgramColours();

// Gives the application, every kind of control and the tooltips the
// program's colours, and gives them back whenever the desktop replaces the
// application's palette while the program runs (KDE does when the user
// switches colour schemes). A desktop theme's palette would put grey or black
// edit boxes and another window colour beneath the skin.
void UseStyleColours();

// 1, 2 or 3 turn the skin on with that colour scheme for every push button,
// radio button, group box and edit-box frame of the program, existing and
// later ones, message boxes included; any other value gives every control its
// system look back. Returns whether the skin is on afterwards.
bool SetVisualStyle(int scheme);

// The scheme the program's windows are drawn in.
inline constexpr int kProgramSkinScheme = 1;
// A scheme outside 1 to 3: every control gets its system look back.
inline constexpr int kSystemLook = 0;

}  // namespace velquist
