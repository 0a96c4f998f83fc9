// A window stand-in that stays out of the way: boxes are dropped, questions
// answered No and file dialogs cancelled. For runs that look only at the
// program's state or drawing, not at what it tells the user.
#pragma once

#include <optional>
#include <string>

#include "core/app.h"

namespace ketu::testing {

class SilentUi : public UiPort {
 public:
  void ShowError(const std::string&) override {}
  void ShowInfo(const std::string&) override {}
  Answer Ask(const std::string&) override { return Answer::No; }
  std::optional<std::string> ChooseFileToOpen() override { return std::nullopt; }
  std::optional<std::string> ChooseFileToSave() override { return std::nullopt; }
  void OpenHelp(const std::string&, const std::string&) override {}
};

}  // namespace ketu::testing
