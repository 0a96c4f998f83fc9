// A session of the application for the view tests of the non-normal methods:
// the built-in start, a window stand-in that records messages, and helpers
// that put data, limits and typed values in place.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "core/app.h"

namespace ketu::nonnormal_test {

class RecordingUi : public UiPort {
 public:
  void ShowError(const std::string& text) override { messages.push_back("error: " + text); }
  void ShowInfo(const std::string& text) override { messages.push_back("info: " + text); }
  Answer Ask(const std::string&) override { return Answer::No; }
  std::optional<std::string> ChooseFileToOpen() override { return std::nullopt; }
  std::optional<std::string> ChooseFileToSave() override { return std::nullopt; }
  void OpenHelp(const std::string&, const std::string&) override {}
  std::vector<std::string> messages;
};

struct Session {
  explicit Session(std::uint64_t seed = 1) : app(ui, seed) {}
  RecordingUi ui;
  App app;

  double V(int entry) { return app.V(entry); }
  const TypPar& Row(int entry) { return app.reg[entry]; }

  // Leaves any view that changed the tolerances for its display (the start
  // view does), so that what is set here stays the user's own state.
  void LeaveToleranceView() { app.MenuCommand("Atributy"); }

  // Replaces the active column's values (Sample mode counts them).
  void Data(const std::vector<double>& values) {
    LeaveToleranceView();
    int i = 0;
    for (double v : values) app.col.X[++i] = v;
    app.col.count = i;
    if (app.Sample()) app.col.n = i;
    app.StoreColumn(app.data.activeColumn);
  }
  void Limits(double T, double LSL, double USL) {
    LeaveToleranceView();
    app.V(P::T) = T;
    app.V(P::LSL) = LSL;
    app.V(P::USL) = USL;
  }
  void Choose(const char* item) { ASSERT_TRUE(app.MenuCommand(item)) << item; }
  void Rerun() { app.RefreshMainWindow(); }

  // Types `text` into the editor of the row showing `entry`, as the user does.
  void Type(int entry, const std::string& text) {
    for (int row = 0; row < app.resultView.rowCount; ++row) {
      if (app.resultView.entries[row] == entry) {
        app.SelectGridRow(row);
        app.SetParameterEditorText(text);
        app.ConfirmParameterEdit();
        return;
      }
    }
    ADD_FAILURE() << "entry " << entry << " is not shown";
  }

  std::vector<int> Rows() const {
    return {app.resultView.entries.begin(), app.resultView.entries.begin() + app.resultView.rowCount};
  }
  std::vector<int> Inputs() const {
    std::vector<int> marked;
    for (int entry : Rows())
      if (app.reg[entry].input) marked.push_back(entry);
    return marked;
  }
  // The current title in Czech and in English; the language is left as it was.
  std::pair<std::string, std::string> Titles() {
    const bool english = app.language == Language::English;
    app.SwitchLanguage();
    std::string other = app.title;
    app.SwitchLanguage();
    return english ? std::pair{other, app.title} : std::pair{app.title, other};
  }
};

}  // namespace ketu::nonnormal_test
