// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "controls/control_table.h"
#include "window/extras_menu.h"
#include "window/probe_control.h"

namespace wave::window {

// One thing that happened to the form, as every front end reports it: the
// desktop window builds these from Qt's events, the page from its line
// (ParseEvent), the tests from lines too. Points are logical pixels of the
// client area.
struct FormEvent {
  enum class Kind : std::uint8_t {
    kNone,    // nothing the form knows: changes nothing
    kLoad,    // `text` the link's set-up, `languages` best first; `value`
              // 1: the screen is to be filled from the start
    kTick,    // the clock's
    kClick,   // `control`
    kType,    // `control` now holds `text`
    kLeave,   // the focus left the box `control`
    kSpeed,   // the bar at `value` ms
    kResize,  // the client area `x` × `y`, `ratio` device pixels to one
    kPress,   // a primary press on the picture at `x`, `y`; `touch` a finger
    kDrag,
    kRelease,
    kCancel,  // the press is taken back by the system
    kHold,    // the long press's wait `value` ended
    kMenu,    // the menu asked for at `x`, `y` (right click, Menu key)
    kKey,     // `key`
    kChoose,  // `choice` of the extras' menu
    kSound,   // whether the front end can play the tone: `value` 0 or 1
    kScreen,  // full screen: `value` 1 entered, 0 left, -1 not to be had
    kSite,    // `text` the page's own address, without its fragment
  };

  Kind kind = Kind::kNone;
  form::ControlId control{};
  MenuChoice choice{};
  std::string text;
  std::vector<std::string> languages;
  double x = 0, y = 0, ratio = 1;
  int value = 0;
  bool touch = false;
  KeyPress key;
};

// The page's line for an event, one a line, pixels as CSS pixels, a
// control by its name (the element's id):
//   load LANGUAGES FRAGMENT   (the browser's, "en-US,en", or - for none)
//   tick                      click NAME          type NAME TEXT
//   leave NAME                speed MS            resize WIDTH HEIGHT RATIO
//   press X Y [touch]         drag X Y            release
//   cancel                    hold SERIAL         menu X Y
//   key SHIFT OTHER FOCUS KEY (SHIFT, OTHER 0|1; FOCUS a name or -; KEY the
//                              browser's key name, the rest of the line)
//   choose NAME               (an item of the extras' menu, by its name)
//   sound 0|1                 screen 1|0|-1
//   site ADDRESS              (the page's, the rest of the line)
// Anything else, or a field that is not what it should be, reads as kNone.
FormEvent ParseEvent(std::string_view line, const form::FormLayout& layout);

// A key by the browser's name for it ("ArrowLeft", "p", "Escape").
Key KeyNamed(std::string_view name);

}  // namespace wave::window
