// SPDX-License-Identifier: GPL-3.0-or-later
// The windows of both editions on the offscreen platform, driven by real
// key and mouse events.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPointingDevice>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "button_caption.h"
#include "form/form_fonts.h"
#include "form/overlay_painter.h"
#include "form/picture_view.h"
#include "full/form1.h"
#include "six/form1.h"

namespace wave {
namespace {

using form::FormWindow;

// Kind decides which typed accessor the layout check uses for a row (button, text box, label or
// the single speed bar) and which checks run on it.
enum class Kind { Button, Box, Label, Scroll };
// Default means the application's family at no larger than its size; the other values mean the
// form face at 14.25, 9.75 or 20.25 points, bold only for Bold14 and Bold20.
enum class Font { Default, Normal14, Bold14, Bold20, Normal10 };

// One row of the layout table: object name, kind, caption, and place and size in twips, compared
// with the widget's pixels times 15 to within half a pixel.
struct Expected {
  const char* name;
  Kind kind;
  const char* caption;
  int left, top, width, height;
  Font font;
};

// Rows common to both editions; each edition appends its own rows to a copy of these before the
// layout check.
const std::vector<Expected> kSharedRows = {
    {"Command3", Kind::Button, "駒送り", 0, 0, 735, 615, Font::Default},
    {"Command1", Kind::Button, "腹線", 960, 0, 735, 615, Font::Default},
    {"Command2", Kind::Button, "節線", 1920, 0, 735, 615, Font::Default},
    {"Command4", Kind::Button, "山と谷", 0, 720, 735, 495, Font::Default},
    {"Command5", Kind::Button, "リセット", 0, 1320, 735, 495, Font::Default},
    {"Command6", Kind::Button, "自動/手動", 0, 1920, 735, 495, Font::Default},
    {"Label1", Kind::Label, "波長", 2760, 120, 615, 375, Font::Normal14},
    {"Text1", Kind::Box, "2", 3480, 120, 615, 375, Font::Normal14},
    {"Label2", Kind::Label, "距離", 4320, 120, 615, 375, Font::Normal14},
    {"Text2", Kind::Box, "6", 5040, 120, 615, 375, Font::Normal14},
    {"Label6", Kind::Label, "速さ", 5880, 120, 615, 375, Font::Normal14},
    {"HScroll1", Kind::Scroll, "", 6480, 120, 1335, 495, Font::Default},
    {"Label3", Kind::Label, "Ａ", 3850, 4080, 375, 375, Font::Bold20},
    {"Label5", Kind::Label, "B", 6960, 4080, 375, 375, Font::Bold20},
};

// Everything that differs between the two windows: how to build one, the controls only it has, and
// the order Tab must visit its controls, ending at the menu button.
struct Edition {
  const char* name;
  // Builds a fresh window on each call, so loops over editions never share a window or its state.
  std::function<std::unique_ptr<FormWindow>()> make;
  std::vector<Expected> ownRows;
  std::vector<const char*> tabOrder;
};

// Index 0 is sarvel11, with the phase button and its caption; index 1 is sarvel6, without them.
// Tests that take Editions()[0] or [1] depend on this order.
std::vector<Edition> Editions() {
  return {
      {"sarvel11",
       [] { return std::make_unique<full::Form1>(); },
       {{"Command7", Kind::Button, "位相", 0, 2520, 735, 495, Font::Default},
        {"Label7", Kind::Label, "同位相", 120, 3120, 975, 375, Font::Bold14},
        {"Label8", Kind::Label, "点の大きさ", 7920, 240, 975, 255,
         Font::Normal10},
        {"Text3", Kind::Box, "100", 8880, 120, 615, 495, Font::Normal14}},
       {"Command1", "Command2", "Command3", "Text1", "Text2", "Command4",
        "Command5", "Command6", "HScroll1", "Command7", "Text3", "menuButton"}},
      {"sarvel6",
       [] { return std::make_unique<six::Form1>(); },
       {{"Label7", Kind::Label, "点の大きさ", 8040, 120, 975, 375,
         Font::Normal10},
        {"Text3", Kind::Box, "100", 9000, 120, 735, 420, Font::Normal14}},
       {"Command1", "Command2", "Command3", "Text1", "Text2", "Command4",
        "Command5", "Command6", "HScroll1", "Text3", "menuButton"}},
  };
}

// Waits until the window is active so key clicks reach the focused control, then drains pending
// events so the window's start-up work has run before the caller looks at it.
std::unique_ptr<FormWindow> Open(const Edition& edition) {
  auto window = edition.make();
  window->show();
  window->activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
  QCoreApplication::processEvents();
  return window;
}

// 1440 twips per inch at 96 pixels per inch gives 15 twips a pixel; for example 49 px is 735
// twips, Command3's width in the table.
int Twips(int pixels) { return pixels * 15; }  // offscreen: 96 DPI

// Compares every third pixel in each direction with the top-left one; the picture counts as blank
// when every sample matches, so a mark thinner than three pixels could fall between samples.
bool IsBlank(const QImage& image) {
  const QColor background = image.pixelColor(0, 0);
  for (int y = 0; y < image.height(); y += 3) {
    for (int x = 0; x < image.width(); x += 3) {
      if (image.pixelColor(x, y) != background) return false;
    }
  }
  return true;
}

class Form1Test : public ::testing::Test {
 protected:
  // Runs once for the suite, before any window builds its fonts, so the form face can resolve to
  // an installed Japanese font.
  static void SetUpTestSuite() { form::InstallFontSubstitutes(); }
};

// Each edition in turn: every control in the shared and own rows is checked for place, size, kind,
// caption, visibility and font.
TEST_F(Form1Test, ControlsMatchTheLayoutTable) {
  for (const Edition& edition : Editions()) {
    auto w = Open(edition);
    EXPECT_EQ(w->windowTitle(), "Form1");
    // 682 by 476 pixels is the size both editions must open at.
    EXPECT_EQ(w->size(), QSize(682, 476)) << edition.name;
    std::vector<Expected> rows = kSharedRows;
    rows.insert(rows.end(), edition.ownRows.begin(), edition.ownRows.end());
    // Besides the controls: the picture's accessible stand-in, the focus
    // ring, the layer over the controls (P's readout and graph), hidden
    // until P is placed, and the extras' menu with its button.
    EXPECT_EQ(w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size(),
              rows.size() + 5)
        << edition.name;
    // The overlay layer holds P's readout and graph; it must start hidden because no P has been
    // placed yet.
    const auto* above = w->findChild<QWidget*>("OverlayLayer");
    ASSERT_NE(above, nullptr);
    EXPECT_FALSE(above->isVisible()) << edition.name;
    for (const Expected& row : rows) {
      SCOPED_TRACE(std::string(edition.name) + " " + row.name);
      QWidget* c = w->control(row.name);
      ASSERT_NE(c, nullptr);
      // Nearest whole pixel of the place in twips.
      EXPECT_NEAR(Twips(c->x()), row.left, 7.5);
      // The 7.5-twip tolerance is half a pixel, so each table value must round to the very pixel
      // the control has.
      EXPECT_NEAR(Twips(c->y()), row.top, 7.5);
      EXPECT_NEAR(Twips(c->width()), row.width, 7.5);
      EXPECT_NEAR(Twips(c->height()), row.height, 7.5);
      EXPECT_TRUE(c->isVisible());
      EXPECT_TRUE(c->isEnabled());
      // Table captions are UTF-8 literals, decoded here so they compare with Qt's strings.
      const QString caption = QString::fromUtf8(row.caption);
      switch (row.kind) {
        case Kind::Button:
          ASSERT_NE(w->button(row.name), nullptr);
          EXPECT_EQ(w->button(row.name)->text(), caption);
          // Neither default nor auto-default, so Enter in a text box never clicks a button.
          EXPECT_FALSE(w->button(row.name)->isDefault());
          EXPECT_FALSE(w->button(row.name)->autoDefault());
          break;
        case Kind::Box:
          ASSERT_NE(w->textBox(row.name), nullptr);
          EXPECT_EQ(w->textBox(row.name)->text(), caption);
          // Qt's default maxLength is 32767; asking for more than 2^30 means typed text is not cut
          // short, which the 40000-digit case in NoTypedTextBreaksAFrame also needs.
          EXPECT_GT(w->textBox(row.name)->maxLength(), 1 << 30);
          break;
        case Kind::Label:
          ASSERT_NE(w->label(row.name), nullptr);
          EXPECT_EQ(w->label(row.name)->text(), caption);
          // Labels fill their own background so they hide the picture under them, and never take
          // keyboard focus.
          EXPECT_TRUE(w->label(row.name)->autoFillBackground());
          EXPECT_EQ(c->focusPolicy(), Qt::NoFocus);
          break;
        case Kind::Scroll:
          // The window has one bar, so scrollBar() takes no name.
          ASSERT_NE(w->scrollBar(), nullptr);
          EXPECT_EQ(w->scrollBar()->orientation(), Qt::Horizontal);
          break;
      }
      const QFont font = c->font();
      if (row.font == Font::Default) {
        // The window's face; buttons may take it smaller to fit a caption.
        EXPECT_EQ(font.families(), QApplication::font().families());
        EXPECT_LE(font.pointSizeF(), QApplication::font().pointSizeF());
      } else {
        EXPECT_EQ(
            font.family(),
            QString::fromUtf8(form::kFormFace.data(),
                              static_cast<qsizetype>(form::kFormFace.size())));
        EXPECT_FALSE(font.italic() || font.underline() || font.strikeOut());
        // Each size is a whole number of pixels at 96 DPI: 27, 13 and 19 pixels are 20.25, 9.75
        // and 14.25 points.
        const double size = row.font == Font::Bold20     ? 20.25
                            : row.font == Font::Normal10 ? 9.75
                                                         : 14.25;
        EXPECT_DOUBLE_EQ(font.pointSizeF(), size);
        const bool bold = row.font == Font::Bold14 || row.font == Font::Bold20;
        EXPECT_EQ(font.weight(), bold ? QFont::Bold : QFont::Normal);
        // The face resolves to an installed Japanese one.
        const QString resolved = QFontInfo(font).family();
        // Fails with the resolved family printed when the font falls back to a face whose name
        // contains neither IPA nor Noto.
        EXPECT_TRUE(resolved.contains("IPA") || resolved.contains("Noto"))
            << resolved.toStdString();
      }
    }
  }
}

// Built without Open, since only its children and hit-testing are checked, not focus or drawing.
TEST_F(Form1Test, SixButtonEditionHasNoPhaseControls) {
  six::Form1 w;
  EXPECT_EQ(w.control("Command7"), nullptr);
  EXPECT_EQ(w.control("Label8"), nullptr);
  // Six push buttons means no Command7; the menu button is a tool button and not counted.
  EXPECT_EQ(w.findChildren<QPushButton*>().size(), 6);
  for (QLabel* l : w.findChildren<QLabel*>()) {
    EXPECT_NE(l->text(), "同位相");
  }
  // Below Command6 the left edge is free canvas.
  EXPECT_EQ(w.childAt(20, 170), nullptr);
  // At x 20, y 170 falls where sarvel11 puts Command7 (168 to 201 px) and y 215 where it puts
  // Label7 (208 to 233 px); in this edition both points must hit no child.
  EXPECT_EQ(w.childAt(20, 215), nullptr);
}

// The extras' menu's wiring: Shift+F10 opens it at the focused control,
// an item chosen reaches the model, and the button tells what is shown.
TEST_F(Form1Test, ShiftF10OpensTheMenuAndAChoiceReachesTheModel) {
  // Both editions, since each builds its own menu.
  for (const Edition& edition : Editions()) {
    auto w = Open(edition);
    auto* button = w->findChild<QToolButton*>("menuButton");
    ASSERT_NE(button, nullptr) << edition.name;
    // Sent to whatever has focus after Open, which is Command1, so the menu must open from a
    // control rather than from the picture.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10,
                    Qt::ShiftModifier);
    // ASSERT, because the lines below reach into the menu's actions and would be meaningless if it
    // never opened.
    ASSERT_TRUE(button->menu()->isVisible()) << edition.name;
    // Triggering the action chooses it without needing coordinates inside the popup; the model is
    // checked only after the menu is hidden.
    button->menu()->findChild<QAction*>("waterAmplitude")->trigger();
    button->menu()->hide();
    // The choice must reach the scene, not only the action's checked state.
    EXPECT_EQ(w->scene().Water, WaterView::kAmplitude) << edition.name;
    // The button's accessible description ends with the current water view, so it must change when
    // the choice is made.
    EXPECT_TRUE(button->accessibleDescription().endsWith("いまは振幅"));
    EXPECT_TRUE(
        button->menu()->findChild<QAction*>("waterAmplitude")->isChecked());
  }
}

// A finger held on the picture opens the menu; P stays where it was.
TEST_F(Form1Test, AFingerHeldOnThePictureOpensTheMenuAndLeavesP) {
  // A click first places P at (200, 400) so the later touch, at another point, can be shown not to
  // move it.
  auto w = Open(Editions()[0]);
  QMenu* menu = w->findChild<QToolButton*>("menuButton")->menu();
  // Ours to delete: Qt keeps only a registration of it.
  const std::unique_ptr<QPointingDevice> finger(QTest::createTouchDevice());
  QTest::mouseClick(w.get(), Qt::LeftButton, {}, QPoint(200, 400));
  ASSERT_TRUE(w->model().view().probe.shown);
  QTest::touchEvent(w.get(), finger.get()).press(0, QPoint(500, 300));
  // Right after the press the menu must still be closed: only a held finger opens it.
  EXPECT_FALSE(menu->isVisible()) << "not yet";
  // Waits up to three seconds for the hold to count as long; the delay comes from the window, not
  // from this test.
  QTRY_VERIFY_WITH_TIMEOUT(menu->isVisible(), 3000);
  // Released only after the menu opened, so the release must not move P either.
  QTest::touchEvent(w.get(), finger.get()).release(0, QPoint(500, 300));
  menu->hide();
  const auto& p = w->model().view().probe;
  EXPECT_TRUE(p.shown);
  // P keeps the click's pixel coordinates, not the touch's.
  EXPECT_EQ(p.xPx, 200);
  EXPECT_EQ(p.yPx, 400);
}

// The painter copies: a ring, a filled box and a text, each where the list
// puts it, and nothing elsewhere.
TEST_F(Form1Test, ThePainterDrawsTheListWhereItSays) {
  // Painted into a plain image with no window, so only PaintDisplayList is exercised.
  window::DisplayList list;
  // An orange ring of width 2 and radius 8 at (20, 20) with no fill, which the probes below expect
  // between 7 and 9 pixels from its centre.
  list.Circle({20, 20}, 8, {255, 128, 0, 255}, {}, 2);
  // A blue-filled box from (40, 5), 30 wide and 20 high; (55, 15) lies well inside it.
  list.Rect({40, 5, 30, 20}, {}, {0, 0, 255, 255}, 0);
  list.Text("m = 1", {80, 15}, {"DejaVu Sans", 12, false}, {0, 0, 0, 255});
  // RGB32 so pixels compare exactly with opaque QColor values.
  QImage image(140, 40, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    // The painter lives only in this block, so painting is finished before any pixel is read.
    QPainter painter(&image);
    form::PaintDisplayList(painter, list, "DejaVu Sans", 96, 1);
  }
  const QColor ring = image.pixelColor(27, 20);  // 7 to 9 from the centre
  // Allows for antialiasing: red near full, green within 20 of 128, blue low.
  EXPECT_TRUE(ring.red() > 240 && std::abs(ring.green() - 128) < 20 &&
              ring.blue() < 20)
      << ring.name().toStdString();
  // No fill was given, so the ring's centre stays white.
  EXPECT_EQ(image.pixelColor(20, 20), QColor(Qt::white)) << "inside it";
  EXPECT_EQ(image.pixelColor(55, 15), QColor(Qt::blue));
  // Counts dark pixels in the text's band from x 78; more than 20 shows glyphs were drawn without
  // depending on how the font renders.
  int ink = 0;
  for (int x = 78; x < 140; ++x) {
    for (int y = 5; y < 26; ++y) ink += qGray(image.pixel(x, y)) < 128;
  }
  EXPECT_GT(ink, 20) << "the text";
  // A point below the text's band must stay white, so the text sits near the y it was given.
  EXPECT_EQ(image.pixelColor(100, 36), QColor(Qt::white)) << "under the text";
}

// The switches beside the water's views: each on its own, and the graph
// shown beside P's readout once both are there.
TEST_F(Form1Test, TheMenusSwitchesAreCheckedApartAndShowTheGraph) {
  // Only sarvel11 is used.
  auto w = Open(Editions()[0]);
  QMenu* menu = w->findChild<QToolButton*>("menuButton")->menu();
  // Two switches turned on from their default state; the loop then checks both are on and the
  // water view's choice is still waterNone.
  menu->findChild<QAction*>("probeGraph")->trigger();
  menu->findChild<QAction*>("lineOrders")->trigger();
  for (const char* name : {"probeGraph", "lineOrders", "waterNone"}) {
    EXPECT_TRUE(menu->findChild<QAction*>(name)->isChecked()) << name;
  }
  auto* above = w->findChild<QWidget*>("OverlayLayer");
  ASSERT_NE(above, nullptr);
  // Turning the graph on is not enough: the layer stays hidden while there is no P.
  EXPECT_FALSE(above->isVisible()) << "no P yet";
  // The P key places P, which makes the layer visible and the graph shown.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_P);
  EXPECT_TRUE(above->isVisible());
  EXPECT_TRUE(w->model().view().graph.shown);
  // The layer's accessible description must be the model's readout text exactly.
  EXPECT_EQ(above->accessibleDescription().toStdString(),
            w->model().view().probe.readout);
  EXPECT_EQ(above->accessibleName(), "点 P の読み");
}

// 画像として保存: the picture as shown, at the screen's resolution, P and
// its graph over it; the controls are not in it. Outside what lies over
// the frame its pixels are the frame's.
TEST_F(Form1Test, ThePictureSavedIsTheFrameWithWhatLiesOverIt) {
  auto w = Open(Editions()[0]);
  QMenu* menu = w->findChild<QToolButton*>("menuButton")->menu();
  // Saving is a command, not a switch, so its action is not checkable.
  EXPECT_FALSE(menu->findChild<QAction*>("saveImage")->isCheckable());
  menu->findChild<QAction*>("probeGraph")->trigger();
  w->button("Command3")->click();  // a frame
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_P);
  // Written in the working directory and removed first, so a file left from an earlier run cannot
  // pass the check.
  const QString path = "form1_test_picture.png";
  QFile::remove(path);
  ASSERT_TRUE(w->SavePicture(path));
  // Both converted to RGB32 so pixel values compare whatever formats they were saved or kept in.
  const QImage saved = QImage(path).convertToFormat(QImage::Format_RGB32);
  const QImage frame = w->image().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(saved.size(), frame.size());
  // Overlay bounds are in logical pixels; multiplying by the frame's device pixel ratio turns them
  // into image pixels.
  const double dpr = frame.devicePixelRatio();
  const auto& overlay = w->model().view().overlay;
  // Widens each box by 2 logical pixels on every side to allow for antialiased edges of what is
  // drawn over the frame.
  const auto inside = [&](const window::PixelBox& b, int x, int y) {
    return x >= (b.left - 2) * dpr && x <= (b.left + b.width + 2) * dpr &&
           y >= (b.top - 2) * dpr && y <= (b.top + b.height + 2) * dpr;
  };
  // Inside the boxes pixels may differ; more than 500 must, showing the readout and graph were
  // drawn into the saved picture.
  int over = 0;
  for (int y = 0; y < frame.height(); ++y) {
    for (int x = 0; x < frame.width(); ++x) {
      const bool covered = inside(overlay.above.bounds, x, y) ||
                           inside(overlay.below.bounds, x, y);
      if (covered) {
        over += saved.pixel(x, y) != frame.pixel(x, y);
      } else {
        // ASSERT stops at the first stray pixel instead of reporting thousands.
        ASSERT_EQ(saved.pixel(x, y), frame.pixel(x, y)) << x << "," << y;
      }
    }
  }
  EXPECT_GT(over, 500) << "P's readout and its graph";
  // A folder that does not exist makes saving fail, which SavePicture reports by returning false.
  EXPECT_FALSE(w->SavePicture("no-such-folder/picture.png"));
}

// Started with its site's address, the desktop shows the class's QR code:
// a phone's camera (zbarimg here) reads the page's address with the set-up.
TEST_F(Form1Test, TheQrCodeReadsAsTheSitesAddressWithTheSetUp) {
  // The QR action is exercised only with a site given at start.
  form::Start start;
  start.site = "https://school.example/sarvel/sarvel11.html";
  // Built directly rather than through Open so it can be sized to 1000 by 800 first, leaving room
  // for the code.
  full::Form1 w(start);
  w.resize(1000, 800);
  w.show();
  // Exposed is enough here; no keys are sent, so activation is not needed.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  w.findChild<QToolButton*>("menuButton")
      ->menu()
      ->findChild<QAction*>("qrCode")
      ->trigger();
  // Lets the window redraw with the code before the picture is saved.
  QCoreApplication::processEvents();
  const QString path = "form1_test_qr.png";
  QFile::remove(path);
  ASSERT_TRUE(w.SavePicture(path));
  QProcess zbar;
  // Needs zbarimg on the path; -q and --raw make it print only the decoded text.
  zbar.start("zbarimg", {"-q", "--raw", path});
  ASSERT_TRUE(zbar.waitForFinished(20000));
  // The decoded text must be the site, a #, then the model's set-up, so the page opens with the
  // same settings.
  EXPECT_EQ(
      QString::fromUtf8(zbar.readAllStandardOutput()).trimmed().toStdString(),
      start.site + "#" + w.model().view().setup);
}

// Switched to English through the menu and back: the captions, the names,
// the picture's description and the accessible locale follow; the buttons'
// captions fit at no smaller a size than the Japanese ones; every label's
// caption is shown whole.
TEST_F(Form1Test, TheMenuSwitchesTheWindowToEnglishAndBack) {
  for (const Edition& edition : Editions()) {
    auto w = Open(edition);
    QMenu* menu = w->findChild<QToolButton*>("menuButton")->menu();
    // Remembered so switching back can be shown to restore exactly the Japanese size.
    const double japanesePoints = w->button("Command1")->font().pointSizeF();
    menu->findChild<QAction*>("language-en")->trigger();
    EXPECT_TRUE(menu->findChild<QAction*>("language-en")->isChecked());
    EXPECT_FALSE(menu->findChild<QAction*>("language-ja")->isChecked());
    EXPECT_EQ(w->button("Command1")->text(), "Antinodal") << edition.name;
    EXPECT_EQ(w->textBox("Text1")->accessibleName(), "Wavelength");
    EXPECT_EQ(w->findChild<QToolButton*>("menuButton")->text(), "Menu");
    EXPECT_EQ(w->locale().language(), QLocale::English);
    // The shared caption size must not shrink for the English captions.
    EXPECT_GE(w->button("Command1")->font().pointSizeF(), japanesePoints)
        << edition.name;
    // Label7 is the dot-size caption in sarvel6 and the phase caption in sarvel11; every label
    // named must show its text whole.
    for (const char* name : {"Label1", "Label2", "Label6", "Label7"}) {
      const QLabel* label = w->label(name);
      EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()),
                label->width())
          << edition.name << " " << name << " " << label->text().toStdString();
    }
    // A frame is drawn so the picture has a description to read.
    w->button("Command3")->click();
    QAccessibleInterface* picture = QAccessible::queryAccessibleInterface(
        w->findChild<form::PictureView*>());
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->text(QAccessible::Description)
                    .startsWith("Wavelength 2, distance between the sources 6"))
        << picture->text(QAccessible::Description).toStdString();
    EXPECT_EQ(picture->text(QAccessible::Name), "Wave picture");
    // Switching back restores the exact size, and the same accessible interface then reads its
    // description in Japanese.
    menu->findChild<QAction*>("language-ja")->trigger();
    EXPECT_EQ(w->button("Command1")->text(), "腹線");
    EXPECT_EQ(w->button("Command1")->font().pointSizeF(), japanesePoints);
    EXPECT_TRUE(picture->text(QAccessible::Description).startsWith("波長 2、"));
  }
}

// Presses Tab one time more than the order is long, so after the menu button focus must wrap to
// Command1, where it also starts.
TEST_F(Form1Test, TabWalksTheFocusOrderAndStartsOnCommand1) {
  for (const Edition& edition : Editions()) {
    auto w = Open(edition);
    ASSERT_NE(QApplication::focusWidget(), nullptr) << edition.name;
    std::vector<std::string> visited;
    for (std::size_t i = 0; i <= edition.tabOrder.size(); ++i) {
      // Records focus before each Tab, so the first entry is where Open left focus.
      visited.push_back(
          QApplication::focusWidget()->objectName().toStdString());
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    std::vector<std::string> expected(edition.tabOrder.begin(),
                                      edition.tabOrder.end());
    expected.push_back("Command1");
    EXPECT_EQ(visited, expected) << edition.name;
  }
}

// What a screen reader hears, read back through QAccessible.
bool IsJapanese(const QString& text) {
  // A single character from U+3040 to U+9FFF is enough: the range covers hiragana, katakana and
  // the common CJK ideographs.
  for (const QChar c : text) {
    if (c.unicode() >= 0x3040 && c.unicode() <= 0x9FFF) return true;
  }
  return false;
}

// The tests use the interface it returns without a null check.
QAccessibleInterface* Accessible(QObject* o) {
  return QAccessible::queryAccessibleInterface(o);
}

TEST_F(Form1Test, EveryControlHasAJapaneseNameAndDescription) {
  for (const Edition& edition : Editions()) {
    auto w = Open(edition);
    // The window's own accessible name must be Japanese too.
    EXPECT_TRUE(IsJapanese(Accessible(w.get())->text(QAccessible::Name)));
    for (QWidget* c : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (!c->isVisible()) continue;  // the focus ring, hidden
      const std::string name = c->objectName().toStdString();
      QAccessibleInterface* a = Accessible(c);
      EXPECT_TRUE(IsJapanese(a->text(QAccessible::Name)))
          << edition.name << " " << name;
      // Labels need only a Japanese name; every other visible child also needs a Japanese
      // description.
      if (qobject_cast<QLabel*>(c) == nullptr) {
        EXPECT_TRUE(IsJapanese(a->text(QAccessible::Description)))
            << edition.name << " " << name;
      }
    }
  }
  // A label whose text changes is heard as it reads now.
  auto w = Open(Editions()[0]);
  // Clicking Command7 changes Label7's text, and its accessible name must follow.
  QTest::mouseClick(w->button("Command7"), Qt::LeftButton);
  EXPECT_EQ(Accessible(w->label("Label7"))->text(QAccessible::Name), "逆位相");
}

TEST_F(Form1Test, ScreenReaderHearsStatesPairsAndThePicture) {
  auto w = Open(Editions()[0]);
  // Looks the control up on each call, so later clicks show in the description.
  const auto description = [&](const char* name) {
    return Accessible(w->control(name))->text(QAccessible::Description);
  };
  // Each description ends with the current state, so the clicks below must update all three.
  EXPECT_TRUE(description("Command1").endsWith("いまは非表示"));
  EXPECT_TRUE(description("Command6").endsWith("いまは動いている"));
  EXPECT_TRUE(description("Command7").endsWith("いまは同位相"));
  QTest::mouseClick(w->button("Command1"), Qt::LeftButton);
  QTest::mouseClick(w->button("Command6"), Qt::LeftButton);
  QTest::mouseClick(w->button("Command7"), Qt::LeftButton);
  EXPECT_TRUE(description("Command1").endsWith("いまは表示中"));
  EXPECT_TRUE(description("Command6").endsWith("いまは止まっている"));
  EXPECT_TRUE(description("Command7").endsWith("いまは逆位相"));

  // Each box and the bar is labelled by its label.
  for (const auto& [box, label] : {std::pair{"Text1", "Label1"},
                                   {"Text2", "Label2"},
                                   {"HScroll1", "Label6"},
                                   {"Text3", "Label8"}}) {
    // Each box and the bar must have exactly one Label relation, to its own label; Text3 pairs
    // with Label8 because this is sarvel11.
    const auto pairs =
        Accessible(w->control(box))->relations(QAccessible::Label);
    ASSERT_EQ(pairs.size(), 1) << box;
    EXPECT_EQ(pairs.front().first->object(), w->control(label)) << box;
  }
  // The bar's value is the wait between steps, not its position.
  QAccessibleInterface* bar = Accessible(w->scrollBar());
  ASSERT_NE(bar->valueInterface(), nullptr);
  // 800 ms is the starting interval, matching the clock's first Interval.
  EXPECT_EQ(bar->valueInterface()->currentValue().toInt(), 800);
  // Setting the value through accessibility must move the bar's interval itself.
  bar->valueInterface()->setCurrentValue(300);
  EXPECT_EQ(w->scrollBar()->intervalMs(), 300);
  EXPECT_TRUE(
      bar->text(QAccessible::Description).endsWith("300 ミリ秒ごとに 1 コマ"));

  // The picture: a graphic under the controls that says what it shows.
  QAccessibleInterface* picture = nullptr;
  // The picture is found among the window's accessible children by its Graphic role, not by name.
  for (int i = 0; i < Accessible(w.get())->childCount(); ++i) {
    QAccessibleInterface* child = Accessible(w.get())->child(i);
    if (child->role() == QAccessible::Graphic) picture = child;
  }
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->text(QAccessible::Name), "波の図");
  // Reflects the clicks above: antinodal lines shown and antiphase on, so with the sources three
  // wavelengths apart the lines fall at path differences of ±0.5, ±1.5 and ±2.5 wavelengths, six
  // in all.
  EXPECT_EQ(
      picture->text(QAccessible::Description),
      "波長 2、波源の距離 6（波長の 3 倍）、逆位相。腹線 6 本（経路差 ±0.5、"
      "±1.5、±2.5 波長）を表示中。節線は非表示。山と山の重なり 0 "
      "点、谷と谷の重なり 0 点。");
  // The picture is not a widget at (300, 400): hit-testing finds no child, so clicks there reach
  // the window.
  EXPECT_EQ(w->childAt(300, 400), nullptr);  // clicks reach the window
}

TEST_F(Form1Test, SpaceRightAfterStartTogglesTheAntinodalLines) {
  for (const Edition& edition : Editions()) {
    auto w = Open(edition);
    // Space presses the focused Command1, turning the antinodal lines on.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(w->scene().ShowAntinodal, 1) << edition.name;
    // The front stays at 1000: the button redraws without advancing.
    EXPECT_EQ(w->scene().FrontRadius, 1000) << edition.name;
    EXPECT_FALSE(IsBlank(w->image()));
  }
}

TEST_F(Form1Test, LoadDrawsNothingAndStartsTheClockFromTheBar) {
  for (const Edition& edition : Editions()) {
    auto w = Open(edition);
    // Nothing is drawn until the first tick.
    EXPECT_TRUE(IsBlank(w->image())) << edition.name;
    EXPECT_EQ(w->clock().Interval(), 800);
    EXPECT_EQ(w->scene().FrontRadius, 1000);
    EXPECT_EQ(w->scene().ShowCrossings, 1);
    EXPECT_EQ(Twips(w->label("Label5")->x()), 6960);
    w->clock().Fire();  // the first tick
    EXPECT_EQ(w->scene().FrontRadius, 1100);
    EXPECT_FALSE(IsBlank(w->image()));
    // After the first tick Label5 moves from 6960 to 6900 twips while its y stays; Label3 keeps
    // its place.
    EXPECT_EQ(Twips(w->label("Label5")->x()), 6900);
    EXPECT_EQ(Twips(w->label("Label5")->y()), 4080);
    EXPECT_NEAR(Twips(w->label("Label3")->x()), 3850, 7.5);
  }
}

TEST_F(Form1Test, ButtonsRunTheirOperations) {
  struct Row {
    const char* button;
    std::int64_t front;  // after a click on a window one tick in
    std::int16_t antinodal, nodal, crossings;
  };
  // Only Command3 advances the front, by 100 to 1200. Command1 and Command2 each turn on one kind
  // of line, Command4 turns crossings off, and Command5 leaves all three as at start.
  const Row rows[] = {
      {"Command1", 1100, 1, 0, 1}, {"Command2", 1100, 0, 1, 1},
      {"Command3", 1200, 0, 0, 1}, {"Command4", 1100, 0, 0, 0},
      {"Command5", 1100, 0, 0, 1},
  };
  for (const Edition& edition : Editions()) {
    for (const Row& row : rows) {
      // A fresh window for each row, so one button's switches do not carry into the next.
      auto w = Open(edition);
      w->clock().Fire();
      w->clock().Fire();
      // Set back to 1100 after two ticks, so every click starts from the same front as a window
      // one tick in.
      w->scene().FrontRadius = 1100;
      QTest::mouseClick(w->button(row.button), Qt::LeftButton);
      EXPECT_EQ(w->scene().FrontRadius, row.front) << row.button;
      EXPECT_EQ(w->scene().ShowAntinodal, row.antinodal) << row.button;
      EXPECT_EQ(w->scene().ShowNodal, row.nodal) << row.button;
      EXPECT_EQ(w->scene().ShowCrossings, row.crossings) << row.button;
      // No button changes the clock's interval.
      EXPECT_EQ(w->clock().Interval(), 800) << row.button;
    }
  }
}

TEST_F(Form1Test, Command6StopsAndRestartsWithoutDrawing) {
  for (const Edition& edition : Editions()) {
    auto w = Open(edition);
    w->clock().Fire();
    const QImage before = w->image().copy();
    QTest::mouseClick(w->button("Command6"), Qt::LeftButton);
    // Stopped means interval 0 and no pending time, reported as -1.
    EXPECT_EQ(w->clock().Interval(), 0);
    EXPECT_EQ(w->clock().RemainingMs(), -1);
    w->clock().Fire();  // a late tick draws nothing
    EXPECT_EQ(w->scene().FrontRadius, 1100);
    // The bar moved while stopped changes nothing until the restart.
    w->scrollBar()->setIntervalMs(300);
    // Moving the bar while stopped must not start the clock.
    EXPECT_EQ(w->clock().Interval(), 0);
    QTest::mouseClick(w->button("Command6"), Qt::LeftButton);
    // The restart takes the bar's current value, 300.
    EXPECT_EQ(w->clock().Interval(), 300);
    EXPECT_GT(w->clock().RemainingMs(), 250);  // one full interval from now
    EXPECT_EQ(w->scene().FrontRadius, 1100);
    // Neither stopping nor restarting draws a frame.
    EXPECT_EQ(w->image(), before);
  }
}

TEST_F(Form1Test, TickTakesTheBarValueForTheFollowingWait) {
  auto w = Open(Editions()[0]);
  w->scrollBar()->setIntervalMs(500);
  EXPECT_EQ(w->clock().Interval(), 800);  // no effect of its own
  w->clock().Fire();
  // The bar's new value takes effect only at a tick, which sets the wait that follows.
  EXPECT_EQ(w->clock().Interval(), 500);
  EXPECT_EQ(w->scene().FrontRadius, 1100);
  // A step by hand leaves the clock's rhythm alone: a restart would put the
  // whole interval back.
  QTest::qWait(100);
  // After 100 ms of a 500 ms wait, at most 450 ms should remain.
  const int remaining = w->clock().RemainingMs();
  ASSERT_LE(remaining, 450);
  QTest::mouseClick(w->button("Command3"), Qt::LeftButton);
  EXPECT_EQ(w->scene().FrontRadius, 1200);
  // The remaining time must not grow back to a full interval after the manual step.
  EXPECT_LE(w->clock().RemainingMs(), remaining);
  EXPECT_EQ(w->clock().Interval(), 500);
}

TEST_F(Form1Test, SwitchWhileRunningRedrawsAndTheNextTickAdvances) {
  auto w = Open(Editions()[0]);
  w->clock().Fire();
  w->clock().Fire();
  QTest::mouseClick(w->button("Command2"), Qt::LeftButton);
  // Command2 redraws at the current front of 1200 without advancing; the next tick then moves it
  // to 1300.
  EXPECT_EQ(w->scene().FrontRadius, 1200);
  w->clock().Fire();
  EXPECT_EQ(w->scene().FrontRadius, 1300);
}

TEST_F(Form1Test, SpeedBarRunsFasterToTheRight) {
  auto w = Open(Editions()[0]);
  form::SpeedBar* bar = w->scrollBar();
  EXPECT_EQ(bar->intervalMs(), 800);
  bar->setFocus();
  QTest::keyClick(bar, Qt::Key_Right);
  // Arrow keys move the interval 10 ms; right is faster, so lower.
  EXPECT_EQ(bar->intervalMs(), 790);
  QTest::keyClick(bar, Qt::Key_Left);
  QTest::keyClick(bar, Qt::Key_Left);
  EXPECT_EQ(bar->intervalMs(), 810);
  // Clicks right of the thumb page towards the fast end, left of it back.
  const int y = bar->height() / 2;
  QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() - 25, y));
  // 25 px from the right end lies in the trough right of the thumb: one page of 100 ms faster, 810
  // to 710.
  EXPECT_EQ(bar->intervalMs(), 710);
  QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() - 5, y));
  EXPECT_EQ(bar->intervalMs(), 700);  // the right arrow: one small step
  QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(5, y));
  // The left arrow button takes one small step back, 700 to 710.
  EXPECT_EQ(bar->intervalMs(), 710);
  QTest::keyClick(bar, Qt::Key_End);
  // End and Home reach the limits, 100 and 1000 ms.
  EXPECT_EQ(bar->intervalMs(), 100);
  QTest::keyClick(bar, Qt::Key_Home);
  EXPECT_EQ(bar->intervalMs(), 1000);
  w->clock().Fire();
  // A tick takes the bar's 1000 for the next wait.
  EXPECT_EQ(w->clock().Interval(), 1000);
}

TEST_F(Form1Test, PhaseButtonSwitchesTheCaptionAndResetKeepsIt) {
  auto w = Open(Editions()[0]);
  QLabel* caption = w->label("Label7");
  w->clock().Fire();
  QTest::mouseClick(w->button("Command7"), Qt::LeftButton);
  // The phase button changes the caption and the scene's phase without advancing the front.
  EXPECT_EQ(caption->text(), "逆位相");
  EXPECT_EQ(w->scene().Antiphase, 1);
  EXPECT_EQ(w->scene().FrontRadius, 1100);
  QTest::mouseClick(w->button("Command5"), Qt::LeftButton);
  // Reset leaves the phase and its caption as they were.
  EXPECT_EQ(caption->text(), "逆位相");
  EXPECT_EQ(w->scene().Antiphase, 1);
  QTest::mouseClick(w->button("Command7"), Qt::LeftButton);
  EXPECT_EQ(caption->text(), "同位相");
  EXPECT_EQ(w->scene().Antiphase, 0);
}

TEST_F(Form1Test, WindowedControlsCoverLabelsAndLabelsCoverThePicture) {
  for (const Edition& edition : Editions()) {
    auto w = Open(edition);
    // sarvel11 has four own rows and names its dot-size caption Label8; sarvel6 has two and names
    // it Label7.
    const char* dotLabel = edition.ownRows.size() == 4 ? "Label8" : "Label7";
    // Rightmost pixel of the overlapped labels belongs to the control.
    QLabel* speed = w->label("Label6");
    // Label6 runs 15 twips (one pixel) under the bar, which starts at 6480 against the label's
    // 6495 end, so that pixel must hit-test to the bar; the same holds for the dot-size caption
    // and Text3.
    EXPECT_EQ(w->childAt(speed->geometry().right(), speed->y() + 5),
              w->scrollBar());
    QLabel* dots = w->label(dotLabel);
    EXPECT_EQ(w->childAt(dots->geometry().right(), dots->y() + 5),
              w->textBox("Text3"));
    // The label just below source A hides the rings behind it.
    w->clock().Fire();
    // grab() shows what the window shows, children included; image() is the retained picture
    // alone.
    const QImage shown = w->grab().toImage();
    const QImage picture = w->image();
    QLabel* a = w->label("Label3");
    // Eight pixels below the label's centre is still inside the label, which paints the window
    // colour over the rings.
    const QPoint inside = a->geometry().center() + QPoint(0, 8);
    EXPECT_EQ(shown.pixelColor(inside), w->palette().color(QPalette::Window));
    // Elsewhere the window shows the retained picture.
    const QPoint ring(267 + 73, 267);  // A's outer crest, radius 73⅓ px
    // A radius of 73⅓ px is a front of 1100 twips after one tick, divided by 15.
    EXPECT_EQ(shown.pixelColor(ring), picture.pixelColor(ring));
    // Crests are drawn pure blue.
    EXPECT_EQ(picture.pixelColor(ring), QColor(0, 0, 255));
  }
}

TEST_F(Form1Test, LargerWindowShowsMoreOfThePicture) {
  // sarvel6 is used here.
  auto w = Open(Editions()[1]);
  w->resize(1000, 800);
  QCoreApplication::processEvents();
  // The picture grows with the window.
  EXPECT_EQ(w->image().size(), QSize(1000, 800));
  EXPECT_EQ(Twips(w->button("Command1")->x()), 960);
  w->resize(300, 200);
  QCoreApplication::processEvents();
  // Shrinking the window keeps the larger picture; it does not shrink back.
  EXPECT_EQ(w->image().size(), QSize(1000, 800));
  // Controls keep their twip places whatever the window's size.
  EXPECT_EQ(Twips(w->textBox("Text3")->x()), 9000);
}

TEST_F(Form1Test, NoTypedTextBreaksAFrame) {
  // Edge cases: empty, a lone sign, values that overflow and underflow a double, a 40000-digit
  // run, Japanese, an emoji, spaces, a doubled sign, a hex float and nan.
  const std::vector<std::string> texts = {"",
                                          "-",
                                          "1e400",
                                          "-1e400",
                                          "0",
                                          "1e-400",
                                          std::string(40000, '9'),
                                          "波長",
                                          "\xF0\x9F\x8C\x8A",
                                          "1e38",
                                          "   ",
                                          "--5",
                                          "0x1p3",
                                          "nan"};
  for (const Edition& edition : Editions()) {
    auto w = Open(edition);
    for (const std::string& text : texts) {
      for (const char* box : {"Text1", "Text2", "Text3"}) {
        w->textBox(box)->setText(QString::fromStdString(text));
        // The box keeps the whole text, nothing cut off as it is set.
        EXPECT_EQ(w->textBox(box)->text().size(),
                  QString::fromStdString(text).size());
        // A frame, a tick and a reset each run with the odd value; any failure would show in
        // failed().
        QTest::mouseClick(w->button("Command3"), Qt::LeftButton);
        w->clock().Fire();
        QTest::mouseClick(w->button("Command5"), Qt::LeftButton);
        ASSERT_FALSE(w->failed()) << text;
        // box[4] is the digit of "TextN", so each box gets back its starting value of 2, 6 or 100
        // before the next box is tried.
        w->textBox(box)->setText(box[4] == '1'   ? "2"
                                 : box[4] == '2' ? "6"
                                                 : "100");
      }
    }
    EXPECT_TRUE(w->isVisible());
  }
}

TEST_F(Form1Test, EveryButtonCaptionFitsAndAllShareOneFont) {
  for (const Edition& edition : Editions()) {
    auto w = Open(edition);
    const QFont shared = w->button("Command1")->font();
    for (QPushButton* b : w->findChildren<QPushButton*>()) {
      // An overflow of zero means the caption fits inside its button.
      EXPECT_EQ(CaptionOverflow(*b), 0)
          << edition.name << " " << b->text().toStdString();
      // Every push button has the first one's font, so one size is shared by all captions.
      EXPECT_EQ(b->font(), shared) << b->text().toStdString();
    }
  }
}

// Typed as a Japanese input method in kana mode types: full-width.
void TypeText(QWidget* target, const QString& text) {
  // Each character goes as a press and release with no key code, only its text, so the line edit
  // takes it as typed text, as an input method's output arrives.
  for (const QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, c);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, c);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
  }
}

TEST_F(Form1Test, FullWidthNumbersTakeEffectAsTyped) {
  auto w = Open(Editions()[0]);
  for (const char* box : {"Text1", "Text2", "Text3"}) {
    // The hints ask for Latin text and numbers, but full-width input must still work.
    const auto hints = w->textBox(box)->inputMethodHints();
    EXPECT_TRUE(hints.testFlag(Qt::ImhPreferLatin)) << box;
    EXPECT_TRUE(hints.testFlag(Qt::ImhPreferNumbers)) << box;
    w->textBox(box)->clear();
  }
  // Full-width 1.5, an ideographic space before 4, and 200.
  TypeText(w->textBox("Text1"), "１．５");
  TypeText(w->textBox("Text2"), "\u3000４");
  TypeText(w->textBox("Text3"), "２００");
  QTest::mouseClick(w->button("Command3"), Qt::LeftButton);
  // The text stays full-width as typed; only its value is read as a number.
  EXPECT_EQ(w->textBox("Text1")->text(), "１．５");
  EXPECT_EQ(w->scene().Wavelength, 1.5f);
  EXPECT_EQ(w->scene().Separation, 4.0);
  // Label B follows source B: 3900 + 500 × 4 twips.
  EXPECT_EQ(w->label("Label5")->x(), w->mapping().ToPixels(5900));
}

TEST_F(Form1Test, ALeftBoxShowsTheStartOfItsNumber) {
  auto w = Open(Editions()[1]);
  QLineEdit* box = w->textBox("Text1");
  box->setFocus();
  box->selectAll();
  // Eleven characters leave the caret at the end and scroll the number's start out of the narrow
  // box.
  QTest::keyClicks(box, "0.000123456");
  ASSERT_EQ(box->cursorPosition(), 11);
  const int caretWhileTyping =
      box->inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
  // Leaving by Tab puts the caret at 0 so the start of the number shows.
  QTest::keyClick(box, Qt::Key_Tab);
  ASSERT_FALSE(box->hasFocus());
  EXPECT_EQ(box->text(), "0.000123456");
  EXPECT_EQ(box->cursorPosition(), 0);
  // The view scrolled back: the caret stands at the box's left edge.
  EXPECT_LT(box->inputMethodQuery(Qt::ImCursorRectangle).toRect().left(),
            caretWhileTyping);
  // The caret must be within 6 px of the box's left edge.
  EXPECT_LT(box->inputMethodQuery(Qt::ImCursorRectangle).toRect().left(), 6);
}

TEST_F(Form1Test, KeyboardFocusShowsAThickRingAndTheMouseHidesIt) {
  auto w = Open(Editions()[0]);
  // Counts how many of four points two pixels outside the control are a ring colour: 4 means a
  // ring all round, 0 none. Points outside the window are skipped.
  const auto ringAround = [&](QWidget* c) {
    const QImage shot = w->grab().toImage();
    const QRect r = c->geometry();
    // Two pixels outside the control's edge on each side: the ring's black
    // rim and its orange band, all round.
    int ring = 0;
    for (const QPoint p : {QPoint(r.center().x(), r.top() - 2),
                           QPoint(r.center().x(), r.bottom() + 2),
                           QPoint(r.left() - 2, r.center().y()),
                           QPoint(r.right() + 2, r.center().y())}) {
      if (!shot.rect().contains(p)) continue;
      const QColor c2 = shot.pixelColor(p);
      ring += (c2 == QColor(0, 0, 0) || c2 == QColor(255, 140, 0)) ? 1 : 0;
    }
    return ring;
  };
  EXPECT_EQ(ringAround(w->button("Command1")), 0);  // at start: no key yet
  // Three Tabs from Command1 reach Text1, through Command2 and Command3 in sarvel11's order.
  for (int i = 0; i < 3; ++i)
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), w->textBox("Text1"));
  EXPECT_EQ(ringAround(w->textBox("Text1")), 4);
  // Five more: Text2, Command4, Command5, Command6, then HScroll1.
  for (int i = 0; i < 5; ++i)
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), w->scrollBar());
  EXPECT_EQ(ringAround(w->scrollBar()), 4);
  // The ring follows focus; the control that lost it shows none.
  EXPECT_EQ(ringAround(w->textBox("Text1")), 0);
  QTest::mouseClick(w->button("Command5"), Qt::LeftButton);
  // A mouse click hides the ring, even on the control clicked.
  EXPECT_EQ(ringAround(w->button("Command5")), 0);
}

// Accepts the message box a failure shows, noting its text.
void AcceptTheMessageBox(QString* shown) {
  // Posted to the event loop: the modal box appears only once the failing handler runs, and its
  // own loop fires the timer.
  QTimer::singleShot(0, [shown] {
    if (auto* box =
            qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      *shown = box->text();
      // Accepting the box lets the failing call return.
      box->accept();
    }
  });
}

TEST_F(Form1Test, AFailingHandlerReportsOnceAndEnds) {
  auto w = Open(Editions()[0]);
  QString shown;
  // The program's loop runs, as it does once the window is up.
  QTimer::singleShot(0, [&w, &shown] {
    // Queued before the failure, so the box Handle opens is found and accepted from within its own
    // loop.
    AcceptTheMessageBox(&shown);
    w->Handle([] { throw std::runtime_error("画像を確保できません"); });
  });
  // Ends the loop with 99 if the window never does; the expected status is 1.
  QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });
  EXPECT_EQ(QApplication::exec(), 1);
  EXPECT_TRUE(w->failed());
  EXPECT_TRUE(shown.contains("画像を確保できません")) << shown.toStdString();
  EXPECT_TRUE(shown.contains("エラー"));
  // After a failure the clock is stopped.
  EXPECT_EQ(w->clock().Interval(), 0);
  const std::int64_t front = w->scene().FrontRadius;
  QTest::mouseClick(w->button("Command3"), Qt::LeftButton);
  EXPECT_EQ(w->scene().FrontRadius, front);  // nothing runs after a failure
}

// A failure before the event loop runs (in the load handler, or while the
// window is shown) ends the program with status 1 once the loop starts,
// instead of leaving a window that answers nothing.
TEST_F(Form1Test, AFailureBeforeTheLoopRunsEndsItAtOnce) {
  auto w = Open(Editions()[1]);
  QString shown;
  // Queued now; the box's modal loop runs it even though the application's loop has not started.
  AcceptTheMessageBox(&shown);
  w->Handle([] { throw std::runtime_error("読み込みに失敗"); });
  EXPECT_TRUE(shown.contains("読み込みに失敗")) << shown.toStdString();
  QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });
  // The failure was recorded before exec, so the loop must end with 1 as soon as it starts; 99
  // would mean the five-second timer ended it.
  EXPECT_EQ(QApplication::exec(), 1);
}

}  // namespace
}  // namespace wave

namespace wave {
namespace {

// λ 1.2, d 2, front 2000: A's crest of 1400 crosses B's of 2000 at
// (3480, 4000 − 1299.8) and B's 1400 crosses A's 2000 at (5520, 2700.2).
TEST_F(Form1Test, CrossingCrestsLieInTheEditionsOrder) {
  struct Row {
    const char* name;
    std::size_t edition;
    // Which colour shows where a smaller blue ring crosses a larger red one, and where a smaller
    // red crosses a larger blue; the two editions draw them in different orders.
    QColor smallerBlueOverLargerRed, smallerRedOverLargerBlue;
  };
  const QColor blue(0, 0, 255), red(255, 0, 0);
  // sarvel11 shows red at both crossings; sarvel6 shows blue at the first and red at the second.
  const Row rows[] = {{"sarvel11", 0, red, red}, {"sarvel6", 1, blue, red}};
  for (const Row& row : rows) {
    auto w = Open(Editions()[row.edition]);
    w->textBox("Text1")->setText("1.2");
    w->textBox("Text2")->setText("2");
    w->scene().ShowCrossings = 0;  // markers would cover the crossings
    // One Command3 step from 1900 gives a front of 2000.
    w->scene().FrontRadius = 1900;
    QTest::mouseClick(w->button("Command3"), Qt::LeftButton);
    ASSERT_EQ(w->scene().FrontRadius, 2000);
    const QImage& picture = w->image();
    // √(1400² − 520²) = 1299.8, so both crossings lie at 2700.2 twips, 180.0 px down.
    const double y = (4000 - std::sqrt(1400.0 * 1400 - 520.0 * 520)) / 15;
    // Twips divided by 15 and truncated to a pixel: 3480 gives 232 and 5520 gives 368.
    const auto at = [&](double xTwips) {
      return picture.pixelColor(static_cast<int>(xTwips / 15),
                                static_cast<int>(y));
    };
    EXPECT_EQ(at(3480), row.smallerBlueOverLargerRed) << row.name;
    EXPECT_EQ(at(5520), row.smallerRedOverLargerBlue) << row.name;
  }
}

}  // namespace
}  // namespace wave
