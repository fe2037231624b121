// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/global_state.h"

namespace velquist {

// Built on the first call; every later call returns the same object.
GlobalState& TheGlobalState() {
  static GlobalState state;
  return state;
}

void InitGlobalState(GlobalState& state) { state = GlobalState{}; }

// PiText owns nothing, so assigning {} only empties the view.
void ReleaseGlobalState(GlobalState& state) {
  state.TruncatedPiText.clear();
  state.TruncatedPiText.shrink_to_fit();
  state.PiText = {};
}

}  // namespace velquist
