// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>

#include "canvas/water.h"
#include "text/catalog.h"

namespace wave::window {

// What the extras' menu offers, beside the buttons of the table: one menu,
// the same in the window and the page. Its words come from the catalog.
enum class MenuChoice : std::uint8_t {
  kLinesOnly,
  kSurface,
  kAmplitude,
  kTone,            // the tone at P
  kGraph,           // the waves at P as a graph
  kLineOrders,      // each line's order on the picture
  kZoomOne,         // the form at its own size
  kZoomFit,         // the form fitted to the window
  kFullScreen,      // the form fitted to the whole screen, on or off
  kFigureStandard,  // the program's own figure
  kFigureTextbook,  // the textbook's
  kKey,             // the key to the figure, on or off
  kSaveImage,       // the picture as shown, to a file
  kCopyImage,       // the same, to the clipboard
  kSheetQuestion,   // the worksheet printed: the question
  kSheetAnswer,     // ... or the answer
  kPrint,           // print it
  kPaperA4,         // its paper, in Paper's order
  kPaperB5,
  kPaperB4,
  kPaperA3,
  kScaleHalf,  // centimetres on paper per length unit: 0.5, 1, 2
  kScaleOne,
  kScaleTwo,
  kQrCode,  // the page's address as a QR code, for the class
};

// A language's item is kFirstLanguage and the catalog's index after it.
inline constexpr std::uint8_t kFirstLanguage = 32;
constexpr MenuChoice LanguageChoice(std::size_t catalog) {
  return static_cast<MenuChoice>(kFirstLanguage + catalog);
}

struct MenuRow {
  MenuChoice id;
  const char* name;  // object name and element id
  text::Msg group;   // the heading it stands under
  // Checkable: of the water's group, the figures and the sizes one is
  // checked, a switch on its own.
  text::Msg caption;
  WaterView water;
  bool toggle = false;  // a switch, not one of the water's views
  bool action = false;  // done when chosen: never checked
};

// The languages' heading reads in both, so that a learner lost in either
// finds it; each language's item is its own name in itself.
inline constexpr const char* kLanguageGroup = "言語 / Language";

// Where the menu's button sits, in twips of the client area: in the left
// column below the buttons, where no control of either edition is.
struct MenuPlace {
  int left, top, width, height;
};
inline constexpr MenuPlace kMenuPlace{0, 3600, 975, 495};
inline constexpr MenuRow kMenuRows[] = {
    {MenuChoice::kLinesOnly, "waterNone", text::Msg::kMenuView,
     text::Msg::kMenuLinesOnly, WaterView::kNone},
    {MenuChoice::kSurface, "waterSurface", text::Msg::kMenuView,
     text::Msg::kMenuSurface, WaterView::kSurface},
    {MenuChoice::kAmplitude, "waterAmplitude", text::Msg::kMenuView,
     text::Msg::kMenuAmplitude, WaterView::kAmplitude},
    {MenuChoice::kFigureStandard, "figureStandard", text::Msg::kMenuFigure,
     text::Msg::kMenuFigureStandard, WaterView::kNone},
    {MenuChoice::kFigureTextbook, "figureTextbook", text::Msg::kMenuFigure,
     text::Msg::kMenuFigureTextbook, WaterView::kNone},
    {MenuChoice::kKey, "figureKey", text::Msg::kMenuFigure, text::Msg::kMenuKey,
     WaterView::kNone, true},
    {MenuChoice::kTone, "probeTone", text::Msg::kMenuProbe,
     text::Msg::kMenuTone, WaterView::kNone, true},
    {MenuChoice::kGraph, "probeGraph", text::Msg::kMenuProbe,
     text::Msg::kMenuGraph, WaterView::kNone, true},
    {MenuChoice::kLineOrders, "lineOrders", text::Msg::kMenuProbe,
     text::Msg::kMenuLineOrders, WaterView::kNone, true},
    {MenuChoice::kZoomOne, "zoomOne", text::Msg::kMenuZoom,
     text::Msg::kMenuZoomOne, WaterView::kNone},
    {MenuChoice::kZoomFit, "zoomFit", text::Msg::kMenuZoom,
     text::Msg::kMenuZoomFit, WaterView::kNone},
    {MenuChoice::kFullScreen, "fullScreen", text::Msg::kMenuZoom,
     text::Msg::kMenuFullScreen, WaterView::kNone, true},
    {MenuChoice::kSaveImage, "saveImage", text::Msg::kMenuImage,
     text::Msg::kMenuSaveImage, WaterView::kNone, false, true},
    {MenuChoice::kCopyImage, "copyImage", text::Msg::kMenuImage,
     text::Msg::kMenuCopyImage, WaterView::kNone, false, true},
    {MenuChoice::kSheetQuestion, "sheetQuestion", text::Msg::kMenuPrint,
     text::Msg::kMenuSheetQuestion, WaterView::kNone},
    {MenuChoice::kSheetAnswer, "sheetAnswer", text::Msg::kMenuPrint,
     text::Msg::kMenuSheetAnswer, WaterView::kNone},
    {MenuChoice::kPrint, "print", text::Msg::kMenuPrint,
     text::Msg::kMenuPrintSheet, WaterView::kNone, false, true},
    {MenuChoice::kPaperA4, "paperA4", text::Msg::kMenuPaper,
     text::Msg::kMenuPaperA4, WaterView::kNone},
    {MenuChoice::kPaperB5, "paperB5", text::Msg::kMenuPaper,
     text::Msg::kMenuPaperB5, WaterView::kNone},
    {MenuChoice::kPaperB4, "paperB4", text::Msg::kMenuPaper,
     text::Msg::kMenuPaperB4, WaterView::kNone},
    {MenuChoice::kPaperA3, "paperA3", text::Msg::kMenuPaper,
     text::Msg::kMenuPaperA3, WaterView::kNone},
    {MenuChoice::kScaleHalf, "scaleHalf", text::Msg::kMenuScale,
     text::Msg::kMenuScaleHalf, WaterView::kNone},
    {MenuChoice::kScaleOne, "scaleOne", text::Msg::kMenuScale,
     text::Msg::kMenuScaleOne, WaterView::kNone},
    {MenuChoice::kScaleTwo, "scaleTwo", text::Msg::kMenuScale,
     text::Msg::kMenuScaleTwo, WaterView::kNone},
    {MenuChoice::kQrCode, "qrCode", text::Msg::kMenuShare,
     text::Msg::kMenuQrCode, WaterView::kNone, false, true},
};

}  // namespace wave::window
