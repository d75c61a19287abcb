// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QWidget>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "controls/control_table.h"
#include "form/animation_clock.h"
#include "form/speed_bar.h"
#include "form/start.h"
#include "scene/wave_scene.h"
#include "window/form_model.h"

class QLabel;
class QString;
class QLineEdit;
class QPushButton;
class QTranslator;

namespace wave::form {

// The window Form1 of either edition: controls built from a table over a
// client area that shows the model's frame. Every Qt event becomes an event
// of the form model, and what the model answers is shown; the window
// decides nothing itself.
class FormWindow : public QWidget {
  Q_OBJECT

 public:
  FormWindow(Edition edition, const FormLayout& layout, const Start& start = {},
             QWidget* parent = nullptr);
  ~FormWindow() override;

  QWidget* control(std::string_view name) const;
  QPushButton* button(std::string_view name) const;
  QLineEdit* textBox(std::string_view name) const;
  QLabel* label(std::string_view name) const;
  SpeedBar* scrollBar() const;

  WaveScene& scene() { return model_.scene(); }
  const window::FormModel& model() const { return model_; }
  // The frame as of the last event, a view over the model's pixels: copy()
  // it to keep it while others are drawn.
  const QImage& image() const { return image_; }
  // The picture as shown: the frame and what lies over it (P, the graph,
  // the orders, the key), without the controls, at the screen's
  // resolution.
  QImage ShownPicture() const;
  // Writes it as a PNG; false when the file cannot be written.
  bool SavePicture(const QString& path) const;
  AnimationClock& clock() { return clock_; }
  const ScreenMapping& mapping() const { return model_.mapping(); }

  // Runs a handler in the model's failure boundary, then shows the result.
  // A handler that throws ends the program through the failure message.
  void Handle(const std::function<void()>& handler);
  bool failed() const { return model_.failed(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void BuildControls(const FormLayout& layout);
  QWidget* MakeControl(const ControlRow& row);
  void ShowWords(const window::FormView::Words& words);
  // Every control at its place and in its font at the form's scale.
  void PlaceControls();
  // The resolution a font sized in the form's pixels is asked at: the
  // screen's, divided by the scale.
  double fontDpi() const {
    return model_.mapping().dotsPerInch / model_.view().zoom;
  }
  FontVariant FontOf(ControlId id) const;
  void LabelControls(const FormLayout& layout);
  void Send(const window::FormEvent& event);
  void SendSize();
  void Show(const window::FormView& view);
  void Fail(const QString& message);
  void ShowFullScreen(bool full);
  void ExportPicture(window::FormView::Image ask);
  void PrintWorksheet(SheetSetup setup, const SheetInputs& inputs);
  void TellScreen();
  // A key for P's rules; true when the model took it.
  bool OfferKey(QKeyEvent* event, QObject* focus);
  QWidget* byId(ControlId id) const {
    return byId_[static_cast<std::size_t>(id)];
  }

  window::FormModel model_;
  std::map<std::string, QWidget*, std::less<>> controls_;
  std::array<QWidget*, kControlIds> byId_{};
  std::map<QObject*, ControlId> ids_;
  class PictureView* picture_ = nullptr;
  class ExtrasMenu* extras_ = nullptr;
  class FocusRing* focusRing_ = nullptr;
  class OverlayLayer* above_ = nullptr;
  std::unique_ptr<class ToneOutput> tone_;
  AnimationClock clock_;
  std::unique_ptr<QTranslator> qtWords_;
  QImage image_;
  QString face_;  // the language's
  QWidget* firstFocus_ = nullptr;
  QRect normalGeometry_;  // before full screen
  bool filling_ = false;  // the screen, as asked
  bool activated_ = false;
  bool reported_ = false;
  bool pressing_ = false;
};

}  // namespace wave::form
