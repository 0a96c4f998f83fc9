// The model's requests to the desktop: modal boxes, questions, file dialogs,
// help and focus.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>

#include "core/app.h"

namespace ketu {

// What a file dialog offers: open or save, filters, default suffix.
struct QFileDialogSetup {
  bool save = false;
  const char* filters = "";
  const char* suffix = "";
};

class QtUiPort : public UiPort {
 public:
  // The window that owns the boxes and dialogs.
  void SetOwner(QWidget* owner) { owner_ = owner; }
  void SetFocusHandler(std::function<void(Control)> handler) { focusHandler_ = std::move(handler); }
  void SetHelpHandler(std::function<void(const std::string&, const std::string&)> handler) {
    helpHandler_ = std::move(handler);
  }
  // A name chosen before the dialog would open (the file named on the
  // command line, dropped on the window or picked from the recent files):
  // the next ChooseFileToOpen or ChooseFileToImport returns it without asking.
  void ChooseNextOpenFile(const std::string& path) { nextOpenFile_ = path; }

  void ShowError(const std::string& text) override;
  void ShowInfo(const std::string& text) override;
  Answer Ask(const std::string& question) override;
  std::optional<std::string> ChooseFileToOpen() override;
  std::optional<std::string> ChooseFileToSave() override;
  std::optional<std::string> ChooseFileToImport() override;
  std::optional<std::string> ChooseFileToExport() override;
  void OpenHelp(const std::string& helpFile, const std::string& topic) override;
  // The file the last open or import dialog (or ChooseNextOpenFile) gave.
  const std::string& LastChosenFile() const { return lastChosen_; }
  void Focus(Control control) override;

 private:
  QPointer<QWidget> owner_;
  std::function<void(Control)> focusHandler_;
  std::function<void(const std::string&, const std::string&)> helpHandler_;
  std::optional<std::string> nextOpenFile_;
  std::string lastChosen_;
  std::optional<std::string> ChooseFile(QFileDialogSetup setup);
};

// The message texts carry carriage returns as line ends.
QString MessageText(const std::string& text);

}  // namespace ketu
