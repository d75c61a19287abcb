// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/worksheet.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "canvas/number_text.h"
#include "canvas/text_to_number.h"
#include "raster/frame/frame_rasteriser.h"
#include "scene/wave_geometry.h"

namespace wave {
namespace {

constexpr double kMarginMm = 10;
constexpr double kHeadingMm = 22;  // three lines and a gap
constexpr double kMmPerInch = 25.4;
constexpr double kScreenDotsPerInch = 96;
// The lines' orders are placed as on the screen, in steps of this size.
constexpr double kOrderStepMm = 0.3;
// The label font measured in order steps of 0.3 mm, so that the orders keep the screen's
// proportions on paper.
constexpr double kOrderFontMm = window::kLabelFontPx * kOrderStepMm;

// Only 0.5 and 2 cm per unit are kept; any other value, including 1, draws at 1 cm per unit.
double Scale(double cmPerUnit) {
  return cmPerUnit == 0.5 || cmPerUnit == 2 ? cmPerUnit : 1;
}

// The boxes as the sheet's scene reads them.
class SheetForm final : public FormControls {
 public:
  // Gives the scene the sheet's texts in place of the window's three boxes; the label setter does
  // nothing here.
  explicit SheetForm(const SheetInputs& inputs) : inputs_(inputs) {}
  std::string Text1() const override { return inputs_.wavelength; }
  std::string Text2() const override { return inputs_.distance; }
  std::string Text3() const override { return inputs_.markerSize; }
  void SetLabel5Left(float) override {}

 private:
  // Held by reference, so the inputs must outlive the form; DrawSheetPicture keeps both in the
  // same scope.
  const SheetInputs& inputs_;
};

}  // namespace

// Short side first, then long, in millimetres; A4 and any value not listed give 210 × 297.
std::pair<double, double> PaperSides(Paper paper) {
  switch (paper) {
    case Paper::kB5:
      return {182, 257};
    case Paper::kB4:
      return {257, 364};
    case Paper::kA3:
      return {297, 420};
    case Paper::kA4:
      break;
  }
  return {210, 297};
}

// The sheet is landscape: the long side is its width, with the heading strip above the picture. On
// A4 the heading is 277 × 22 mm at (10, 10) and the picture 277 × 168 mm at (10, 32).
SheetLayout LayOutSheet(const SheetSetup& setup, double separation) {
  const auto [shortSide, longSide] = PaperSides(setup.paper);
  SheetLayout out;
  out.widthMm = longSide;
  out.heightMm = shortSide;
  out.heading = {kMarginMm, kMarginMm, longSide - 2 * kMarginMm, kHeadingMm};
  const double top = kMarginMm + kHeadingMm;
  out.picture = {kMarginMm, top, longSide - 2 * kMarginMm,
                 shortSide - top - kMarginMm};
  // Ten millimetres to the centimetre: at 1 cm per unit one unit spans 10 mm; at 2 cm per unit
  // each millimetre covers half as many twips, so the picture is drawn larger.
  out.twipsPerMm = WaveGeometry::kTwipsPerUnit / (10 * Scale(setup.cmPerUnit));
  // A distance the picture cannot centre on centres it on A.
  const double d = std::isfinite(separation) ? separation : 0;
  // The clamp keeps a huge distance from pushing the origin out of range.
  const double centreX = std::clamp(WaveGeometry::MidpointX(d), -1e12, 1e12);
  // The origin sets the picture's top-left corner so that its centre falls on the sources'
  // midpoint and on the sources' height.
  out.originX = centreX - out.picture.width / 2 * out.twipsPerMm;
  out.originY =
      WaveGeometry::kSourceY - out.picture.height / 2 * out.twipsPerMm;
  return out;
}

std::array<MmPoint, 2> SourcesOnSheet(const SheetLayout& layout,
                                      double separation) {
  // The inverse of the layout's mapping: twips from the origin divided by twips per mm, offset by
  // the picture's corner.
  const auto at = [&](double x) {
    return MmPoint{
        layout.picture.left + (x - layout.originX) / layout.twipsPerMm,
        layout.picture.top +
            (WaveGeometry::kSourceY - layout.originY) / layout.twipsPerMm};
  };
  return {at(WaveGeometry::kSourceAX), at(WaveGeometry::SourceBX(separation))};
}

std::vector<std::string> SheetHeading(const SheetSetup& setup,
                                      const SheetInputs& inputs,
                                      const text::Catalog& words) {
  using text::Msg;
  // Opposite phase is reported only in the full edition; otherwise the heading says in phase.
  const bool antiphase = inputs.antiphase && inputs.edition == Edition::Full;
  // Three lines: the title for the chosen version, the settings with the scale after Scale (an
  // unknown scale reads 1), and the line for the pupil's name.
  return {std::string(words.Text(setup.version == SheetVersion::kAnswer
                                     ? Msg::kSheetTitleAnswer
                                     : Msg::kSheetTitleQuestion)),
          words.Format(Msg::kSheetSettings,
                       {{"wavelength", inputs.wavelength},
                        {"distance", inputs.distance},
                        {"phase", words.Text(antiphase ? Msg::kSheetOpposite
                                                       : Msg::kSheetInPhase)},
                        {"cm", ShortestText(Scale(setup.cmPerUnit))}}),
          std::string(words.Text(Msg::kSheetName))};
}

window::DisplayList SheetOverlay(const SheetSetup& setup,
                                 const SheetLayout& layout,
                                 const SheetInputs& inputs,
                                 const std::vector<window::LineLabel>& orders,
                                 const text::Catalog& words,
                                 std::string_view face) {
  using window::Opaque;
  window::DisplayList list;
  constexpr Color kInk = RGB(0, 0, 0), kPaper = RGB(255, 255, 255);
  // The title larger, then the set-up and the name's line: their middles.
  const std::vector<std::string> lines = SheetHeading(setup, inputs, words);
  // Millimetres below the heading's top; the title is 5 mm and bold, the other two 4 mm.
  const double middles[] = {3, 9.5, 15.5};
  for (std::size_t i = 0; i < lines.size() && i < std::size(middles); ++i) {
    list.Text(lines[i], {layout.heading.left, layout.heading.top + middles[i]},
              {face, i == 0 ? 5.0 : 4.0, i == 0}, Opaque(kInk));
  }
  const MmBox& p = layout.picture;
  // A box counts only when it lies wholly within the picture's frame.
  const auto inside = [&](const window::PixelBox& b) {
    return b.left >= p.left && b.top >= p.top &&
           b.left + b.width <= p.left + p.width &&
           b.top + b.height <= p.top + p.height;
  };
  const char* names[] = {"A", "B"};
  const auto sources =
      SourcesOnSheet(layout, WaveScene::DrawnSeparation(inputs.distance));
  for (std::size_t i = 0; i < sources.size(); ++i) {
    // A 4 × 4.5 mm tag centred under the source, 1.8 mm below it, so that the letter clears the
    // source's disc; a tag that would cross the frame is skipped.
    const window::PixelBox box{sources[i].x - 2, sources[i].y + 1.8, 4, 4.5};
    if (!inside(box)) continue;
    list.Rect(box, {}, Opaque(kPaper), 0);
    list.Text(names[i], {sources[i].x, box.top + box.height / 2},
              {face, 4, true}, Opaque(kInk), window::TextAlign::kCentre);
  }
  // The antinodal lines' orders in bold, as their lines are the heavier.
  for (const window::LineLabel& label : orders) {
    const window::PixelBox& b = label.box;
    // A white tag without a pen hides the lines beneath the order's text.
    list.Rect(b, {}, Opaque(kPaper), 0);
    list.Text(label.text, {b.left + b.width / 2, b.top + b.height / 2},
              {face, kOrderFontMm, label.antinodal}, Opaque(kInk),
              window::TextAlign::kCentre);
  }
  // The frame is drawn last, over any tag that touches it.
  list.Rect({p.left, p.top, p.width, p.height}, Opaque(kInk), {}, 0.25);
  return list;
}

SheetPicture DrawSheetPicture(const SheetSetup& setup,
                              const SheetLayout& layout, double dotsPerInch,
                              const SheetInputs& inputs) {
  // Logical pixels at the screen's resolution, so that pens and dashes keep
  // their sizes in points; the device pixels at the sheet's.
  const double toScreen = kScreenDotsPerInch / kMmPerInch;
  // The picture in logical pixels at 96 dpi, never less than 1: 277 mm gives 277 × 96 / 25.4 ≈
  // 1046.9, so 1047. The third value is device pixels per logical pixel, 3.125 at 300 dpi.
  const FrameRasteriser::Size size{
      std::max(1,
               static_cast<int>(std::lround(layout.picture.width * toScreen))),
      std::max(1,
               static_cast<int>(std::lround(layout.picture.height * toScreen))),
      dotsPerInch / kScreenDotsPerInch};
  // Twips per logical pixel, so that the scene draws in twips as on screen; the frame starts
  // white.
  FrameRasteriser frame(size, layout.twipsPerMm / toScreen, 0xFFFFFF);
  frame.SetOrigin(layout.originX, layout.originY);

  SheetForm form(inputs);
  WaveScene scene(inputs.edition, frame, form);
  scene.InitScene();
  scene.Look = Figure::kTextbook;
  scene.OnPaper = true;
  scene.Antiphase = inputs.antiphase ? 1 : 0;
  const bool answer = setup.version == SheetVersion::kAnswer;
  // Only the answer sheet shows the antinodal and nodal lines and their crossings.
  scene.ShowAntinodal = scene.ShowNodal = scene.ShowCrossings = answer ? 1 : 0;
  scene.ShowBeyondForm(frame.Visible());
  // A first frame with no fronts reads the wavelength and distance as the
  // window would.
  scene.FrontRadius = -WaveScene::kFrontAdvance;
  scene.StepFrame();

  // Crests at whole wavelengths from each source, out past the corners.
  const double lambda = WaveGeometry::Twips(scene.Wavelength);
  const double width = layout.picture.width * layout.twipsPerMm;
  const double height = layout.picture.height * layout.twipsPerMm;
  double farthest = 0;
  // For each source, the distance to the farthest corner of the picture; the larger of the two
  // sets how far the fronts must reach.
  for (const double x :
       {WaveGeometry::kSourceAX, WaveGeometry::SourceBX(scene.Separation)}) {
    const double dx = std::max(std::fabs(layout.originX - x),
                               std::fabs(layout.originX + width - x));
    const double dy =
        std::max(std::fabs(layout.originY - WaveGeometry::kSourceY),
                 std::fabs(layout.originY + height - WaveGeometry::kSourceY));
    farthest = std::max(farthest, std::hypot(dx, dy));
  }
  // With a zero or negative wavelength, or an unbounded distance, the sheet keeps the first frame
  // only.
  if (lambda > 0 && std::isfinite(farthest)) {
    // One whole wavelength past the farthest corner: farthest 10000 twips at lambda 1500 gives
    // ceil(6.67) + 1 = 8 turns, a radius of 12000. The cap at 1e15 keeps llround within range.
    const double turns = std::ceil(farthest / lambda) + 1;
    scene.FrontRadius =
        std::llround(std::min(turns * lambda, 1e15)) - WaveScene::kFrontAdvance;
    scene.StepFrame();
  }
  // The sources as pupils measure from them: discs of 1.2 mm, clear of
  // the fronts at any wavelength the window draws.
  frame.SetDrawWidth(1);
  frame.SetDrawStyle(kSolid);
  frame.SetFillStyle(kFillSolid);
  frame.SetFillColor(0);
  // 1.2 mm converted to twips at the sheet's scale.
  const double mark = 1.2 * layout.twipsPerMm;
  for (const double x :
       {WaveGeometry::kSourceAX, WaveGeometry::SourceBX(scene.Separation)}) {
    frame.Circle(static_cast<float>(x),
                 static_cast<float>(WaveGeometry::kSourceY),
                 static_cast<float>(mark), 0);
  }
  // Flushed before the pixels are read below.
  frame.Flush();

  SheetPicture out;
  if (answer) {
    // Orders are placed in 0.3 mm steps: the picture is measured in steps, and the mapping makes
    // one step a logical pixel.
    const double widthSteps = layout.picture.width / kOrderStepMm;
    const double heightSteps = layout.picture.height / kOrderStepMm;
    const ScreenMapping steps{
        ScreenMapping::kTwipsPerInch / (layout.twipsPerMm * kOrderStepMm), 1};
    out.orders = window::PlaceLineOrders(
        scene, steps, widthSteps, heightSteps, {},
        {layout.originX, layout.originY, std::numeric_limits<double>::max()});
    for (window::LineLabel& label : out.orders) {
      window::PixelBox& b = label.box;
      // Back to millimetres on the sheet: a box at step (100, 50) lands 30 mm right of and 15 mm
      // below the picture's corner.
      b = {layout.picture.left + b.left * kOrderStepMm,
           layout.picture.top + b.top * kOrderStepMm, b.width * kOrderStepMm,
           b.height * kOrderStepMm};
    }
  }
  out.width = frame.deviceWidth();
  out.height = frame.deviceHeight();
  // Copies width × height pixel values from the frame's buffer; the sizes are cast before
  // multiplying so the product is taken in size_t.
  out.pixels.assign(frame.pixels(),
                    frame.pixels() + static_cast<std::size_t>(out.width) *
                                         static_cast<std::size_t>(out.height));
  return out;
}

}  // namespace wave
