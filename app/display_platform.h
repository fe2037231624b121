// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

namespace velquist {

// The platform plugins the program asks Qt for in this session, in order of
// preference (a list for Qt's -platform), or an empty array to leave Qt's own
// choice alone. Decided from the environment, before QApplication exists.
QByteArray PreferredPlatforms();

}  // namespace velquist
