// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointF>
#include <string>

#include "window/form_model.h"

class QKeyEvent;
class QWidget;

namespace wave::form {

// What the form model is told of the window: how its picture is made
// (the palette's background, QImage's byte order, every core, the screen's
// resolution) and a key as the model reads it (focus left to the caller).
window::FormModel::Picture PictureFor(const QWidget& window);
// An event of a kind, on a control, or at a point of the client area.
window::FormEvent EventOf(window::FormEvent::Kind kind);
window::FormEvent OnControl(window::FormEvent::Kind kind, ControlId id,
                            std::string text = {});
window::FormEvent At(window::FormEvent::Kind kind, QPointF at);
window::KeyPress KeyPressOf(const QKeyEvent& event);

}  // namespace wave::form
