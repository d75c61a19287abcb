// SPDX-License-Identifier: GPL-3.0-or-later
// The extras' menu: its items and their states, choosing one, opening it.
#include <algorithm>

#include "window/form_model.h"
#include "window/form_parts.h"
#include "window/setup_link.h"

namespace wave::window {

using text::Msg;

namespace {

// What a worksheet's item sets, the rest left as the default sheet's.
SheetSetup SheetFor(MenuChoice choice) {
  SheetSetup s;
  switch (choice) {
    case MenuChoice::kSheetAnswer:
      s.version = SheetVersion::kAnswer;
      break;
    case MenuChoice::kPaperB5:
      s.paper = Paper::kB5;
      break;
    case MenuChoice::kPaperB4:
      s.paper = Paper::kB4;
      break;
    case MenuChoice::kPaperA3:
      s.paper = Paper::kA3;
      break;
    case MenuChoice::kScaleHalf:
      s.cmPerUnit = 0.5;
      break;
    case MenuChoice::kScaleTwo:
      s.cmPerUnit = 2;
      break;
    default:
      break;
  }
  return s;
}

}  // namespace

// Which sheet, its paper or its scale; false for any other item.
bool FormModel::ChooseSheet(MenuChoice choice) {
  const SheetSetup s = SheetFor(choice);
  switch (choice) {
    case MenuChoice::kSheetQuestion:
    case MenuChoice::kSheetAnswer:
      sheet_.version = s.version;
      return true;
    case MenuChoice::kPaperA4:
    case MenuChoice::kPaperB5:
    case MenuChoice::kPaperB4:
    case MenuChoice::kPaperA3:
      sheet_.paper = s.paper;
      return true;
    case MenuChoice::kScaleHalf:
    case MenuChoice::kScaleOne:
    case MenuChoice::kScaleTwo:
      sheet_.cmPerUnit = s.cmPerUnit;
      return true;
    default:
      return false;
  }
}

// The sheet as chosen, of what the boxes hold now.
void FormModel::Print() {
  view_.sheet = sheet_;
  view_.sheetInputs = {scene_.edition(), texts_[0], texts_[1], texts_[2],
                       scene_.Antiphase == 1};
  view_.changed |= FormView::kPrint;
}

// An item chosen: a view, a switch or a language.
void FormModel::Choose(MenuChoice choice) {
  const std::size_t language =
      static_cast<std::size_t>(choice) - kFirstLanguage;
  if (static_cast<std::size_t>(choice) >= kFirstLanguage &&
      language < text::Catalog::All().size()) {
    languageChosen_ = true;
    const text::Catalog& words = text::Catalog::All()[language];
    if (&words != words_) SetLanguage(words);
    Settle(false);
    return;
  }
  if (ChooseSheet(choice)) return Settle(false);
  switch (choice) {
    case MenuChoice::kZoomOne:
      return ChooseZoom(1);
    case MenuChoice::kZoomFit:
      return ChooseZoom(SetupLink::kFit);
    case MenuChoice::kFullScreen:
      return AskFullScreen(!fullScreen_);
    case MenuChoice::kPrint:
      return Print();
    case MenuChoice::kQrCode:
      return ShowQr(true);
    case MenuChoice::kSaveImage:
    case MenuChoice::kCopyImage:
      view_.image = choice == MenuChoice::kSaveImage ? FormView::Image::kSave
                                                     : FormView::Image::kCopy;
      view_.changed |= FormView::kImage;
      return;
    case MenuChoice::kFigureStandard:
    case MenuChoice::kFigureTextbook: {
      const Figure figure = choice == MenuChoice::kFigureTextbook
                                ? Figure::kTextbook
                                : Figure::kStandard;
      if (figure == scene_.Look) return;
      scene_.ShowFigure(figure);
      view_.changed |=
          FormView::kGraph;  // its traces take the figure's colours
      return Settle(true);
    }
    default:
      break;
  }
  for (const MenuRow& row : kMenuRows) {
    if (row.id != choice) continue;
    if (row.toggle) {
      Toggle(choice);
    } else if (row.water != scene_.Water) {
      scene_.ShowWater(row.water);
      Settle(true);
    }
  }
}

// Right click, the Menu key, Shift+F10, a long press: a press it ends
// leaves P as it was before.
void FormModel::OpenMenu(PixelPoint at) {
  if (hold_) {
    const bool moved = probe_.at() != hold_->before;
    probe_.Restore(hold_->before);
    hold_.reset();
    ProbeMoved(moved);
  }
  view_.menuAt = {at.x * view_.zoom, at.y * view_.zoom};
  view_.changed |= FormView::kOpenMenu;
}

void FormModel::Toggle(MenuChoice choice) {
  switch (choice) {
    case MenuChoice::kTone:
      if (!soundAvailable_) return;
      tone_ = !tone_;
      toneSwitched_ = true;
      break;
    case MenuChoice::kGraph:
      graph_ = !graph_;
      break;
    case MenuChoice::kLineOrders:
      orders_ = !orders_;
      break;
    case MenuChoice::kKey:
      key_ = !key_;
      view_.changed |= FormView::kLabels;  // they keep clear of it
      break;
    default:
      return;
  }
  Settle(false);
}

// Whether the front end can play the tone: if not, the menu says so and
// the tone stays off.
void FormModel::SoundAvailable(bool available) {
  if (available == soundAvailable_) return;
  soundAvailable_ = available;
  if (!available) tone_ = false;
  view_.menu.clear();  // its captions change: shown afresh
  Settle(false);
}

bool FormModel::Checked(const MenuRow& row) const {
  switch (row.id) {
    case MenuChoice::kTone:
      return tone_;
    case MenuChoice::kGraph:
      return graph_;
    case MenuChoice::kLineOrders:
      return orders_;
    case MenuChoice::kKey:
      return key_;
    case MenuChoice::kZoomOne:
      return zoom_ == 1;
    case MenuChoice::kZoomFit:
      return zoom_ == SetupLink::kFit;
    case MenuChoice::kFullScreen:
      return fullScreen_;
    case MenuChoice::kFigureStandard:
      return scene_.Look == Figure::kStandard;
    case MenuChoice::kFigureTextbook:
      return scene_.Look == Figure::kTextbook;
    case MenuChoice::kSaveImage:
    case MenuChoice::kCopyImage:
    case MenuChoice::kPrint:
    case MenuChoice::kQrCode:
      return false;
    case MenuChoice::kSheetQuestion:
    case MenuChoice::kSheetAnswer:
      return sheet_.version == SheetFor(row.id).version;
    case MenuChoice::kPaperA4:
    case MenuChoice::kPaperB5:
    case MenuChoice::kPaperB4:
    case MenuChoice::kPaperA3:
      return sheet_.paper == SheetFor(row.id).paper;
    case MenuChoice::kScaleHalf:
    case MenuChoice::kScaleOne:
    case MenuChoice::kScaleTwo:
      return sheet_.cmPerUnit == SheetFor(row.id).cmPerUnit;
    default:
      return row.water == scene_.Water;
  }
}

void FormModel::UpdateMenu() {
  std::vector<FormView::MenuItem> menu;
  std::string state;
  const text::Catalog& words = *words_;
  for (const MenuRow& row : kMenuRows) {
    const bool checked = Checked(row);
    const bool unplayable = row.id == MenuChoice::kTone && !soundAvailable_;
    const bool unavailable = unplayable || (row.id == MenuChoice::kFullScreen &&
                                            !fullScreenAvailable_);
    const std::string_view caption = words.Text(row.caption);
    menu.push_back(
        {row.id, row.name, std::string(words.Text(row.group)),
         std::string(unplayable ? words.Text(Msg::kMenuToneUnavailable)
                                : caption),
         checked, row.toggle, !unavailable, row.action});
    // A menu's items are not heard until it opens: its button says which.
    // The form at its own size, the program's own figure and the sheet to
    // print go without saying.
    const bool sheet = row.group == Msg::kMenuPrint ||
                       row.group == Msg::kMenuPaper ||
                       row.group == Msg::kMenuScale;
    if (checked && !sheet && row.id != MenuChoice::kZoomOne &&
        row.id != MenuChoice::kFigureStandard) {
      if (!state.empty()) state += words.Text(Msg::kMenuStateJoin);
      state += caption;
    }
  }
  for (const text::Catalog& language : text::Catalog::All()) {
    menu.push_back({LanguageChoice(language.index()),
                    "language-" + std::string(language.tag()), kLanguageGroup,
                    std::string(language.Text(Msg::kLanguageName)),
                    &language == words_, false, true});
  }
  view_.menuDescription =
      WithState(words, words.Text(Msg::kMenuDescription), state);
  if (std::equal(menu.begin(), menu.end(), view_.menu.begin(), view_.menu.end(),
                 [](const auto& a, const auto& b) {
                   return a.checked == b.checked && a.caption == b.caption &&
                          a.enabled == b.enabled;
                 })) {
    return;
  }
  view_.menu = std::move(menu);
  view_.changed |= FormView::kMenu;
}

}  // namespace wave::window
