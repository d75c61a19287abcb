// SPDX-License-Identifier: GPL-3.0-or-later
// The extras' menu: its items and their states, choosing one, opening it.
#include <algorithm>
#include <cstdint>

#include "window/form_model.h"
#include "window/form_parts.h"
#include "window/setup_link.h"

namespace wave::window {

using text::Msg;

namespace {

// The worksheet's items: which of the sheet's choices each sets, and to
// what.
struct SheetItem {
  MenuChoice id;
  enum class Sets : std::uint8_t { kVersion, kPaper, kScale } sets;
  SheetVersion version = SheetVersion::kQuestion;
  Paper paper = Paper::kA4;
  double cmPerUnit = 1;
};
using Sets = SheetItem::Sets;
constexpr SheetItem kSheetItems[] = {
    {MenuChoice::kSheetQuestion, Sets::kVersion, SheetVersion::kQuestion},
    {MenuChoice::kSheetAnswer, Sets::kVersion, SheetVersion::kAnswer},
    {MenuChoice::kPaperA4, Sets::kPaper, {}, Paper::kA4},
    {MenuChoice::kPaperB5, Sets::kPaper, {}, Paper::kB5},
    {MenuChoice::kPaperB4, Sets::kPaper, {}, Paper::kB4},
    {MenuChoice::kPaperA3, Sets::kPaper, {}, Paper::kA3},
    {MenuChoice::kScaleHalf, Sets::kScale, {}, {}, 0.5},
    {MenuChoice::kScaleOne, Sets::kScale, {}, {}, 1},
    {MenuChoice::kScaleTwo, Sets::kScale, {}, {}, 2},
};

const SheetItem* SheetItemOf(MenuChoice id) {
  for (const SheetItem& item : kSheetItems) {
    if (item.id == id) return &item;
  }
  return nullptr;
}

// Whether `sheet` is as the item would set it.
bool Chosen(const SheetItem& item, const SheetSetup& sheet) {
  switch (item.sets) {
    case Sets::kVersion:
      return sheet.version == item.version;
    case Sets::kPaper:
      return sheet.paper == item.paper;
    case Sets::kScale:
      break;
  }
  return sheet.cmPerUnit == item.cmPerUnit;
}

}  // namespace

// Which sheet, its paper or its scale; false for any other item.
bool FormModel::ChooseSheet(MenuChoice choice) {
  const SheetItem* item = SheetItemOf(choice);
  if (item == nullptr) return false;
  switch (item->sets) {
    case Sets::kVersion:
      sheet_.version = item->version;
      break;
    case Sets::kPaper:
      sheet_.paper = item->paper;
      break;
    case Sets::kScale:
      sheet_.cmPerUnit = item->cmPerUnit;
      break;
  }
  return true;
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
    default:
      if (const SheetItem* item = SheetItemOf(row.id)) {
        return Chosen(*item, sheet_);
      }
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
    const bool sheet =
        row.id == MenuChoice::kPrint || SheetItemOf(row.id) != nullptr;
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
