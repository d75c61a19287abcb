// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "controls/control_table.h"
#include "window/display_list.h"
#include "window/extras_menu.h"
#include "window/line_orders.h"
#include "window/worksheet.h"

namespace wave::window {

using form::ControlId;

// What a front end shows of the form, as the model leaves it after an
// event. `changed` says which parts that event touched, so that an adapter
// writes only those (each write costs a toolkit or a browser work).
struct FormView {
  enum Part : unsigned {
    kPicture = 1u << 0,        // new pixels in the frame
    kSize = 1u << 1,           // the frame's size in pixels, or the area
    kLabel5 = 1u << 2,         // label B's left edge
    kPhase = 1u << 3,          // the phase label's caption (full edition)
    kStates = 1u << 4,         // a switch's description or pressed state
    kDescription = 1u << 5,    // the picture's description may read otherwise
    kAnnounce = 1u << 6,       // ... and a screen reader is to be told
    kClock = 1u << 7,          // the interval was set: the wait starts afresh
    kProbe = 1u << 8,          // P shown, moved, removed or read otherwise
    kOverlayBelow = 1u << 9,   // what lies over the frame, under the controls
    kSpeed = 1u << 10,         // the speed bar's value and its words
    kSetup = 1u << 11,         // the set-up a link carries
    kFailure = 1u << 12,       // a handler failed: show it and end
    kTexts = 1u << 13,         // a box holds a text it was not typed
    kMenu = 1u << 14,          // which of the extras' menu items are checked
    kGraph = 1u << 15,         // the waves at P: shown, hidden or moved on
    kLabels = 1u << 16,        // the lines' orders placed otherwise
    kTone = 1u << 17,          // the tone switched, or its level changed
    kWords = 1u << 18,         // another language: every word afresh
    kHold = 1u << 19,          // a long press began: wait, then send hold
    kOpenMenu = 1u << 20,      // open the extras' menu at menuAt
    kBoxStart = 1u << 21,      // the box left shows the start of its text
    kOverlayAbove = 1u << 22,  // ... and over them
    kZoom = 1u << 23,          // the form's scale: every control placed anew
    kFullScreen = 1u << 24,    // enter or leave full screen, as fullScreen
    kKeyboard = 1u << 25,      // the keyboard is in use: focus rings shown
    kImage = 1u << 26,         // save or copy the picture, as `image` says
    kPrint = 1u << 27,         // print the worksheet, as `sheet` says
    kShare = 1u << 28,         // the QR card shown, hidden or readdressed
    kOverlay = kOverlayBelow | kOverlayAbove,
  };

  // A button that switches something: its description with the state in
  // words, and for the display switches whether they are on.
  struct Switch {
    ControlId id;
    std::string description;
    std::optional<bool> pressed;
  };

  // The point P and its readout, in logical pixels of the client area.
  struct Probe {
    bool shown = false;
    double xPx = 0, yPx = 0;
    double radiusPx = 0;  // of the ring drawn round it
    std::string readout;  // a line a row
    PixelBox readoutBox;
  };

  // The waves at P over the last periods, oldest first, each −2 … 2 on
  // the graph's common axis, and the box it fills in logical pixels.
  struct Graph {
    bool shown = false;
    PixelBox box;
    std::vector<float> a, b, sum;
  };

  // The tone at P: whether it sounds and how loud, 0 … 1 (the swing of
  // the water at P over its greatest, 2).
  struct Tone {
    bool on = false;
    double level = 0;
  };

  // A control's words; an empty caption is a box's, which holds a value.
  // A caption is shown at `fontPx` (logical pixels): a button's at the
  // buttons' one size, a label's whole; 0 for a box, at the table's size.
  struct ControlWords {
    ControlId id;
    std::string caption, accessibleName, description;
    double fontPx = 0;
  };

  // The words of the form in the language chosen, besides those of the
  // states and the picture, which come with their parts.
  struct Words {
    std::string language;  // BCP 47: "ja", "en"
    std::string face;      // the face the fonts ask for
    std::string name;      // the window's, the page's title
    std::vector<ControlWords> controls;
    std::string menuCaption, pictureName, readoutName, graphNow, toneStream;
    // The buttons' one size, in logical pixels: the largest at which every
    // caption fits its button.
    double buttonFontPx = 0;
  };

  // An item of the extras' menu (window/extras_menu.h) and its state.
  struct MenuItem {
    MenuChoice id;
    std::string name, group, caption;
    bool checked = false;
    bool toggle = false;
    bool enabled = true;
    bool action = false;  // done when chosen, never checked
  };
  // The picture as shown (the frame and what lies over it), asked for.
  enum class Image { kSave, kCopy };

  unsigned changed = 0;
  // Whether the model took the last key: then it goes no further.
  bool keyTaken = false;

  float label5LeftTwips = 0;
  // Whether Label7 tells the phase (the full edition); the earlier
  // edition's Label7 names the dots' size and keeps its own words.
  bool phaseLabel = false;
  std::string phaseCaption;
  double phaseFontPx = 0;  // the phase label's caption shown whole
  std::vector<Switch> switches;
  int intervalMs = 0;  // the clock's whole state: 0 is stopped
  int speedMs = 0;     // the speed bar's value
  std::string speedWords;
  std::string speedDescription;  // the bar's, with its interval
  Probe probe;
  Graph graph;
  std::vector<LineLabel> labels;
  Overlay overlay;
  Tone tone;
  // A long press's wait: the front end sends "hold holdSerial" after it.
  int holdMs = 0, holdSerial = 0;
  PixelPoint menuAt;  // where the menu opens, in the window's pixels
  ControlId boxLeft{};
  std::vector<MenuItem> menu;
  Words words;
  // The menu button's description, with what is shown in words.
  std::string menuDescription;
  // The form's scale: logical pixels of the window to one of the form
  // (its client area, controls, fonts and overlays alike). Points in
  // events and menuAt are the window's pixels; the overlays the form's.
  double zoom = 1;
  // The area the form takes in the window, in the window's pixels: the
  // client area, or the form at its scale where that is larger (a page
  // scrolls to it). The frame may reach a little further; it is cut here.
  PixelPoint area;
  bool fullScreen = false;  // as asked for: the front end enters or leaves
  bool keyboard = false;    // a key was pressed: focus rings are shown
  Image image = Image::kSave;
  // The worksheet to print: its setup as chosen, the boxes as typed.
  SheetSetup sheet;
  SheetInputs sheetInputs;
  std::string setup;    // "wavelength=2&distance=6&…", once loaded
  std::string failure;  // the whole message a failure shows

  bool Changed(unsigned parts) const { return (changed & parts) != 0; }
};

}  // namespace wave::window
