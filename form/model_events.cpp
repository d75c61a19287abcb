// SPDX-License-Identifier: GPL-3.0-or-later
#include "form/model_events.h"

#include <QApplication>
#include <QFontInfo>
#include <QKeyEvent>
#include <QPalette>
#include <QStyle>
#include <QWidget>
#include <qrcodegen/qrcodegen.hpp>

#include "form/form_fonts.h"

namespace wave::form {
namespace {

// The desktop's QR codes, by a kept library.
window::QrCode QrCodeOf(std::string_view text) {
  window::QrCode out;
  try {
    const qrcodegen::QrCode code = qrcodegen::QrCode::encodeText(
        std::string(text).c_str(), qrcodegen::QrCode::Ecc::MEDIUM);
    out.size = code.getSize();
    out.dark.resize(static_cast<std::size_t>(out.size) * out.size);
    for (int y = 0; y < out.size; ++y) {
      for (int x = 0; x < out.size; ++x) {
        out.dark[static_cast<std::size_t>(y) * out.size + x] =
            code.getModule(x, y);
      }
    }
  } catch (const qrcodegen::data_too_long&) {
    return {};
  }
  return out;
}

window::Key KeyOf(int key) {
  switch (key) {
    case Qt::Key_P:
      return window::Key::kP;
    case Qt::Key_S:
      return window::Key::kS;
    case Qt::Key_Escape:
      return window::Key::kEscape;
    case Qt::Key_Left:
      return window::Key::kLeft;
    case Qt::Key_Right:
      return window::Key::kRight;
    case Qt::Key_Up:
      return window::Key::kUp;
    case Qt::Key_Down:
      return window::Key::kDown;
    case Qt::Key_PageUp:
      return window::Key::kPageUp;
    case Qt::Key_PageDown:
      return window::Key::kPageDown;
    case Qt::Key_Z:
      return window::Key::kZ;
    case Qt::Key_F11:
      return window::Key::kF11;
    default:
      return window::Key::kOther;
  }
}

}  // namespace

window::FormModel::Picture PictureFor(const QWidget& window) {
  const double dpi = window.logicalDpiX();
  const QFont buttons = QApplication::font();
  const double points = buttons.pointSizeF() > 0
                            ? buttons.pointSizeF()
                            : QFontInfo(buttons).pointSizeF();
  return {QApplication::palette().color(QPalette::Window).rgb() & 0xFFFFFFu,
          FrameRasteriser::PixelOrder::kArgb32,
          0,
          dpi,
          [dpi](std::string_view text, const window::TextFont& font) {
            return TextWidthPx(text, font, dpi);
          },
          points * dpi / 72,
          static_cast<double>(
              window.style()->pixelMetric(QStyle::PM_DefaultFrameWidth)),
          QrCodeOf};
}

window::FormEvent EventOf(window::FormEvent::Kind kind) {
  window::FormEvent e;
  e.kind = kind;
  return e;
}

window::FormEvent OnControl(window::FormEvent::Kind kind, ControlId id,
                            std::string text) {
  window::FormEvent e = EventOf(kind);
  e.control = id;
  e.text = std::move(text);
  return e;
}

window::FormEvent At(window::FormEvent::Kind kind, QPointF at) {
  window::FormEvent e = EventOf(kind);
  e.x = at.x();
  e.y = at.y();
  return e;
}

window::KeyPress KeyPressOf(const QKeyEvent& event) {
  window::KeyPress key;
  key.key = KeyOf(event.key());
  key.shift = event.modifiers().testFlag(Qt::ShiftModifier);
  key.otherModifier =
      (event.modifiers() &
       (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0;
  return key;
}

}  // namespace wave::form
