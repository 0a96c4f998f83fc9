// A session of the application for the univariate view tests: the built-in
// start, a window stand-in that records messages, and helpers to put data,
// limits and typed statistics in place the way the user would.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <iomanip>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/app.h"

namespace ketu::testing {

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

// Relative comparison that shows both numbers to 17 digits; expected 0 is
// compared absolutely against `tolerance`.
inline ::testing::AssertionResult Near(double expected, double actual, double tolerance) {
  const double error = expected == 0.0 ? std::fabs(actual) : std::fabs((actual - expected) / expected);
  if (error <= tolerance) return ::testing::AssertionSuccess();
  std::ostringstream text;
  text << std::setprecision(17) << "expected " << expected << ", actual " << actual << ", relative error "
       << error << " > " << tolerance;
  return ::testing::AssertionFailure() << text.str();
}

// A title in Czech and in English.
using TitlePair = std::pair<std::string, std::string>;

struct Session {
  RecordingUi ui;
  App app{ui, 1};

  double V(int entry) { return app.V(entry); }

  // Leaves any tolerance view first (writing the user's limits back), so that
  // what is set here is the user's own state when the next command runs.
  void Data(std::initializer_list<double> values) {
    app.MenuCommand("CppCpt");
    int i = 0;
    for (double v : values) app.col.X[++i] = v;
    app.col.count = i;
    if (app.Sample()) app.col.n = i;
    app.StoreColumn(app.data.activeColumn);
  }
  void Limits(double T, double LSL, double USL) {
    app.MenuCommand("CppCpt");
    app.V(P::T) = T;
    app.V(P::LSL) = LSL;
    app.V(P::USL) = USL;
  }
  // Clicks Statistics mode in the current view and types n, the mean and the
  // deviation (as the editor stores them); the view runs again.
  void Typed(int n, double mean, double s) {
    if (app.Sample()) app.ModeSwitchClicked(CalcMode::Statistics);
    app.col.n = app.col.typedN = n;
    app.V(P::x) = mean;
    app.V(P::s) = s;
    app.V(P::s2) = s * s;
    Rerun();
  }
  // Statistics mode that lasts across menu commands: a command that forces
  // Sample mode records the user's mode for the next one to restore.
  void KeepStatisticsMode() {
    if (app.Sample()) app.ModeSwitchClicked(CalcMode::Statistics);
    app.MenuCommand("CiselneCharakteristiky");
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
  std::set<int> Inputs() const {
    std::set<int> marked;
    for (int entry : app.resultView.entries)
      if (app.reg[entry].input) marked.insert(entry);
    return marked;
  }
  // The title in each language; the language is left as it was.
  TitlePair Titles() {
    const bool english = app.language == Language::English;
    app.SwitchLanguage();
    std::string other = app.title;
    app.SwitchLanguage();
    return english ? std::pair{other, app.title} : std::pair{app.title, other};
  }
};

}  // namespace ketu::testing
