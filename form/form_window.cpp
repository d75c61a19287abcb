// SPDX-License-Identifier: GPL-3.0-or-later
#include "form/form_window.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "form/accessible_widgets.h"
#include "form/extras_menu.h"
#include "form/focus_ring.h"
#include "form/form_fonts.h"
#include "form/model_events.h"
#include "form/number_box.h"
#include "form/overlay_painter.h"
#include "form/picture_view.h"
#include "form/sheet_printer.h"
#include "form/tone_output.h"

namespace wave::form {
namespace {

using window::FormView;

using window::FormEvent;
using Kind = window::FormEvent::Kind;

}  // namespace

FormWindow::FormWindow(Edition edition, const FormLayout& layout,
                       const Start& start, QWidget* parent)
    : QWidget(parent),
      model_(edition, layout, PictureFor(*this)),
      clock_(kStoredTimerIntervalMs) {
  InstallAccessibleWidgets();
  setWindowTitle(FromUtf8(layout.caption));
  face_ = FromUtf8(kFormFace);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_StaticContents);
  const FrameRasteriser::Size size = model_.frame().size();
  resize(size.width, size.height);
  // Under every control: created first.
  picture_ = new PictureView(
      [this] { return QString::fromStdString(model_.Description()); }, this);
  picture_->setGeometry(rect());
  BuildControls(layout);
  above_ = new OverlayLayer(this);
  focusRing_ = new FocusRing(this);
  tone_ = std::make_unique<ToneOutput>(this, [this](bool available) {
    FormEvent e = EventOf(Kind::kSound);
    e.value = available ? 1 : 0;
    Send(e);
  });

  connect(&clock_, &AnimationClock::Ticked, this,
          [this] { Send(EventOf(Kind::kTick)); });
  if (!start.site.empty()) {
    FormEvent site = EventOf(Kind::kSite);
    site.text = start.site;
    Send(site);
  }
  FormEvent load = EventOf(Kind::kLoad);
  load.languages = start.languages;
  load.text = start.setup;
  load.value = start.fullScreen ? 1 : 0;
  Send(load);
}

void FormWindow::Send(const FormEvent& event) { Show(model_.Handle(event)); }

FormWindow::~FormWindow() = default;

QWidget* FormWindow::control(std::string_view name) const {
  const auto it = controls_.find(name);
  return it == controls_.end() ? nullptr : it->second;
}

QPushButton* FormWindow::button(std::string_view name) const {
  return qobject_cast<QPushButton*>(control(name));
}

QLineEdit* FormWindow::textBox(std::string_view name) const {
  return qobject_cast<QLineEdit*>(control(name));
}

QLabel* FormWindow::label(std::string_view name) const {
  return qobject_cast<QLabel*>(control(name));
}

SpeedBar* FormWindow::scrollBar() const {
  return qobject_cast<SpeedBar*>(byId(ControlId::kSpeedBar));
}

void FormWindow::Handle(const std::function<void()>& handler) {
  Show(model_.Guarded(handler));
}

// The model's own view: an event sent from here (the long press's wait)
// comes later, never while it is shown.
void FormWindow::Show(const FormView& view) {
  if (view.Changed(FormView::kFailure)) {
    clock_.SetInterval(0);
    Fail(FromUtf8(view.failure));
    return;
  }
  if (view.Changed(FormView::kClock)) clock_.SetInterval(view.intervalMs);
  if (view.Changed(FormView::kWords)) ShowWords(view.words);
  const FrameRasteriser& frame = model_.frame();
  if (image_.constBits() != reinterpret_cast<const uchar*>(frame.pixels()) ||
      image_.width() != frame.deviceWidth() ||
      image_.height() != frame.deviceHeight()) {
    image_ = QImage(reinterpret_cast<const uchar*>(frame.pixels()),
                    frame.deviceWidth(), frame.deviceHeight(),
                    frame.deviceWidth() * 4, QImage::Format_RGB32);
  }
  // The frame holds the form's pixels at the screen's ratio times the
  // scale: one of its pixels to one of the screen's.
  image_.setDevicePixelRatio(model_.mapping().devicePixelRatio);
  if (view.Changed(FormView::kZoom)) {
    PlaceControls();
    ShowWords(view.words);
    // A larger factor grows the window to the whole form, as far as the
    // screen has room (the page scrolls to it instead).
    const QSize whole(static_cast<int>(std::ceil(view.area.x)),
                      static_cast<int>(std::ceil(view.area.y)));
    if (!isFullScreen() && !filling_ &&
        (whole.width() > width() || whole.height() > height())) {
      QSize room = whole;
      if (screen() != nullptr) {
        room = room.boundedTo(screen()->availableGeometry().size());
      }
      QTimer::singleShot(0, this, [this, room] { resize(room); });
    }
  }
  if (view.Changed(FormView::kLabel5 | FormView::kZoom)) {
    QWidget* l = byId(ControlId::kLabelB);
    l->move(model_.windowMapping().ToPixels(view.label5LeftTwips), l->y());
  }
  if (view.phaseLabel && view.Changed(FormView::kPhase | FormView::kZoom)) {
    if (auto* l = qobject_cast<QLabel*>(byId(ControlId::kLabel7))) {
      l->setText(FromUtf8(view.phaseCaption));
      l->setFont(FontAtPx(
          face_,
          {{}, view.phaseFontPx, LookOf(FontOf(ControlId::kLabel7)).bold},
          fontDpi()));
    }
  }
  if (view.Changed(FormView::kImage)) {
    // After the menu has closed: a dialog of its own may open.
    QTimer::singleShot(0, this,
                       [this, ask = view.image] { ExportPicture(ask); });
  }
  if (view.Changed(FormView::kPrint)) {
    QTimer::singleShot(0, this,
                       [this, setup = view.sheet, inputs = view.sheetInputs] {
                         PrintWorksheet(setup, inputs);
                       });
  }
  if (view.Changed(FormView::kFullScreen)) {
    // Asked at the start: once the window is on the screen.
    QTimer::singleShot(
        0, this, [this, full = view.fullScreen] { ShowFullScreen(full); });
  }
  if (view.Changed(FormView::kStates)) {
    for (const FormView::Switch& s : view.switches) {
      // Set only on a change: setting it is what a screen reader announces.
      const QString description = FromUtf8(s.description);
      QWidget* w = byId(s.id);
      if (w != nullptr && w->accessibleDescription() != description) {
        w->setAccessibleDescription(description);
      }
      // A display switch that is on looks pressed.
      auto* b = qobject_cast<QPushButton*>(w);
      if (b != nullptr && s.pressed) {
        const QSignalBlocker quiet(b);
        b->setCheckable(true);
        b->setChecked(*s.pressed);
      }
    }
  }
  if (view.Changed(FormView::kSpeed) && scrollBar() != nullptr) {
    scrollBar()->SetWords(FromUtf8(view.speedWords),
                          FromUtf8(view.speedDescription));
    if (scrollBar()->intervalMs() != view.speedMs) {
      scrollBar()->setIntervalMs(view.speedMs);
    }
  }
  if (view.Changed(FormView::kMenu)) {
    extras_->Show(view.menu, FromUtf8(view.menuDescription));
  }
  if (view.Changed(FormView::kAnnounce)) picture_->AnnounceChange();
  if (view.Changed(FormView::kTone)) tone_->Play(view.tone.on, view.tone.level);
  if (view.Changed(FormView::kOverlayAbove)) {
    above_->Show(view.overlay.above, view.zoom, face_,
                 FromUtf8(view.words.readoutName),
                 FromUtf8(view.probe.readout));
  }
  if (view.Changed(FormView::kPicture | FormView::kOverlayBelow)) update();
  if (view.Changed(FormView::kBoxStart)) {
    if (auto* box = qobject_cast<QLineEdit*>(byId(view.boxLeft))) {
      box->setCursorPosition(0);
    }
  }
  if (view.Changed(FormView::kHold)) {
    QTimer::singleShot(view.holdMs, this, [this, serial = view.holdSerial] {
      FormEvent e = EventOf(Kind::kHold);
      e.value = serial;
      Send(e);
    });
  }
  if (view.Changed(FormView::kOpenMenu)) {
    extras_->PopupAt(
        mapToGlobal(QPointF(view.menuAt.x, view.menuAt.y).toPoint()));
  }
}

void FormWindow::Fail(const QString& message) {
  if (reported_) return;
  reported_ = true;
  QMessageBox::critical(this, QApplication::applicationName(), message);
  // exit() ends only an event loop that runs. A failure before the loop
  // starts (in the load handler, or while the window is shown) ends it as
  // soon as it does.
  QCoreApplication::exit(1);
  QTimer::singleShot(0, this, [] { QCoreApplication::exit(1); });
}

// Copies the finished picture; the frame always covers the whole window.
void FormWindow::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const qreal dpr = image_.devicePixelRatio();
  const QRect r = event->rect();
  painter.drawImage(
      QRectF(r), image_,
      QRectF(r.x() * dpr, r.y() * dpr, r.width() * dpr, r.height() * dpr));
  PaintDisplayList(painter, model_.view().overlay.below, face_,
                   model_.mapping().dotsPerInch, model_.view().zoom);
}

QImage FormWindow::ShownPicture() const {
  QImage out = image_.copy();
  out.setDevicePixelRatio(image_.devicePixelRatio());
  QPainter painter(&out);
  const FormView& view = model_.view();
  for (const auto* layer : {&view.overlay.below, &view.overlay.above}) {
    PaintDisplayList(painter, *layer, face_, model_.mapping().dotsPerInch,
                     view.zoom);
  }
  return out;
}

bool FormWindow::SavePicture(const QString& path) const {
  return ShownPicture().save(path, "PNG");
}

void FormWindow::ExportPicture(FormView::Image ask) {
  const text::Catalog& words = model_.words();
  if (ask == FormView::Image::kCopy) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr) {
      QMessageBox::warning(this, windowTitle(),
                           FromUtf8(words.Text(text::Msg::kImageNotCopied)));
      return;
    }
    clipboard->setImage(ShownPicture());
    return;
  }
  const QString folder =
      QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  const QString path = QFileDialog::getSaveFileName(
      this, FromUtf8(words.Text(text::Msg::kMenuSaveImage)),
      QDir(folder).filePath(QStringLiteral("sarvel.png")),
      QStringLiteral("PNG (*.png)"));
  if (path.isEmpty() || SavePicture(path)) return;
  const std::string file = path.toStdString();
  QMessageBox::warning(
      this, windowTitle(),
      FromUtf8(words.Format(text::Msg::kImageNotSaved, {{"file", file}})));
}

// The print dialog offers the printers and a PDF file; a paper the sheet
// takes chosen there is the sheet's.
void FormWindow::PrintWorksheet(SheetSetup setup, const SheetInputs& inputs) {
  QPrinter printer(QPrinter::HighResolution);
  SetSheetPage(printer, setup.paper);
  // The job's name in the queue, and the PDF's as the dialog offers it.
  printer.setDocName(FromUtf8(SheetHeading(setup, inputs, model_.words())[0]));
  QPrintDialog dialog(&printer, this);
  dialog.setWindowTitle(FromUtf8(model_.words().Text(text::Msg::kMenuPrint)));
  if (dialog.exec() != QDialog::Accepted) return;
  setup.paper = PaperOf(printer, setup.paper);
  if (PrintSheet(printer, setup, inputs, model_.words(), face_)) return;
  QMessageBox::warning(this, windowTitle(),
                       FromUtf8(model_.words().Text(text::Msg::kPrintFailed)));
}

void FormWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  picture_->setGeometry(rect());
  SendSize();
}

void FormWindow::SendSize() {
  FormEvent e = At(Kind::kResize, QPointF(width(), height()));
  e.ratio = devicePixelRatioF();
  Send(e);
}

// A window manager fills the screen; without one (a kiosk, a bare X
// server) the window's own geometry does, and Qt soon reads the window as
// normal again: the window fills the screen as long as it was asked to.
void FormWindow::ShowFullScreen(bool full) {
  if (full == filling_) return;
  filling_ = full;
  if (full) {
    normalGeometry_ = geometry();
    showFullScreen();
    if (screen() != nullptr) setGeometry(screen()->geometry());
  } else {
    showNormal();
    if (normalGeometry_.isValid()) setGeometry(normalGeometry_);
  }
  TellScreen();
}

void FormWindow::TellScreen() {
  // Once the change is through: it may come while a view is shown.
  QTimer::singleShot(0, this, [this] {
    FormEvent e = EventOf(Kind::kScreen);
    e.value = isFullScreen() || filling_ ? 1 : 0;
    Send(e);
  });
}

// The window manager's own full screen too (its key, its menu).
void FormWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange) TellScreen();
}

void FormWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  SendSize();
  if (activated_) return;
  activated_ = true;
  // With no window manager the focus arrives only once the window asks.
  QTimer::singleShot(0, this, [this] {
    activateWindow();
    if (firstFocus_ != nullptr) firstFocus_->setFocus();
  });
}

void FormWindow::mousePressEvent(QMouseEvent* event) {
  QWidget* under = childAt(event->position().toPoint());
  if (event->button() != Qt::LeftButton || under != nullptr) {
    QWidget::mousePressEvent(event);
    return;
  }
  pressing_ = true;
  FormEvent e = At(Kind::kPress, event->position());
  e.touch =
      event->pointingDevice() != nullptr &&
      event->pointingDevice()->type() == QInputDevice::DeviceType::TouchScreen;
  Send(e);
}

void FormWindow::mouseMoveEvent(QMouseEvent* event) {
  if (pressing_) Send(At(Kind::kDrag, event->position()));
}

void FormWindow::mouseReleaseEvent(QMouseEvent* event) {
  if (pressing_) Send(EventOf(Kind::kRelease));
  pressing_ = false;
  QWidget::mouseReleaseEvent(event);
}

bool FormWindow::OfferKey(QKeyEvent* event, QObject* focus) {
  // Shift+F10 asks for the menu at the focused control.
  if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
    const QWidget* at = QApplication::focusWidget();
    if (at == nullptr || at->window() != this) at = this;
    Send(At(Kind::kMenu, at->mapTo(this, QPointF(at->rect().center()))));
    return true;
  }
  window::KeyPress key = KeyPressOf(*event);
  if (const auto it = ids_.find(focus); it != ids_.end())
    key.focus = it->second;
  FormEvent e = EventOf(Kind::kKey);
  e.key = key;
  const FormView& view = model_.Handle(e);
  const bool taken = view.keyTaken;
  Show(view);
  return taken;
}

// Right click, the Menu key, a long press where the platform makes one a
// context menu; Shift+F10 comes by OfferKey.
void FormWindow::contextMenuEvent(QContextMenuEvent* event) {
  Send(At(Kind::kMenu, event->pos()));
}

// Keys a control leaves come back here: they were offered already.
void FormWindow::keyPressEvent(QKeyEvent* event) {
  if (ids_.contains(QApplication::focusWidget()) || !OfferKey(event, nullptr)) {
    QWidget::keyPressEvent(event);
  }
}

// A control's keys come here first; those the model leaves go on to it.
bool FormWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress &&
      OfferKey(static_cast<QKeyEvent*>(event), watched)) {
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace wave::form
