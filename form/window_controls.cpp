// SPDX-License-Identifier: GPL-3.0-or-later
// The window's controls: made from the table, stacked, tied to their
// labels and the Tab order, and given the words of the language chosen.
#include <QCoreApplication>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QPushButton>
#include <QToolButton>
#include <QTranslator>
#include <algorithm>
#include <vector>

#include "form/extras_menu.h"
#include "form/form_fonts.h"
#include "form/form_window.h"
#include "form/model_events.h"
#include "form/number_box.h"
#include "form/picture_view.h"
#include "form/tone_output.h"

namespace wave::form {
namespace {

using window::FormEvent;
using window::FormView;
using Kind = window::FormEvent::Kind;

// A font of the table's at the form's scale.
QFont Scaled(QFont font, double zoom) {
  if (zoom != 1 && font.pointSizeF() > 0) {
    font.setPointSizeF(font.pointSizeF() * zoom);
  }
  return font;
}

}  // namespace

QWidget* FormWindow::MakeControl(const ControlRow& row) {
  const QString caption = FromUtf8(row.caption);
  const ControlId id = row.id;
  switch (row.kind) {
    case ControlKind::PushButton: {
      auto* b = new QPushButton(caption, this);
      b->setAutoDefault(false);
      b->setDefault(false);
      // A display switch is checkable: a screen reader toggles it, which
      // clicks nothing, so its toggle is its click.
      connect(b, &QPushButton::clicked, this, [this, b, id] {
        if (!b->isCheckable()) Send(OnControl(Kind::kClick, id));
      });
      connect(b, &QPushButton::toggled, this,
              [this, id] { Send(OnControl(Kind::kClick, id)); });
      return b;
    }
    case ControlKind::TextBox: {
      auto* box = new NumberBox(caption, this);
      connect(box, &QLineEdit::textChanged, this, [this, id](const QString& t) {
        Send(OnControl(Kind::kType, id, t.toStdString()));
      });
      connect(box, &NumberBox::Left, this,
              [this, id] { Send(OnControl(Kind::kLeave, id)); });
      return box;
    }
    case ControlKind::Label: {
      auto* l = new QLabel(caption, this);
      l->setTextFormat(Qt::PlainText);
      l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      l->setAutoFillBackground(true);  // opaque: hides the picture
      l->setMargin(0);
      l->setIndent(0);
      l->setWordWrap(false);
      return l;
    }
    case ControlKind::HScrollBar:
      break;
  }
  auto* bar = new SpeedBar(this);
  connect(bar, &QScrollBar::valueChanged, this, [this, bar] {
    FormEvent e = EventOf(Kind::kSpeed);
    e.value = bar->intervalMs();
    Send(e);
  });
  return bar;
}

void FormWindow::BuildControls(const FormLayout& layout) {
  std::vector<const ControlRow*> windowed;
  // Later siblings stack above earlier ones.
  const std::vector<const ControlRow*> ordered = StackingOrder(layout);
  const ScreenMapping mapping = model_.windowMapping();
  for (const ControlRow* c : ordered) {
    QWidget* widget = MakeControl(*c);
    widget->setObjectName(FromUtf8(c->name));
    if (!c->accessibleName.empty()) {
      widget->setAccessibleName(FromUtf8(c->accessibleName));
    }
    if (!c->description.empty()) {
      widget->setAccessibleDescription(FromUtf8(c->description));
    }
    widget->setGeometry(mapping.ToPixels(c->left), mapping.ToPixels(c->top),
                        mapping.ToPixels(c->width),
                        mapping.ToPixels(c->height));
    if (c->font != FontVariant::WindowDefault)
      widget->setFont(Scaled(FontFor(c->font, face_), model_.view().zoom));
    widget->setFocusPolicy(c->focusOrder > 0 ? Qt::StrongFocus : Qt::NoFocus);
    if (c->focusOrder > 0) {
      widget->installEventFilter(this);  // P's keys first
      windowed.push_back(c);
    }
    controls_.emplace(std::string(c->name), widget);
    byId_[static_cast<std::size_t>(c->id)] = widget;
    ids_.emplace(widget, c->id);
  }

  LabelControls(layout);

  std::sort(windowed.begin(), windowed.end(),
            [](const ControlRow* a, const ControlRow* b) {
              return a->focusOrder < b->focusOrder;
            });
  for (std::size_t i = 0; i + 1 < windowed.size(); ++i) {
    QWidget::setTabOrder(byId(windowed[i]->id), byId(windowed[i + 1]->id));
  }
  extras_ = new ExtrasMenu(this, model_.view().menu,
                           [this](window::MenuChoice choice) {
                             FormEvent e = EventOf(Kind::kChoose);
                             e.choice = choice;
                             Send(e);
                           });
  extras_->Place(mapping,
                 windowed.empty() ? nullptr : byId(windowed.back()->id));
  if (!windowed.empty()) {
    firstFocus_ = byId(windowed.front()->id);
    firstFocus_->setFocus();
  }
}

void FormWindow::PlaceControls() {
  const ScreenMapping mapping = model_.windowMapping();
  ForEachRow(model_.layout(), [&](const ControlRow& c) {
    QWidget* widget = byId(c.id);
    if (widget == nullptr) return;
    widget->setGeometry(mapping.ToPixels(c.left), mapping.ToPixels(c.top),
                        mapping.ToPixels(c.width), mapping.ToPixels(c.height));
  });
  extras_->Place(mapping, nullptr);
}

FontVariant FormWindow::FontOf(ControlId id) const {
  FontVariant variant = FontVariant::WindowDefault;
  ForEachRow(model_.layout(), [&](const ControlRow& row) {
    if (row.id == id) variant = row.font;
  });
  return variant;
}

// Every word of the window in the language chosen, in its face; the
// accessible locale with them, so that a screen reader picks its voice.
void FormWindow::ShowWords(const FormView::Words& words) {
  const QLocale locale(FromUtf8(words.language));
  QLocale::setDefault(locale);
  setLocale(locale);
  // Qt's own dialogs (print, save, a warning's buttons) in the language
  // chosen, where Qt's translations are installed.
  if (!qtWords_) qtWords_ = std::make_unique<QTranslator>();
  QCoreApplication::removeTranslator(qtWords_.get());
  if (qtWords_->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(qtWords_.get());
  }
  setAccessibleName(FromUtf8(words.name));
  face_ = FromUtf8(words.face);
  const double dpi = fontDpi();
  const QFont buttons =
      FontAtPx(face_, {{}, words.buttonFontPx, false, true}, dpi);
  for (const FormView::ControlWords& c : words.controls) {
    QWidget* widget = byId(c.id);
    if (widget == nullptr) continue;
    const FontVariant variant = FontOf(c.id);
    if (auto* b = qobject_cast<QPushButton*>(widget)) {
      b->setText(FromUtf8(c.caption));
      b->setFont(FontAtPx(face_, {{}, c.fontPx, false, true}, dpi));
    } else if (auto* l = qobject_cast<QLabel*>(widget)) {
      l->setText(FromUtf8(c.caption));
      l->setFont(FontAtPx(face_, {{}, c.fontPx, LookOf(variant).bold}, dpi));
    } else if (variant != FontVariant::WindowDefault) {
      widget->setFont(Scaled(FontFor(variant, face_), model_.view().zoom));
    }
    if (!c.accessibleName.empty()) {
      widget->setAccessibleName(FromUtf8(c.accessibleName));
    }
    // A switch's description comes with its state.
    const auto& switches = model_.view().switches;
    const bool stated =
        std::any_of(switches.begin(), switches.end(),
                    [&c](const FormView::Switch& s) { return s.id == c.id; });
    const QString description = FromUtf8(c.description);
    if (!stated && widget->accessibleDescription() != description) {
      widget->setAccessibleDescription(description);
    }
  }
  picture_->setAccessibleName(FromUtf8(words.pictureName));
  tone_->Name(words.toneStream);
  extras_->Name(FromUtf8(words.menuCaption));
  extras_->button()->setFont(buttons);
}

void FormWindow::LabelControls(const FormLayout& layout) {
  ForEachRow(layout, [&](const ControlRow& row) {
    if (const ControlRow* named = LabelledControl(layout, row)) {
      static_cast<QLabel*>(byId(row.id))->setBuddy(byId(named->id));
    }
  });
}

}  // namespace wave::form
