// SPDX-License-Identifier: GPL-3.0-or-later
// The form's words in the language chosen: captions and their sizes,
// names, descriptions with their states, the speed's and the phase's.
#include <algorithm>
#include <limits>
#include <vector>

#include "controls/caption_fit.h"
#include "window/form_model.h"
#include "window/form_parts.h"
#include "window/table_texts.h"

namespace wave::window {

using form::CaptionFit;
using form::ControlRow;
using form::ForEachRow;
using text::Msg;

// Widths are cached under a key built from the face, a bold byte, a button byte, the raw bytes of
// the pixel size and the text itself. Any difference in size, even a fraction of a pixel,
// therefore gets its own entry, and a hit returns the stored width without measuring again.
double FormModel::Measure(std::string_view text, const TextFont& font) const {
  std::string key(font.face);
  key += font.bold ? '\1' : '\0';
  key += font.button ? '\1' : '\0';
  key.append(reinterpret_cast<const char*>(&font.px), sizeof font.px);
  key += text;
  if (const auto at = widths_.find(key); at != widths_.end()) return at->second;
  // When the cache reaches kMeasuresKept entries, it is emptied whole rather than trimmed. Memory
  // stays bounded, and later calls simply measure again.
  if (widths_.size() >= kMeasuresKept) widths_.clear();
  return widths_[key] = textWidth_(text, font);
}

// Every word afresh: the controls', the menu's, the states', the readout's
// and the picture's (told as a change of the settings).
void FormModel::SetLanguage(const text::Catalog& words) {
  // Only a pointer to the catalog is kept. SetSpeed, ShowPhase and UpdateSwitches read it later,
  // so the catalog must stay alive until another SetLanguage replaces it.
  words_ = &words;
  FormView::Words w;
  w.language = words.tag();
  w.face = words.Text(Msg::kFontFace);
  w.menuCaption = words.Text(Msg::kMenuCaption);
  w.pictureName = words.Text(Msg::kPictureName);
  w.readoutName = words.Text(Msg::kReadoutName);
  w.graphNow = words.Text(Msg::kGraphNow);
  w.toneStream = words.Text(Msg::kToneStream);
  // A null row marks the form's own name. Otherwise texts are gathered by control id: the first
  // text for an id creates its entry, and the field picks caption, description or accessible name.
  // A second text for the same field overwrites the first.
  ForEachTableText(
      scene_.edition(), layout_,
      [&](const std::string& context, std::string_view source,
          const ControlRow* row, TableField field) {
        const std::string text(words.Text(context, source));
        if (row == nullptr) {
          w.name = text;
          return;
        }
        auto at =
            std::find_if(w.controls.begin(), w.controls.end(),
                         [row](const auto& c) { return c.id == row->id; });
        if (at == w.controls.end()) {
          at = w.controls.insert(
              w.controls.end(), FormView::ControlWords{row->id, {}, {}, {}, 0});
        }
        (field == TableField::kCaption       ? at->caption
         : field == TableField::kDescription ? at->description
                                             : at->accessibleName) = text;
      });
  // Fitting reads w.face and every collected caption, so it must run before w is moved into the
  // view.
  FitCaptions(w);
  view_.words = std::move(w);
  view_.changed |= FormView::kWords;
  // SetSpeed looks up the speed bar's description through WordsOf, which searches view_.words. It
  // has to come after the move above, or it would read the old language's description.
  SetSpeed(view_.speedMs);
  if (scene_.edition() == Edition::Full) {
    // ShowPhase returns early when the caption text is unchanged. Clearing it here forces a fresh
    // fit even if both languages use the same word.
    view_.phaseCaption.clear();  // fitted afresh in the new face
    ShowPhase(scene_.Antiphase);
  }
  if (probe_.at()) UpdateProbe();
}

// The buttons share the largest size at which every caption fits the
// narrowest; a label's caption is shown whole.
void FormModel::FitCaptions(FormView::Words& w) const {
  // Points are 1/72 inch, so at 96 dots per inch one point is 96/72 ≈ 1.33 pixels.
  const double perPoint = mapping_.dotsPerInch / 72;
  std::vector<std::string_view> captions;
  // Room starts infinite, so with no push buttons in the layout no width limit applies.
  double room = std::numeric_limits<double>::infinity();
  ForEachRow(layout_, [&](const ControlRow& row) {
    if (row.kind != form::ControlKind::PushButton) return;
    // Each button loses its frame and spare margin on both sides. With a 100 px button, a 2 px
    // frame and a 3 px spare, for example, the room is 100 − 2·(2+3) = 90 px; the narrowest button
    // sets the room for all.
    room = std::min(room, mapping_.ToLogical(row.width) -
                              2 * (buttonFramePx_ + CaptionFit::kSparePx));
  });
  // The views point into w.controls, so that vector must not grow or reallocate until FittingSize
  // has run.
  for (FormView::ControlWords& c : w.controls) {
    ForEachRow(layout_, [&](const ControlRow& row) {
      if (row.id != c.id) return;
      if (row.kind == form::ControlKind::PushButton)
        captions.push_back(c.caption);
    });
  }
  w.buttonFontPx = form::FittingSize(
      captions, room, buttonFontPx_, CaptionFit::kSmallestPoints * perPoint,
      CaptionFit::kStepPoints * perPoint,
      [&](std::string_view text, double px) {
        // Buttons are measured non-bold, with the button flag set.
        return Measure(text, {w.face, px, false, true});
      });
  for (FormView::ControlWords& c : w.controls) {
    ForEachRow(layout_, [&](const ControlRow& row) {
      if (row.id != c.id) return;
      // Buttons take the shared size. Every other control asks LabelFontPx, which gives 0 for
      // anything that is not a label.
      c.fontPx = row.kind == form::ControlKind::PushButton
                     ? w.buttonFontPx
                     : LabelFontPx(c.id, c.caption, w.face);
    });
  }
}

// A label's size, smaller than the table's where its caption would not
// show whole; 0 for what is not a label of its own size.
double FormModel::LabelFontPx(ControlId id, std::string_view caption,
                              std::string_view face) const {
  // The result stays 0 when no label row has this id, or when its font has no positive point size.
  double px = 0;
  ForEachRow(layout_, [&](const ControlRow& row) {
    if (row.id != id || row.kind != form::ControlKind::Label) return;
    const form::FontLook look = form::LookOf(row.font);
    if (look.points <= 0) return;
    const double perPoint = mapping_.dotsPerInch / 72;
    // FittingSize takes a list of captions, so the single caption is wrapped in a one-element
    // array. The search starts at the table's size; 10 points at 96 dots per inch starts at about
    // 13.3 px.
    const std::string_view one[] = {caption};
    px = form::FittingSize(one, mapping_.ToLogical(row.width),
                           look.points * perPoint,
                           CaptionFit::kSmallestPoints * perPoint,
                           CaptionFit::kStepPoints * perPoint,
                           [&](std::string_view text, double size) {
                             return Measure(text, {face, size, look.bold});
                           });
  });
  return px;
}

// The pointer aims into view_.words.controls. It becomes invalid when SetLanguage moves in a new
// set of words.
const FormView::ControlWords* FormModel::WordsOf(ControlId id) const {
  for (const FormView::ControlWords& w : view_.words.controls) {
    if (w.id == id) return &w;
  }
  return nullptr;
}

void FormModel::SetSpeed(int ms) {
  view_.speedMs = ms;
  const std::string number = std::to_string(ms);
  // words_ is dereferenced, so SetLanguage must have run first. For 50 ms, both messages receive
  // "50" for their ms field.
  view_.speedWords = words_->Format(Msg::kSpeedWords, {{"ms", number}});
  const FormView::ControlWords* bar = WordsOf(ControlId::kSpeedBar);
  view_.speedDescription =
      words_->Format(Msg::kSpeedState,
                     {{"description", bar != nullptr ? bar->description : ""},
                      {"ms", number}});
  view_.changed |= FormView::kSpeed;
}

void FormModel::SetLabel5Left(float twips) {
  // The float is compared exactly, and the change flag is raised only when the value differs.
  if (twips == view_.label5LeftTwips) return;
  view_.label5LeftTwips = twips;
  view_.changed |= FormView::kLabel5;
}

void FormModel::ShowPhase(std::int16_t antiphase) {
  std::string caption(
      words_->Text(antiphase == 1 ? Msg::kPhaseOpposite : Msg::kPhaseInPhase));
  if (caption == view_.phaseCaption) return;
  // The size is fitted to label 7's width in the catalog's face, so a longer caption may get a
  // smaller font.
  view_.phaseFontPx =
      LabelFontPx(ControlId::kLabel7, caption, words_->Text(Msg::kFontFace));
  view_.phaseCaption = std::move(caption);
  view_.changed |= FormView::kPhase;
}

// Each switch's description with its state in words; the display
// switches' pressed look.
void FormModel::UpdateSwitches() {
  std::vector<FormView::Switch> switches;
  // An interval of 0 counts as stopped.
  const bool running = view_.intervalMs != 0;
  ForEachRow(layout_, [&](const ControlRow& row) {
    Msg state;
    std::optional<bool> pressed;
    // Display switches also carry a pressed state. Run/stop and the phase switch leave it empty,
    // and the phase switch counts only in the Full edition. All other rows add no entry.
    if (const auto which = DisplaySwitch(row.id)) {
      pressed = scene_.SwitchOn(*which);
      state = *pressed ? Msg::kStateShown : Msg::kStateHidden;
    } else if (row.id == ControlId::kRunStop) {
      state = running ? Msg::kStateMoving : Msg::kStateStopped;
    } else if (row.id == ControlId::kPhaseSwitch &&
               scene_.edition() == Edition::Full) {
      state = scene_.Antiphase == 1 ? Msg::kStateOpposite : Msg::kStateInPhase;
    } else {
      return;
    }
    const FormView::ControlWords* words = WordsOf(row.id);
    // A control with no words of its own still gets its state text, combined with an empty
    // description.
    switches.push_back(
        {row.id,
         WithState(*words_, words != nullptr ? words->description : "",
                   words_->Text(state)),
         pressed});
  });
  const auto same = [](const FormView::Switch& a, const FormView::Switch& b) {
    return a.id == b.id && a.description == b.description &&
           a.pressed == b.pressed;
  };
  // The four-iterator form of std::equal also compares lengths. The view is replaced, and kStates
  // raised, only when some entry or the count differs.
  if (std::equal(switches.begin(), switches.end(), view_.switches.begin(),
                 view_.switches.end(), same)) {
    return;
  }
  view_.switches = std::move(switches);
  view_.changed |= FormView::kStates;
}

}  // namespace wave::window
