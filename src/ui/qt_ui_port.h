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

class QtUiPort : public UiPort {
 public:
  // The window that owns the boxes and dialogs.
  void SetOwner(QWidget* owner) { owner_ = owner; }
  void SetFocusHandler(std::function<void(Control)> handler) { focusHandler_ = std::move(handler); }
  void SetHelpHandler(std::function<void(const std::string&, const std::string&)> handler) {
    helpHandler_ = std::move(handler);
  }
  // A name chosen before the dialog would open (the file named on the
  // command line): the next ChooseFileToOpen returns it without asking.
  void ChooseNextOpenFile(const std::string& path) { nextOpenFile_ = path; }

  void ShowError(const std::string& text) override;
  void ShowInfo(const std::string& text) override;
  Answer Ask(const std::string& question) override;
  std::optional<std::string> ChooseFileToOpen() override;
  std::optional<std::string> ChooseFileToSave() override;
  void OpenHelp(const std::string& helpFile, const std::string& topic) override;
  void Focus(Control control) override;

 private:
  QPointer<QWidget> owner_;
  std::function<void(Control)> focusHandler_;
  std::function<void(const std::string&, const std::string&)> helpHandler_;
  std::optional<std::string> nextOpenFile_;
};

// The message texts carry carriage returns as line ends.
QString MessageText(const std::string& text);

}  // namespace ketu
