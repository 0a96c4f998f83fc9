// Answers the modal boxes and file dialogs the program opens while a test
// drives it: each box takes the next prepared answer (or a default), and
// its text is recorded. A timer looks for them, since they run their own
// event loop inside the action that opened them. An answer must not open a
// box of its own (the timer is busy while it answers): choose files that
// exist to open, and new names to save.
#pragma once

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>
#include <deque>
#include <functional>
#include <optional>

namespace ketu::testing {

class ModalAnswers {
 public:
  // A file dialog's answer: a path to choose, or nothing to cancel it.
  using FileAnswer = std::optional<QString>;

  ModalAnswers() {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] { AnswerOpenModal(); });
    timer_.start();
  }

  std::deque<QMessageBox::StandardButton> buttons;  // for the next boxes, in order
  std::deque<FileAnswer> files;                     // for the next file dialogs
  // Used once the prepared answers run out: the box's or dialog's answer.
  std::function<QMessageBox::StandardButton(const QMessageBox&)> defaultButton = [](const QMessageBox& box) {
    return box.standardButtons() & QMessageBox::Cancel ? QMessageBox::Cancel : QMessageBox::Ok;
  };
  std::function<FileAnswer(const QFileDialog&)> defaultFile = [](const QFileDialog&) { return FileAnswer(); };
  QStringList texts;  // every box's text, in order
  int fileDialogs = 0;
  int otherDialogs = 0;

 private:
  void AnswerOpenModal() {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      texts << box->text();
      QMessageBox::StandardButton choice = defaultButton(*box);
      if (!buttons.empty()) {
        choice = buttons.front();
        buttons.pop_front();
      }
      if (QAbstractButton* button = box->button(choice))
        button->click();
      else
        box->reject();
    } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
      ++fileDialogs;
      FileAnswer answer = defaultFile(*dialog);
      if (!files.empty()) {
        answer = files.front();
        files.pop_front();
      }
      if (answer) {
        dialog->selectFile(*answer);
        static_cast<QDialog*>(dialog)->accept();  // QFileDialog::accept checks the name
      } else {
        dialog->reject();
      }
    } else if (auto* other = qobject_cast<QDialog*>(modal)) {
      ++otherDialogs;  // a print dialog, say: nothing a test can answer
      other->reject();
    }
  }

  QTimer timer_;
};

}  // namespace ketu::testing
