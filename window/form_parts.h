// SPDX-License-Identifier: GPL-3.0-or-later
// What the form model's rooms share: which control is what.
#pragma once

#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "controls/control_table.h"
#include "scene/wave_scene.h"
#include "text/catalog.h"

namespace wave::window {

// A box's place among the three, or -1.
inline int BoxIndex(form::ControlId box) {
  switch (box) {
    case form::ControlId::kWavelengthBox:
      return 0;
    case form::ControlId::kDistanceBox:
      return 1;
    case form::ControlId::kDotSizeBox:
      return 2;
    default:
      return -1;
  }
}

// The scene switch a display button flips, if it is one.
inline std::optional<SceneSwitch> DisplaySwitch(form::ControlId id) {
  switch (id) {
    case form::ControlId::kAntinodalSwitch:
      return SceneSwitch::kAntinodal;
    case form::ControlId::kNodalSwitch:
      return SceneSwitch::kNodal;
    case form::ControlId::kCrossingsSwitch:
      return SceneSwitch::kCrossings;
    default:
      return std::nullopt;
  }
}

// The bits of a value (libc++ 13 has no std::bit_cast).
template <class Bits, class Value>
Bits BitsOf(Value value) {
  static_assert(sizeof(Bits) == sizeof(Value));
  Bits bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

inline std::string WithState(const text::Catalog& words,
                             std::string_view description,
                             std::string_view state) {
  return words.Format(text::Msg::kWithState,
                      {{"description", description}, {"state", state}});
}

}  // namespace wave::window
