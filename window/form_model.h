// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "canvas/screen_mapping.h"
#include "controls/control_table.h"
#include "raster/frame/frame_rasteriser.h"
#include "scene/wave_scene.h"
#include "text/catalog.h"
#include "window/display_list.h"
#include "window/form_event.h"
#include "window/form_view.h"
#include "window/overlays.h"
#include "window/probe_control.h"

namespace wave::window {

// The whole behaviour of Form1 of either edition, with no toolkit: the
// desktop window and the page hand it their events and show what it
// answers. It owns the scene, the frame the scene draws into, the clock's
// interval, the texts of the boxes, the speed and the point P.
//
// Every event runs to completion inside the failure boundary: a handler
// that throws leaves a failure message, stops the clock, and from then on
// the model takes no event. After a handler that drew, the frame is whole.
class FormModel final : private FormControls {
 public:
  struct Picture {
    std::uint32_t background = 0xF0F0F0;  // 0xRRGGBB
    FrameRasteriser::PixelOrder order = FrameRasteriser::PixelOrder::kArgb32;
    int workers = 0;  // as FrameRasteriser takes them
    double dotsPerInch = 96;
    // The front end's own measure of a text; none: an estimate.
    TextWidth textWidth;
    // The buttons' font before it is fitted, and a button's frame on
    // either side, in logical pixels, as the toolkit draws them.
    double buttonFontPx = 12;
    double buttonFramePx = 1;
    // The front end's QR encoder; none: no code is shown.
    QrEncoder qrCode;

    // The rest as above: a grey ground, 96 dots per inch, an estimate.
    static Picture In(FrameRasteriser::PixelOrder order, int workers) {
      Picture p;
      p.order = order;
      p.workers = workers;
      return p;
    }
  };

  FormModel(Edition edition, const form::FormLayout& layout,
            const Picture& picture);
  ~FormModel() override;
  FormModel(const FormModel&) = delete;
  FormModel& operator=(const FormModel&) = delete;

  // Every event, whichever front end it came from. The load's set-up comes
  // from a link, if any (texts and speed before the scene starts, switches
  // after); its language is the link's, else the first of the languages
  // (the desktop's or the browser's, best first) that a catalog serves,
  // else Japanese. No frame is drawn at load.
  const FormView& Handle(const FormEvent& event);

  // The graph's size and how much of the waves it shows.
  static constexpr double kGraphWidthPx = 200, kGraphHeightPx = 84;
  static constexpr double kGraphGapPx = 2;  // from the readout
  static constexpr int kGraphPoints = 121;
  static constexpr double kGraphPeriods = 2;
  // A finger held this long, moving no further, opens the menu.
  static constexpr int kHoldMs = 600;
  static constexpr double kHoldSlackPx = 10;
  // How many measured widths are kept at most.
  static constexpr std::size_t kMeasuresKept = 1024;
  // A fitted scale's bounds, and a window's largest side in pixels.
  static constexpr double kLeastFit = 0.25, kGreatestFit = 16;
  static constexpr double kLargestSidePx = 1e5;

  // Runs `handler` inside the failure boundary, as every event does.
  template <class Handler>
  const FormView& Guarded(Handler handler);

  const FormView& view() const { return view_; }
  // The picture's description as a screen reader hears it, with P's
  // reading while P is there. Made when asked: it counts the dots.
  std::string Description() const;
  bool failed() const { return failed_; }

  const form::FormLayout& layout() const { return layout_; }
  Edition edition() const { return scene_.edition(); }
  // Twips to the form's pixels (overlays, P), at the screen's ratio.
  const ScreenMapping& mapping() const { return mapping_; }
  // Twips to the window's pixels: the form's at its scale, for placing
  // the controls and label B.
  ScreenMapping windowMapping() const {
    return {mapping_.dotsPerInch * view_.zoom, mapping_.devicePixelRatio};
  }
  const FrameRasteriser& frame() const { return *frame_; }
  WaveScene& scene() { return scene_; }
  const WaveScene& scene() const { return scene_; }
  const std::string& text(ControlId box) const;
  const text::Catalog& words() const { return *words_; }

 private:
  // What the picture's description depends on besides the instant: when
  // it changes, the description is announced. Compared bit for bit.
  struct Settings {
    std::int16_t antinodal, nodal, crossings, antiphase;
    std::uint32_t wavelengthBits;
    std::uint64_t separationBits;
    std::string dots;
    WaterView water;
    bool tone, graph;
    std::size_t language;
    bool operator==(const Settings&) const = default;
  };
  // A finger's press that may yet open the menu: P as it was before it.
  struct PendingHold {
    std::optional<TwipPoint> before;
    PixelPoint at;
  };

  // FormControls, for the scene
  std::string Text1() const override { return texts_[0]; }
  std::string Text2() const override { return texts_[1]; }
  std::string Text3() const override { return texts_[2]; }
  void SetLabel5Left(float twips) override;
  void ShowPhase(std::int16_t antiphase) override;

  // The handlers, each in the room of its job.
  void Dispatch(const FormEvent& e);
  void Load(const FormEvent& e);  // form_link.cpp
  void Click(form::ControlId id);
  void Tick();
  void Type(form::ControlId box, std::string text);
  void MoveSpeed(int intervalMs);
  void Resize(double widthPx, double heightPx, double devicePixelRatio);
  void Relayout(double devicePixelRatio);  // form_zoom.cpp
  double Zoom() const;
  double FittedZoom(double widthPx, double heightPx) const;
  FrameRasteriser::Size LayoutSize() const;
  void ChooseZoom(double zoom);
  void AskFullScreen(bool full);
  void ScreenChanged(int state);
  bool ZoomKey(const KeyPress& key);
  void Choose(MenuChoice choice);  // form_menu.cpp
  void OpenMenu(PixelPoint at);
  void SoundAvailable(bool available);
  void Press(PixelPoint at, bool touch);  // form_probe.cpp
  void Drag(PixelPoint at);
  void Release();
  void Cancel();
  void Hold(int serial);
  void KeyDown(const KeyPress& key);

  void Begin();
  void Fail(std::string_view what);
  void SetInterval(int ms);
  void SetSpeed(int ms);  // the bar's value and its words
  // After a handler: the states, the announcement, P's readout, the link.
  void Settle(bool sceneRan);
  void UpdateSwitches();
  void UpdateMenu();
  void UpdateProbe();
  void UpdateGraph();
  void UpdateLabels();
  void UpdateOverlay();
  void UpdateTone();
  void UpdateSetup();
  void Toggle(MenuChoice choice);
  bool ChooseSheet(MenuChoice choice);
  void Print();
  void SetLanguage(const text::Catalog& words);
  void FitCaptions(FormView::Words& words) const;
  double LabelFontPx(form::ControlId id, std::string_view caption,
                     std::string_view face) const;
  const FormView::ControlWords* WordsOf(form::ControlId id) const;
  bool Checked(const MenuRow& row) const;
  void ProbeMoved(bool moved);
  TwipPoint KeyPlace() const;
  Settings CurrentSettings() const;
  int SpeedFromLink(double ms) const;
  double Measure(std::string_view text, const TextFont& font) const;

  const form::FormLayout& layout_;
  ScreenMapping mapping_;
  std::unique_ptr<FrameRasteriser> frame_;
  WaveScene scene_;
  ProbeControl probe_{mapping_};
  const text::Catalog* words_ = &text::Catalog::Source();
  bool languageChosen_ = false;  // by the link or the menu: kept in the link
  std::array<std::string, 3> texts_;
  // The client area in the form's pixels, and in the window's.
  double clientWidthPx_, clientHeightPx_;
  double windowWidthPx_, windowHeightPx_;
  double zoom_ = 1;  // as chosen; SetupLink::kFit fits the form
  bool fullScreen_ = false;
  bool fullScreenAvailable_ = true;
  TextWidth textWidth_;
  // The widths measured: a tick asks for the same texts again, and a
  // page's measure costs a trip out of the program.
  mutable std::unordered_map<std::string, double> widths_;
  TextWidth measure_ = [this](std::string_view text, const TextFont& font) {
    return Measure(text, font);
  };
  double buttonFontPx_, buttonFramePx_;
  std::optional<Settings> announced_;
  std::optional<PendingHold> hold_;
  bool loaded_ = false;
  bool failed_ = false;
  bool tone_ = false, graph_ = false, orders_ = false, key_ = false;
  SheetSetup sheet_;  // the worksheet as chosen in the menu
  QrEncoder qrCode_;
  std::string site_;  // the page's address, without its fragment
  bool qr_ = false;   // the QR card shown
  void ShowQr(bool shown);
  void AddQr(DisplayList& above) const;
  std::string QrWords(QrCode* code) const;
  // Where the key lies, in logical pixels of the client area; none when off.
  std::optional<PixelBox> KeyBox() const;
  bool toneSwitched_ = false;  // by the learner, once at least
  bool soundAvailable_ = true;
  FormView view_;
};

template <class Handler>
const FormView& FormModel::Guarded(Handler handler) {
  Begin();
  if (failed_) return view_;
  try {
    handler();
    frame_->Flush();
  } catch (const std::bad_alloc&) {
    Fail(words_->Text(text::Msg::kOutOfMemory));
  } catch (const std::exception& e) {
    Fail(e.what());
  } catch (...) {
    Fail(words_->Text(text::Msg::kUnknownError));
  }
  return view_;
}

}  // namespace wave::window
