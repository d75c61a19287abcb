// SPDX-License-Identifier: GPL-3.0-or-later
// What the page calls: the table to build, one event at a time, and the
// frame's pixels. Texts go both ways as UTF-8.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "sound/tone.h"

#include "web/page_protocol.h"
#if defined(SARVEL_SIX)
#include "six/controls.h"
#else
#include "full/controls.h"
#endif

namespace {

#if defined(SARVEL_SIX)
constexpr wave::Edition kEdition = wave::Edition::Six;
const wave::form::FormLayout& kLayout = wave::six::kForm1;
#else
constexpr wave::Edition kEdition = wave::Edition::Full;
const wave::form::FormLayout& kLayout = wave::full::kForm1;
#endif

// The page's canvas measures a text in the faces it will draw it in.
EM_JS(double, measure_text,
      (const char* text, const char* face, double px, int bold, int button), {
        return Module.sarvelMeasure(UTF8ToString(text), UTF8ToString(face), px,
                                    bold > 0, button > 0);
      });

double PageTextWidth(std::string_view text, const wave::window::TextFont& f) {
  return measure_text(std::string(text).c_str(), std::string(f.face).c_str(),
                      f.px, f.bold ? 1 : 0, f.button ? 1 : 0);
}

// The page's QR codes, by the library the page carries: the modules into
// `out`, row by row; their count a side, or 0.
EM_JS(int, qr_modules, (const char* text, unsigned char* out, int capacity),
      { return Module.sarvelQr(UTF8ToString(text), out, capacity); });

wave::window::QrCode PageQrCode(std::string_view text) {
  constexpr int kLargest = 177;  // a side of version 40
  wave::window::QrCode code;
  std::vector<unsigned char> modules(kLargest * kLargest);
  const int size = qr_modules(std::string(text).c_str(), modules.data(),
                              static_cast<int>(modules.size()));
  if (size <= 0 || size > kLargest) return code;
  code.size = size;
  code.dark.assign(modules.begin(), modules.begin() + size * size);
  return code;
}

// The page's background; one thread, and the byte order ImageData reads;
// its buttons start at 9 points, within a one-pixel border.
wave::window::FormModel& Model() {
  static wave::window::FormModel model(
      kEdition, kLayout,
      {0xF0F0F0, wave::FrameRasteriser::PixelOrder::kRgba8, 1, 96,
       PageTextWidth, wave::form::CaptionFit::kPagePoints * 96 / 72, 1,
       PageQrCode});
  return model;
}

// A text handed back stays valid until the next call that hands one back.
const char* Handed(std::string text) {
  static std::string held;
  held = std::move(text);
  return held.c_str();
}

// The tone's samples for the page's audio: made once its context knows
// its rate.
std::unique_ptr<wave::ToneGenerator> tone;
std::vector<float> samples;

void FollowTone() {
  const auto& t = Model().view().tone;
  if (tone) tone->SetLevel(t.on ? t.level : 0);
}

std::vector<double> overlayNumbers;
std::string overlayTexts;

wave::web::PageSheet sheet;
std::vector<double> sheetHeader;

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* sarvel_controls() {
  return Handed(wave::web::ControlsJson(Model()));
}
EMSCRIPTEN_KEEPALIVE const char* sarvel_event(const char* event) {
  const char* answer = Handed(wave::web::Dispatch(Model(), event));
  FollowTone();
  return answer;
}
EMSCRIPTEN_KEEPALIVE void sarvel_tone_start(double sampleRate) {
  tone = std::make_unique<wave::ToneGenerator>(sampleRate);
  FollowTone();
}
// A layer of what lies over the frame (0 below the controls, 1 above) as
// the last event left it; its texts after, until the next call.
EMSCRIPTEN_KEEPALIVE std::uintptr_t sarvel_overlay(int layer) {
  const auto& overlay = Model().view().overlay;
  wave::web::PackOverlay(layer == 0 ? overlay.below : overlay.above,
                         overlayNumbers, overlayTexts);
  return reinterpret_cast<std::uintptr_t>(overlayNumbers.data());
}
EMSCRIPTEN_KEEPALIVE std::uintptr_t sarvel_overlay_texts() {
  return reinterpret_cast<std::uintptr_t>(overlayTexts.data());
}
// Whether the tone is off and has faded: the page's audio may sleep.
EMSCRIPTEN_KEEPALIVE int sarvel_tone_faded() {
  return !Model().view().tone.on && (!tone || tone->Silent()) ? 1 : 0;
}
// `count` samples of the tone, in the page's memory.
EMSCRIPTEN_KEEPALIVE std::uintptr_t sarvel_tone(int count) {
  samples.resize(static_cast<std::size_t>(count > 0 ? count : 0));
  if (tone) tone->Fill(samples.data(), samples.size());
  return reinterpret_cast<std::uintptr_t>(samples.data());
}
// The worksheet the last event asked to print, at `dpi`: the picture's
// width and height in pixels and where they lie, its box on the sheet in
// millimetres (left, top, width, height), where the overlay's numbers and
// texts lie; all kept until sarvel_sheet_done.
EMSCRIPTEN_KEEPALIVE std::uintptr_t sarvel_sheet(double dpi) {
  wave::web::DrawPageSheet(Model(), dpi, sheet);
  const auto at = [](const void* p) {
    return static_cast<double>(reinterpret_cast<std::uintptr_t>(p));
  };
  const auto& box = sheet.layout.picture;
  sheetHeader = {static_cast<double>(sheet.picture.width),
                 static_cast<double>(sheet.picture.height),
                 at(sheet.picture.pixels.data()),
                 box.left,
                 box.top,
                 box.width,
                 box.height,
                 at(sheet.numbers.data()),
                 at(sheet.texts.data())};
  return reinterpret_cast<std::uintptr_t>(sheetHeader.data());
}
EMSCRIPTEN_KEEPALIVE void sarvel_sheet_done() { sheet = {}; }
EMSCRIPTEN_KEEPALIVE std::uintptr_t sarvel_pixels() {
  return reinterpret_cast<std::uintptr_t>(Model().frame().pixels());
}
EMSCRIPTEN_KEEPALIVE int sarvel_width() {
  return Model().frame().deviceWidth();
}
EMSCRIPTEN_KEEPALIVE int sarvel_height() {
  return Model().frame().deviceHeight();
}

}  // extern "C"

int main() { return 0; }
