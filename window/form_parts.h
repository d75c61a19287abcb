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
    case form::ControlId::kText1:
      return 0;
    case form::ControlId::kText2:
      return 1;
    case form::ControlId::kText3:
      return 2;
    default:
      return -1;
  }
}

// The scene switch a display button flips, if it is one.
inline std::optional<SceneSwitch> DisplaySwitch(form::ControlId id) {
  switch (id) {
    case form::ControlId::kCommand1:
      return SceneSwitch::kAntinodal;
    case form::ControlId::kCommand2:
      return SceneSwitch::kNodal;
    case form::ControlId::kCommand4:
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
