// SPDX-License-Identifier: GPL-3.0-or-later
// What tests may do to the window opening beyond its interface
// (window_opening.h). The program itself never calls any of it.
#pragma once

namespace velquist {
enum class WindowDefinition;
}

namespace velquist::testing {

// While set, creating the definition's window fails as if the platform had
// refused it.
void SetCreationFailure(WindowDefinition window, bool fail);

}  // namespace velquist::testing
