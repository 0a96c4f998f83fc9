#include "ui/qt_ui_port.h"

#include <QFileDialog>
#include <QMessageBox>

namespace ketu {

namespace {

// Filters of the open and save dialogs. The patterns of "all files" are "*":
// on this platform "*.*" would hide every file without an extension.
const char* const kOpenFilters =
    "Ketu   (*.ktd);;Excel   (*.txt);;všechny soubory (*);;ukázky (data.*);;ukázky (data???.ktd)";
const char* const kSaveFilters = "data Ketu (*.ktd);;všechny soubory (*)";

int ShowBox(QWidget* owner, QMessageBox::Icon icon, const std::string& text, QMessageBox::StandardButtons buttons) {
  QMessageBox box(icon, "Ketu", MessageText(text), buttons, owner);
  box.setWindowModality(Qt::ApplicationModal);
  return box.exec();
}

}  // namespace

QString MessageText(const std::string& text) {
  QString result = QString::fromStdString(text);
  result.replace('\r', '\n');
  return result.trimmed();
}

void QtUiPort::ShowError(const std::string& text) {
  ShowBox(owner_, QMessageBox::Critical, text, QMessageBox::Ok);
}

void QtUiPort::ShowInfo(const std::string& text) {
  ShowBox(owner_, QMessageBox::Information, text, QMessageBox::Ok);
}

Answer QtUiPort::Ask(const std::string& question) {
  switch (ShowBox(owner_, QMessageBox::Question, question,
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    default: return Answer::Cancel;
  }
}

std::optional<std::string> QtUiPort::ChooseFileToOpen() {
  if (nextOpenFile_) {
    auto chosen = std::move(nextOpenFile_);
    nextOpenFile_.reset();
    return chosen;
  }
  QFileDialog dialog(owner_);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilter(QString::fromUtf8(kOpenFilters));
  dialog.setDefaultSuffix("txt");
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front().toStdString();
}

std::optional<std::string> QtUiPort::ChooseFileToSave() {
  QFileDialog dialog(owner_);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilter(QString::fromUtf8(kSaveFilters));
  dialog.setDefaultSuffix("ktd");
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front().toStdString();
}

void QtUiPort::OpenHelp(const std::string& helpFile, const std::string& topic) {
  if (helpHandler_) helpHandler_(helpFile, topic);
}

void QtUiPort::Focus(Control control) {
  if (focusHandler_) focusHandler_(control);
}

}  // namespace ketu
