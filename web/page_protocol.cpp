// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/page_protocol.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "canvas/number_text.h"

namespace wave::web {
namespace {

using form::ControlId;
using form::ControlRow;
using window::FormView;

// Maps a control's kind to the word the page builds it by; HScrollBar and any kind not listed fall
// through to "speed".
const char* KindName(form::ControlKind kind) {
  switch (kind) {
    case form::ControlKind::PushButton:
      return "button";
    case form::ControlKind::TextBox:
      return "text";
    case form::ControlKind::Label:
      return "label";
    case form::ControlKind::HScrollBar:
      break;
  }
  return "speed";
}

// JSON has no literal for NaN or infinity, so a value that is not finite is written as "0"; any
// other value goes through ShortestText.
std::string Number(double value) {
  return std::isfinite(value) ? ShortestText(value) : "0";
}

// CSS pixels of a font's size at 96 dots per inch.
double FontPx(double points) { return points * 96 / 72; }

// A control's place and size in the window's pixels and its table font
// at the form's scale: "left":…,"top":…,"width":…,"height":…[,"fontPx":…]
std::string PlaceJson(int left, int top, int width, int height, double fontPx,
                      const window::FormModel& model) {
  // Places go through the window's mapping, but the font size is multiplied by the view's zoom
  // here, so both follow the same zoom.
  const ScreenMapping m = model.windowMapping();
  std::string json = "\"left\":" + std::to_string(m.ToPixels(left)) +
                     ",\"top\":" + std::to_string(m.ToPixels(top)) +
                     ",\"width\":" + std::to_string(m.ToPixels(width)) +
                     ",\"height\":" + std::to_string(m.ToPixels(height));
  // A size of 0 or less leaves out the key, and the page keeps the font it has; 11 px at zoom 1.5
  // is sent as 16.5.
  if (fontPx > 0) json += ",\"fontPx\":" + Number(fontPx * model.view().zoom);
  return json;
}

// A control's font as its words fitted it (a caption wider than its box is
// set smaller), else the table's: the place must not undo the fit.
std::string RowPlace(const window::FormModel& model, const ControlRow& c) {
  // The table's size in points becomes CSS pixels (9 points is 12 px); a words entry for the same
  // id with a positive size replaces it, the last such entry winning.
  double fontPx = FontPx(form::LookOf(c.font).points);
  for (const FormView::ControlWords& w : model.view().words.controls) {
    if (w.id == c.id && w.fontPx > 0) fontPx = w.fontPx;
  }
  return PlaceJson(c.left, c.top, c.width, c.height, fontPx, model);
}

std::string RowJson(const window::FormModel& model, const ControlRow& c) {
  const form::FontLook look = form::LookOf(c.font);
  // "labelFor" names the control this label belongs to, or is an empty string when there is none;
  // "focusable" holds only for a positive focus order.
  const ControlRow* named = form::LabelledControl(model.layout(), c);
  return "{\"id\":" + std::to_string(static_cast<int>(c.id)) +
         ",\"name\":" + Quoted(c.name) + "," + RowPlace(model, c) +
         ",\"kind\":\"" + KindName(c.kind) +
         "\",\"caption\":" + Quoted(c.caption) +
         ",\"bold\":" + (look.bold ? "true" : "false") +
         ",\"focusable\":" + (c.focusOrder > 0 ? "true" : "false") +
         ",\"labelFor\":" + Quoted(named != nullptr ? named->name : "") +
         ",\"accessibleName\":" + Quoted(c.accessibleName) +
         ",\"description\":" + Quoted(c.description) + "}";
}

// Walks every row of the layout, so the last row with the id wins; the view is empty when no row
// has it, and callers test for that.
std::string_view NameOf(const window::FormModel& model, ControlId id) {
  std::string_view name;
  form::ForEachRow(model.layout(), [&](const ControlRow& row) {
    if (row.id == id) name = row.name;
  });
  return name;
}

// What changed on the controls, each by its name: its left edge, caption,
// value (with its words), text, description and pressed state.
std::string ControlsChanged(const window::FormModel& model, const FormView& v) {
  // Keeps controls in the order first noted; note appends a part to a control already listed, so
  // each control appears once with its parts joined by commas.
  std::vector<std::pair<ControlId, std::string>> changes;
  const auto note = [&](ControlId id, const std::string& part) {
    for (auto& [known, parts] : changes) {
      if (known == id) {
        parts += "," + part;
        return;
      }
    }
    changes.emplace_back(id, part);
  };
  const double zoom = v.zoom;
  // At a new zoom every control's pixels change, so every row's place is sent again, fitted fonts
  // included.
  if (v.Changed(FormView::kZoom)) {
    form::ForEachRow(model.layout(), [&](const ControlRow& row) {
      note(row.id, RowPlace(model, row));
    });
  }
  // Label B's left edge is sent when the label5 flag or the zoom changed, converted from
  // v.label5LeftTwips by the window mapping.
  if (v.Changed(FormView::kLabel5 | FormView::kZoom)) {
    note(ControlId::kLabelB,
         "\"left\":" +
             std::to_string(model.windowMapping().ToPixels(v.label5LeftTwips)));
  }
  // Only when the view has a phase label; its caption and fitted size are sent with the size
  // scaled by the zoom.
  if (v.phaseLabel && v.Changed(FormView::kPhase | FormView::kZoom)) {
    note(ControlId::kLabel7, "\"caption\":" + Quoted(v.phaseCaption) +
                                 ",\"fontPx\":" + Number(v.phaseFontPx * zoom));
  }
  if (v.Changed(FormView::kStates)) {
    for (const FormView::Switch& s : v.switches) {
      std::string part = "\"description\":" + Quoted(s.description);
      // A switch with no pressed value sends only its description, so the page leaves its pressed
      // state as it was.
      if (s.pressed)
        part += ",\"pressed\":" + std::string(*s.pressed ? "true" : "false");
      note(s.id, part);
    }
  }
  if (v.Changed(FormView::kSpeed)) {
    note(ControlId::kSpeedBar, "\"value\":" + std::to_string(v.speedMs) +
                                   ",\"valueText\":" + Quoted(v.speedWords));
  }
  if (v.Changed(FormView::kTexts)) {
    for (const ControlId box :
         {ControlId::kWavelengthBox, ControlId::kDistanceBox,
          ControlId::kDotSizeBox}) {
      // Any text change sends all three boxes' texts together, each as the model now holds it.
      note(box, "\"text\":" + Quoted(model.text(box)));
    }
  }
  std::string json = "[";
  for (const auto& [id, parts] : changes) {
    const std::string_view name = NameOf(model, id);
    // A change for an id with no named row is dropped; the comma is added only once something
    // follows the opening bracket.
    if (name.empty()) continue;
    if (json.size() > 1) json += ",";
    json += "{\"name\":" + Quoted(name) + "," + parts + "}";
  }
  return json + "]";
}

// Every word of the form in the language chosen, in its face and at the
// sizes fitted, each as a change of an element by its id: the controls,
// the menu's button and its popup.
std::string WordsJson(const window::FormModel& model,
                      const FormView::Words& w) {
  // Each entry carries the face; every control's fitted size is scaled by the zoom, and each
  // control's entry ends with a comma because the menu button's and popup's entries always follow,
  // closing the list.
  const std::string face = ",\"face\":" + Quoted(w.face);
  const double zoom = model.view().zoom;
  const window::MenuPlace& at = window::kMenuPlace;
  std::string controls = "[";
  for (const FormView::ControlWords& c : w.controls) {
    controls += "{\"name\":" + Quoted(NameOf(model, c.id)) +
                ",\"caption\":" + Quoted(c.caption) +
                ",\"fontPx\":" + Number(c.fontPx * zoom) + face +
                ",\"accessibleName\":" + Quoted(c.accessibleName) +
                ",\"description\":" + Quoted(c.description) + "},";
  }
  controls +=
      "{\"name\":\"menuButton\"," +
      PlaceJson(at.left, at.top, at.width, at.height, w.buttonFontPx, model) +
      ",\"caption\":" + Quoted(w.menuCaption) + face +
      "},{\"name\":\"extrasMenu\",\"accessibleName\":" + Quoted(w.menuCaption) +
      face + "}]";
  return "{\"language\":" + Quoted(w.language) + face +
         ",\"name\":" + Quoted(w.name) + ",\"controls\":" + controls + "}";
}

}  // namespace

// Both outputs are cleared first, so a call replaces whatever the last one packed; the first five
// numbers are the shape count and the bounds.
void PackOverlay(const window::DisplayList& list, std::vector<double>& numbers,
                 std::string& texts) {
  using Kind = window::OverlayShape::Kind;
  numbers.clear();
  texts.clear();
  // A colour packs into 32 bits, which a double holds exactly; opaque red (255, 0, 0, 255) becomes
  // 0xFF0000FF, that is 4278190335.
  const auto colour = [](const window::Rgba& c) {
    return static_cast<double>((std::uint32_t{c.r} << 24) |
                               (std::uint32_t{c.g} << 16) |
                               (std::uint32_t{c.b} << 8) | c.a);
  };
  const window::PixelBox& b = list.bounds;
  numbers.insert(numbers.end(), {static_cast<double>(list.shapes.size()),
                                 b.left, b.top, b.width, b.height});
  for (const window::OverlayShape& s : list.shapes) {
    numbers.insert(numbers.end(),
                   {static_cast<double>(s.kind), colour(s.stroke),
                    colour(s.fill), s.penPx, s.dashPx});
    // Each kind appends a tail of its own length after the five common numbers, so the reader must
    // read the kind to know how many numbers follow.
    switch (s.kind) {
      case Kind::kPolyline:
        numbers.push_back(static_cast<double>(s.points.size()));
        for (const window::PixelPoint& p : s.points) {
          numbers.insert(numbers.end(), {p.x, p.y});
        }
        break;
      case Kind::kRect:
        numbers.insert(numbers.end(), {s.box.left, s.box.top, s.box.width,
                                       s.box.height, s.cornerPx});
        break;
      case Kind::kCircle:
        numbers.insert(numbers.end(), {s.at.x, s.at.y, s.radiusPx});
        break;
      case Kind::kText:
        // A text's offset is taken before its bytes are appended, so the offset and byte length
        // pick it out of the texts, which are joined with no separator.
        numbers.insert(
            numbers.end(),
            {static_cast<double>(texts.size()),
             static_cast<double>(s.text.size()), s.at.x, s.at.y, s.fontPx,
             s.bold ? 1.0 : 0.0, static_cast<double>(s.align)});
        texts += s.text;
        break;
    }
  }
}

std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          constexpr char kHex[] = "0123456789abcdef";
          out += "\\u00";
          out += kHex[(c >> 4) & 0xF];
          out += kHex[c & 0xF];
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

// Controls come in StackingOrder; the speed range and the menu button's place are sent once here,
// and the menu items carry toggle and action rather than the checked and enabled states Dispatch
// sends.
std::string ControlsJson(const window::FormModel& model) {
  const form::FormLayout& layout = model.layout();
  const ScreenMapping m = model.windowMapping();
  const std::vector<const ControlRow*> rows = form::StackingOrder(layout);
  std::string json =
      "{\"caption\":" + Quoted(layout.caption) +
      ",\"accessibleName\":" + Quoted(layout.accessibleName) +
      ",\"face\":" + Quoted(form::kFormFace) +
      ",\"speed\":{\"min\":" + std::to_string(form::SpeedRange::kMinimumMs) +
      ",\"max\":" + std::to_string(form::SpeedRange::kMaximumMs) +
      ",\"small\":" + std::to_string(form::SpeedRange::kSmallStepMs) +
      "},\"controls\":[";
  bool first = true;
  for (const ControlRow* row : rows) {
    if (!first) json += ",";
    first = false;
    json += RowJson(model, *row);
  }
  const window::MenuPlace& at = window::kMenuPlace;
  json += "],\"menu\":{\"caption\":" + Quoted(model.view().words.menuCaption) +
          ",\"left\":" + std::to_string(m.ToPixels(at.left)) +
          ",\"top\":" + std::to_string(m.ToPixels(at.top)) +
          ",\"width\":" + std::to_string(m.ToPixels(at.width)) +
          ",\"height\":" + std::to_string(m.ToPixels(at.height)) +
          ",\"items\":[";
  first = true;
  for (const FormView::MenuItem& item : model.view().menu) {
    if (!first) json += ",";
    first = false;
    json += "{\"name\":" + Quoted(item.name) +
            ",\"group\":" + Quoted(item.group) +
            ",\"caption\":" + Quoted(item.caption) +
            ",\"toggle\":" + (item.toggle ? "true" : "false") +
            ",\"action\":" + (item.action ? "true" : "false") + "}";
  }
  return json + "]}}";
}

// Handles the parsed event first; each key is added only when its part of the view changed, so an
// event that changes nothing answers "{}".
std::string Dispatch(window::FormModel& model, std::string_view event) {
  const FormView& v = model.Handle(window::ParseEvent(event, model.layout()));
  std::string json = "{";
  const auto add = [&json](std::string_view key, const std::string& value) {
    if (json.size() > 1) json += ",";
    json += "\"";
    json += key;
    json += "\":";
    json += value;
  };
  // A failure answers with that key alone, and none of the other changes are sent.
  if (v.Changed(FormView::kFailure)) {
    add("failure", Quoted(v.failure));
    return json + "}";
  }
  if (v.keyTaken) add("keyTaken", "true");
  // Words are sent again on a zoom as well, since their fitted sizes are scaled by it.
  if (v.Changed(FormView::kWords | FormView::kZoom)) {
    add("words", WordsJson(model, v.words));
  }
  if (v.Changed(FormView::kZoom)) add("zoom", Number(v.zoom));
  if (v.Changed(FormView::kPicture)) add("picture", "true");
  if (v.Changed(FormView::kSize)) {
    // CSS pixels: one of the frame's pixels to one of the screen's.
    const FrameRasteriser& frame = model.frame();
    // A frame 1920 device pixels wide at a ratio of 2 is sent as 960 CSS pixels.
    const double ratio = model.mapping().devicePixelRatio;
    add("size", "[" + Number(frame.deviceWidth() / ratio) + "," +
                    Number(frame.deviceHeight() / ratio) + "]");
    add("area", "[" + Number(v.area.x) + "," + Number(v.area.y) + "]");
  }
  if (v.Changed(FormView::kLabel5 | FormView::kPhase | FormView::kStates |
                FormView::kSpeed | FormView::kTexts | FormView::kZoom)) {
    add("controls", ControlsChanged(model, v));
  }
  if (v.Changed(FormView::kDescription)) {
    add("description", Quoted(model.Description()));
  }
  if (v.Changed(FormView::kAnnounce)) add("announce", "true");
  if (v.Changed(FormView::kClock))
    add("interval", std::to_string(v.intervalMs));
  if (v.Changed(FormView::kMenu)) {
    std::string items = "[";
    for (const FormView::MenuItem& item : v.menu) {
      if (items.size() > 1) items += ",";
      items += "{\"name\":" + Quoted(item.name) +
               ",\"group\":" + Quoted(item.group) +
               ",\"caption\":" + Quoted(item.caption) +
               ",\"checked\":" + (item.checked ? "true" : "false") +
               ",\"enabled\":" + (item.enabled ? "true" : "false") + "}";
    }
    add("menu", items + "]");
    add("menuDescription", Quoted(v.menuDescription));
  }
  if (v.Changed(FormView::kOverlay)) {  // the layers to paint again
    // 0 stands for the layer below the controls, 1 for the one above; both changed gives [0,1],
    // and neither sub-flag gives [].
    std::string layers = v.Changed(FormView::kOverlayBelow) ? "0" : "";
    if (v.Changed(FormView::kOverlayAbove))
      layers += layers.empty() ? "1" : ",1";
    add("overlay", "[" + layers + "]");
  }
  if (v.Changed(FormView::kHold)) {
    // The hold's length in milliseconds is sent with its serial number.
    add("hold", "[" + std::to_string(v.holdMs) + "," +
                    std::to_string(v.holdSerial) + "]");
  }
  if (v.Changed(FormView::kOpenMenu)) {
    add("openMenu", "[" + Number(v.menuAt.x) + "," + Number(v.menuAt.y) + "]");
  }
  if (v.Changed(FormView::kBoxStart)) {
    add("boxLeft", Quoted(NameOf(model, v.boxLeft)));
  }
  if (v.Changed(FormView::kTone)) {
    add("tone", "{\"on\":" + std::string(v.tone.on ? "true" : "false") +
                    ",\"level\":" + Number(v.tone.level) + "}");
  }
  if (v.Changed(FormView::kSetup)) add("setup", Quoted(v.setup));
  if (v.Changed(FormView::kFullScreen)) {
    add("fullScreen", v.fullScreen ? "true" : "false");
  }
  if (v.Changed(FormView::kKeyboard)) add("keyboard", "true");
  if (v.Changed(FormView::kImage)) {
    const text::Catalog& words = model.words();
    // Copy is asked only for kCopy and save otherwise, with a fixed file name and the catalogue's
    // words for when copying fails.
    add("image",
        std::string("{\"ask\":") +
            (v.image == FormView::Image::kCopy ? "\"copy\"" : "\"save\"") +
            ",\"file\":\"sarvel.png\",\"notCopied\":" +
            Quoted(words.Text(text::Msg::kImageNotCopied)) + "}");
  }
  if (v.Changed(FormView::kPrint)) {
    // PaperSides gives the short side first; the long side is sent as the width, so the page
    // prints the sheet landscape.
    const auto [shortSide, longSide] = PaperSides(v.sheet.paper);
    add("print", "{\"width\":" + Number(longSide) +
                     ",\"height\":" + Number(shortSide) + "}");
  }
  return json + "}";
}

void DrawPageSheet(const window::FormModel& model, double dotsPerInch,
                   PageSheet& out) {
  const FormView& v = model.view();
  // The layout is made first, since both the picture and the overlay are placed by it.
  out.layout =
      LayOutSheet(v.sheet, WaveScene::DrawnSeparation(v.sheetInputs.distance));
  // A resolution the page cannot hold is the screen's.
  const double dpi =
      std::isfinite(dotsPerInch) && dotsPerInch >= 24 && dotsPerInch <= 600
          ? dotsPerInch
          : 96;
  out.picture = DrawSheetPicture(v.sheet, out.layout, dpi, v.sheetInputs);
  // Swaps red and blue and makes each pixel opaque: 0x00123456 becomes 0xFF563412, whose
  // little-endian bytes in WebAssembly memory read 12, 34, 56, FF as R, G, B, A.
  for (std::uint32_t& p : out.picture.pixels) {  // 0xAARRGGBB as R, G, B, A
    const std::uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    p = 0xFF000000u | (b << 16) | (g << 8) | r;
  }
  // Packed after the picture because SheetOverlay reads the picture's orders.
  PackOverlay(SheetOverlay(v.sheet, out.layout, v.sheetInputs,
                           out.picture.orders, model.words(), v.words.face),
              out.numbers, out.texts);
}

}  // namespace wave::web
