// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "scene/wave_scene.h"
#include "text/catalog.h"
#include "window/display_list.h"
#include "window/line_orders.h"

namespace wave {

// A worksheet (プリント): the textbook's figure on paper at true scale, in
// black and greys, for pupils to draw the lines on by hand and measure path
// differences with a ruler (the question), or to check them (the answer).

// The sizes Japanese schools print on (B5 and B4 are JIS's).
enum class Paper { kA4, kB5, kB4, kA3 };
enum class SheetVersion { kQuestion, kAnswer };

struct SheetSetup {
  Paper paper = Paper::kA4;
  double cmPerUnit = 1;  // on paper, per length unit: 0.5, 1 or 2
  SheetVersion version = SheetVersion::kQuestion;
};

struct MmBox {
  double left = 0, top = 0, width = 0, height = 0;
};

struct SheetLayout {
  double widthMm = 0, heightMm = 0;  // the sheet as it lies
  MmBox heading, picture;
  // Twips of the form's picture per millimetre of paper, and the form's
  // twips at the picture's top-left corner.
  double twipsPerMm = 0;
  double originX = 0, originY = 0;
};

// The paper's short and long sides, in millimetres.
std::pair<double, double> PaperSides(Paper paper);

// Landscape, so that the line of the sources runs along the long side;
// margins of 10 mm, the heading at the top, the picture below it centred
// on the sources' midpoint. A scale that is not 0.5, 1 or 2 is taken as 1.
SheetLayout LayOutSheet(const SheetSetup& setup, double separation);

// Where sources A and B lie on the sheet, in millimetres from its corner.
struct MmPoint {
  double x = 0, y = 0;
};
std::array<MmPoint, 2> SourcesOnSheet(const SheetLayout& layout,
                                      double separation);

// What the sheet shows: the boxes' texts as typed and the phase.
struct SheetInputs {
  Edition edition = Edition::Full;
  std::string wavelength, distance, markerSize;
  bool antiphase = false;
};

// The heading's lines: the title (question or answer), the set-up and the
// scale, the line for a name.
std::vector<std::string> SheetHeading(const SheetSetup& setup,
                                      const SheetInputs& inputs,
                                      const text::Catalog& words);

// The picture, drawn by the engine for the sheet at `dotsPerInch`: pens
// and dashes at their screen sizes in points, crests at whole wavelengths
// from each source out past the sheet's corners; the answer with both line
// families, the ● and ○ marks and each line's order where it leaves the
// picture. 0xAARRGGBB, width × height.
struct SheetPicture {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
  std::vector<window::LineLabel> orders;  // boxes in millimetres
};
SheetPicture DrawSheetPicture(const SheetSetup& setup,
                              const SheetLayout& layout, double dotsPerInch,
                              const SheetInputs& inputs);

// What lies over the picture, in millimetres from the sheet's corner: the
// heading's lines, A and B under their marks and the lines' orders, on
// white, the picture's border. The texts in `face`.
window::DisplayList SheetOverlay(const SheetSetup& setup,
                                 const SheetLayout& layout,
                                 const SheetInputs& inputs,
                                 const std::vector<window::LineLabel>& orders,
                                 const text::Catalog& words,
                                 std::string_view face);

}  // namespace wave
