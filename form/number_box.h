// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>

namespace wave::form {

// A text box for a number. It asks the input method for plain Latin digits
// (a Japanese one in kana mode would give full-width ones), and says when
// the learner leaves it (the model then has it show the start of its text:
// a number longer than the box would otherwise show its end).
class NumberBox : public QLineEdit {
  Q_OBJECT

 public:
  explicit NumberBox(const QString& text, QWidget* parent = nullptr);

 Q_SIGNALS:
  // The learner left the box (not to another window or the input method).
  void Left();

 protected:
  void focusOutEvent(QFocusEvent* event) override;
};

}  // namespace wave::form
