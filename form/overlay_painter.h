// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>

#include "window/display_list.h"

class QPainter;

namespace wave::form {

// The one painter of what lies over the picture: the model's shapes in the
// form's pixels, copied at the form's scale `zoom`; the texts in `face`
// (the language's faces) at `dotsPerInch`.
void PaintDisplayList(QPainter& painter, const window::DisplayList& list,
                      const QString& face, double dotsPerInch, double zoom);

// The layer above the controls: a window-wide widget that takes no clicks
// and no focus, and paints its list; hidden while that is empty. What it
// shows is P's readout with its graph: a screen reader reads it as such.
class OverlayLayer : public QWidget {
  Q_OBJECT

 public:
  explicit OverlayLayer(QWidget* parent);
  // Kept until the next call.
  void Show(const window::DisplayList& list, double zoom, const QString& face,
            const QString& name, const QString& description);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  window::DisplayList list_;
  double zoom_ = 1;
  QString face_;
};

}  // namespace wave::form
