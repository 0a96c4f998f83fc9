// A session of the application for the view tests: the built-in start, a
// window stand-in that records messages, and the helpers every family of
// view tests drives the program with the way the user would. What differs
// between the families (how a view is left before data is put in place,
// multivariate columns) stays in the family's own session header.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/app.h"
#include "test_support.h"

namespace ketu::test {

class MessageRecordingUi : public UiPort {
 public:
  void ShowError(const std::string& text) override { messages.push_back("error: " + text); }
  void ShowInfo(const std::string& text) override { messages.push_back("info: " + text); }
  Answer Ask(const std::string&) override { return Answer::No; }
  std::optional<std::string> ChooseFileToOpen() override { return std::nullopt; }
  std::optional<std::string> ChooseFileToSave() override { return std::nullopt; }
  void OpenHelp(const std::string&, const std::string&) override {}
  std::vector<std::string> messages;
};

// Relative error, printed to 17 digits; an expected 0 is compared absolutely.
inline ::testing::AssertionResult Near(double expected, double actual, double tolerance) {
  return RelativelyNear(expected, actual, tolerance);
}

// A title in Czech and in English.
using TitlePair = std::pair<std::string, std::string>;

struct AppSession {
  explicit AppSession(std::uint64_t seed = 1) : app(ui, seed) {}
  MessageRecordingUi ui;
  App app;

  double V(int entry) { return app.V(entry); }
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
  // Entries of the view marked as typed inputs, shown or not.
  std::set<int> Inputs() const {
    std::set<int> marked;
    for (int entry : app.resultView.entries)
      if (app.reg[entry].input) marked.insert(entry);
    return marked;
  }
  // The current title in each language; the language is left as it was.
  TitlePair Titles() {
    const bool english = app.language == Language::English;
    app.SwitchLanguage();
    std::string other = app.title;
    app.SwitchLanguage();
    return english ? std::pair{other, app.title} : std::pair{app.title, other};
  }

 protected:
  // Callers first leave any view that changed the tolerances for its
  // display, so that what is stored is the user's own state.

  // Replaces the active column's values (Sample mode counts them).
  void StoreValues(const std::vector<double>& values) {
    int i = 0;
    for (double v : values) app.col.X[++i] = v;
    app.col.count = i;
    if (app.Sample()) app.col.n = i;
    app.StoreColumn(app.data.activeColumn);
  }
  void StoreLimits(double T, double LSL, double USL) {
    app.V(P::T) = T;
    app.V(P::LSL) = LSL;
    app.V(P::USL) = USL;
  }
};

}  // namespace ketu::test
