// SPDX-License-Identifier: GPL-3.0-or-later
#include "form/extras_menu.h"

#include <QActionGroup>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QToolButton>
#include <QWidget>

namespace wave::form {

// The button and the menu are children of the window, and so is this object, so Qt deletes them
// together with the window.
ExtrasMenu::ExtrasMenu(QWidget* window,
                       const std::vector<window::FormView::MenuItem>& items,
                       Choose choose)
    : QObject(window),
      button_(new QToolButton(window)),
      menu_(new QMenu(window)) {
  button_->setObjectName(QStringLiteral("menuButton"));
  button_->setMenu(menu_);
  // InstantPopup opens the menu on any press of the button, with no separate arrow to press.
  button_->setPopupMode(QToolButton::InstantPopup);
  // StrongFocus lets the button take focus from both Tab and a click.
  button_->setFocusPolicy(Qt::StrongFocus);
  menu_->setObjectName(QStringLiteral("extrasMenu"));
  QString group;
  QActionGroup* exclusive = nullptr;
  for (const window::FormView::MenuItem& item : items) {
    const QString heading = QString::fromStdString(item.group);
    // A section and a fresh exclusive group start whenever the heading differs from the previous
    // item's, and always for the first item. Headings A, A, B give two sections, but A, B, A give
    // three, because only neighbouring items share one.
    if (heading != group || exclusive == nullptr) {
      sections_.push_back(menu_->addSection(heading));
      exclusive = new QActionGroup(menu_);
      group = heading;
    }
    QAction* action = menu_->addAction(QString::fromStdString(item.caption));
    action->setObjectName(QString::fromStdString(item.name));
    // Action items are never checkable. Toggles are checkable but stay outside the group. All
    // other items are checkable and exclusive within their section.
    action->setCheckable(!item.action);
    if (!item.toggle && !item.action) exclusive->addAction(action);
    const window::MenuChoice id = item.id;
    connect(action, &QAction::triggered, this, [choose, id] { choose(id); });
    // emplace keeps the first action stored for an id, so a duplicate id still triggers choose but
    // is not updated by Show.
    actions_.emplace(id, action);
  }
}

void ExtrasMenu::Name(const QString& caption) {
  button_->setText(caption);
  button_->setAccessibleName(caption);
  menu_->setTitle(caption);
}

void ExtrasMenu::Show(const std::vector<window::FormView::MenuItem>& items,
                      const QString& description) {
  if (button_->accessibleDescription() != description) {
    button_->setAccessibleDescription(description);
  }
  std::size_t section = 0;
  std::string group;
  for (const window::FormView::MenuItem& item : items) {
    // Sections are renamed in the order the headings change, and only as many as the constructor
    // made.
    if (item.group != group && section < sections_.size()) {
      sections_[section++]->setText(QString::fromStdString(item.group));
      group = item.group;
    }
    const auto found = actions_.find(item.id);
    // Items whose ids were not listed at construction are skipped.
    if (found == actions_.end()) continue;
    QAction* action = found->second;
    // Non-checkable actions ignore item.checked, and the state is written only when it differs.
    if (action->isCheckable() && action->isChecked() != item.checked) {
      action->setChecked(item.checked);
    }
    action->setEnabled(item.enabled);
    action->setText(QString::fromStdString(item.caption));
  }
}

void ExtrasMenu::PopupAt(QPoint global) { menu_->popup(global); }

void ExtrasMenu::Place(const ScreenMapping& mapping, QWidget* after) {
  const window::MenuPlace& at = window::kMenuPlace;
  // Each coordinate of the model's fixed place is converted separately through the mapping.
  button_->setGeometry(mapping.ToPixels(at.left), mapping.ToPixels(at.top),
                       mapping.ToPixels(at.width), mapping.ToPixels(at.height));
  if (after != nullptr) QWidget::setTabOrder(after, button_);
}

}  // namespace wave::form
