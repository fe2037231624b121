// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/display_platform.h"

#include <QtGlobal>

namespace velquist {

QByteArray PreferredPlatforms() {
  // A platform the user or the session named stands.
  if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) return {};
  if (qgetenv("XDG_SESSION_TYPE") != "wayland" || qEnvironmentVariableIsEmpty("DISPLAY")) {
    return {};
  }
  const QByteArray desktop =
      qgetenv("XDG_CURRENT_DESKTOP").toLower() + ':' + qgetenv("XDG_SESSION_DESKTOP").toLower();
  if (!desktop.contains("gnome")) return {};
  // On Wayland mutter leaves the frames to Qt, whose own frame offers
  // maximise and minimise on every window whatever its flags, and gives a
  // client no say in where its windows go, so About, the formula window and
  // the message boxes open at the screen's corner. Through Xwayland mutter
  // draws its own frames from the windows' hints and places a dialog over
  // its parent, as Qt 5 chose on GNOME for the same reasons. Wayland stays
  // the fallback for a session without Xwayland.
  return QByteArrayLiteral("xcb;wayland");
}

}  // namespace velquist
