/*
 * Carries out the model's interface requests with Qt: message boxes, Yes/No/Cancel questions, file
 * dialogs set up for open, save, import and export, and forwarding of help and focus to handlers
 * set by the window. A path given to ChooseNextOpenFile answers the next open or import request
 * once, without a dialog. That path, or any path chosen in an open or import dialog, becomes
 * LastChosenFile; save and export dialogs leave it unchanged.
 */
#include "ui/qt_ui_port.h"

#include <QFileDialog>
#include <QMessageBox>
#include <utility>

namespace ketu {

namespace {

// Filters of the open and save dialogs. The patterns of "all files" are "*":
// on this platform "*.*" would hide every file without an extension.
const char* const kOpenFilters =
    "Ketu   (*.ktd);;Excel   (*.txt);;všechny soubory (*);;ukázky (data.*);;ukázky (data???.ktd)";
const char* const kSaveFilters = "data Ketu (*.ktd);;všechny soubory (*)";
const char* const kImportFilters =
    "CSV, TSV, Excel   (*.csv *.tsv *.txt *.xlsx);;CSV   (*.csv);;Excel   (*.xlsx);;všechny soubory (*)";
const char* const kExportFilters = "CSV   (*.csv);;všechny soubory (*)";

int ShowBox(QWidget* owner, QMessageBox::Icon icon, const std::string& text, QMessageBox::StandardButtons buttons) {
  // Every box carries the title Ketu and blocks the whole application until it is answered.
  QMessageBox box(icon, "Ketu", MessageText(text), buttons, owner);
  box.setWindowModality(Qt::ApplicationModal);
  return box.exec();
}

}  // namespace

QString MessageText(const std::string& text) {
  QString result = QString::fromStdString(text);
  // Carriage returns become newlines and the ends are trimmed, so "a\r\nb\r" becomes "a\n\nb".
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
    // Any other result, such as closing the box, counts as Cancel.
    default: return Answer::Cancel;
  }
}

std::optional<std::string> QtUiPort::ChooseFile(QFileDialogSetup setup) {
  // Only open-type requests take the preset path; std::exchange clears it so it is used once, and
  // a save request leaves it pending.
  if (!setup.save && nextOpenFile_) {
    lastChosen_ = *std::exchange(nextOpenFile_, std::nullopt);
    return lastChosen_;
  }
  QFileDialog dialog(owner_);
  dialog.setAcceptMode(setup.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(setup.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setNameFilter(QString::fromUtf8(setup.filters));
  // The default suffix is added when the user types a name without one.
  dialog.setDefaultSuffix(setup.suffix);
  // A cancelled dialog or an empty selection gives no file and leaves LastChosenFile as it was.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  const std::string chosen = dialog.selectedFiles().front().toStdString();
  if (!setup.save) lastChosen_ = chosen;
  return chosen;
}

std::optional<std::string> QtUiPort::ChooseFileToOpen() { return ChooseFile({false, kOpenFilters, "txt"}); }

std::optional<std::string> QtUiPort::ChooseFileToSave() { return ChooseFile({true, kSaveFilters, "ktd"}); }

std::optional<std::string> QtUiPort::ChooseFileToImport() { return ChooseFile({false, kImportFilters, "csv"}); }

std::optional<std::string> QtUiPort::ChooseFileToExport() { return ChooseFile({true, kExportFilters, "csv"}); }

void QtUiPort::OpenHelp(const std::string& helpFile, const std::string& topic) {
  // Without a handler, help and focus requests are ignored.
  if (helpHandler_) helpHandler_(helpFile, topic);
}

void QtUiPort::Focus(Control control) {
  if (focusHandler_) focusHandler_(control);
}

}  // namespace ketu
