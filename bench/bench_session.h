// The program as the benchmarks drive it: an application model with a
// silent window, data loaded as a file read leaves them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/app.h"
#include "core/data.h"

namespace ketu::bench {

inline constexpr std::uint64_t kAppSeed = 7;

class QuietUi : public UiPort {
 public:
  void ShowError(const std::string& text) override { errors.push_back(text); }
  void ShowInfo(const std::string& text) override { errors.push_back(text); }
  Answer Ask(const std::string&) override { return Answer::No; }
  std::optional<std::string> ChooseFileToOpen() override { return openName; }
  std::optional<std::string> ChooseFileToSave() override { return saveName; }
  void OpenHelp(const std::string&, const std::string&) override {}
  std::vector<std::string> errors;
  std::optional<std::string> openName, saveName;
};

// The program after start-up with `data` loaded, column 1 active.
struct Session {
  QuietUi ui;
  App app;

  explicit Session(const DataMatrix& data) : app(ui, kAppSeed) {
    app.MenuCommand("VektoryCpmCpk");  // leaves the start's tolerance view first
    app.data = data;
    app.data.activeColumn = 1;
    app.LoadColumn(1);
    app.col.n = app.col.count;
    app.col.typedN = app.col.count;
    app.data.loadedColumn = 1;
    app.col.listNeedsRefill = true;
  }

  // Chooses the Computation as the menu does; `prepare` may then set
  // parameters as the user would have typed them.
  bool Choose(const std::string& item, void (*prepare)(App&) = nullptr) {
    if (!app.MenuCommand(item)) return false;
    if (prepare != nullptr) {
      prepare(app);
      app.RefreshMainWindow();
    }
    return true;
  }
};

}  // namespace ketu::bench
