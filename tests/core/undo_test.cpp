// Undo, redo and the question before unsaved data are lost, on the model:
// what a step restores across views and modes, what leaves no step, how
// far back the history reaches, and when the data count as changed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/app.h"
#include "support/recording_ui.h"

namespace ketu {
namespace {

using testing::RecordingUi;

struct UndoTest : ::testing::Test {
  RecordingUi ui;
  App app{ui, 1};

  void Add(const std::string& text) {
    app.SetEditMode(EditMode::Add);
    app.SetValueEditorText(text);
    app.StoreEditedValue();
  }
  // Types `text` into the grid row of `entry` in the current view.
  void Set(int entry, const std::string& text) {
    for (int r = 0; r < static_cast<int>(app.view.grid.size()); ++r) {
      if (app.view.grid[r].entry != entry) continue;
      app.SelectGridRow(r);
      app.SetParameterEditorText(text);
      app.ConfirmParameterEdit();
      return;
    }
    FAIL() << "entry " << entry << " is not shown";
  }
  std::vector<double> Column() const { return {app.col.X.begin() + 1, app.col.X.begin() + 1 + app.col.count}; }
  std::string Shown(int entry) const {
    for (const GridRow& row : app.view.grid)
      if (row.entry == entry) return row.value;
    return "(not shown)";
  }
  std::string Scratch(const std::string& name) const {
    return (std::filesystem::temp_directory_path() / ("ketu-undo-" + name)).string();
  }
};

TEST_F(UndoTest, ARefusedOrFailedEditLeavesNoStep) {
  EXPECT_FALSE(app.view.undoEnabled);
  Set(P::USL, "-5");  // USL must be positive: refused without a message
  Set(P::T, "abc");
  Add("x");
  EXPECT_FALSE(app.view.undoEnabled);
  EXPECT_FALSE(app.DataChanged());
  Set(P::USL, "250");
  EXPECT_TRUE(app.view.undoEnabled);
  EXPECT_FALSE(app.view.redoEnabled);
}

// A tolerance view shows limits of its own (USL = infinite); undoing an
// edit made there brings back the user's limits, not the view's.
TEST_F(UndoTest, LimitsComeBackAsTheUserSetThemInEveryView) {
  app.MenuCommand("TolUSL_inf");
  const std::string shownUsl = Shown(P::USL);
  Set(P::T, "160");
  EXPECT_EQ(app.V(P::T), 160);
  app.Undo();
  EXPECT_EQ(app.V(P::T), 170);
  EXPECT_EQ(Shown(P::USL), shownUsl);
  app.MenuCommand("TolSym");
  EXPECT_EQ(app.V(P::USL), 240);
  app.Redo();
  EXPECT_EQ(app.V(P::T), 160);
  EXPECT_EQ(app.V(P::USL), 240);
  EXPECT_EQ(app.data.USL[1], 240);
}

// The working copy's `n` is the count in Sample mode and the typed `n` in
// Statistics mode; a step taken in one mode is undone in the other.
TEST_F(UndoTest, StepsCrossTheModeSwitch) {
  Add("171");
  app.ModeSwitchClicked(CalcMode::Statistics);
  Set(P::n, "10");
  ASSERT_EQ(app.col.n, 10);
  app.Undo();
  EXPECT_EQ(app.col.n, 25);  // the n typed before (start: the count)
  app.Undo();
  EXPECT_EQ(app.col.count, 25);
  EXPECT_EQ(app.mode, CalcMode::Statistics);
  EXPECT_EQ(app.col.n, 25);
  app.ModeSwitchClicked(CalcMode::Sample);
  app.Redo();
  EXPECT_EQ(app.col.count, 26);
  EXPECT_EQ(app.col.n, 26);
  EXPECT_EQ(app.col.X[26], 171);
}

TEST_F(UndoTest, TheHistoryIsCappedAndANewStepEndsTheRedos) {
  const int steps = static_cast<int>(EditHistory::kDepth) + 5;
  for (int i = 1; i <= steps; ++i) Add(std::to_string(i));
  int undone = 0;
  while (app.view.undoEnabled) {
    app.Undo();
    ++undone;
  }
  EXPECT_EQ(undone, static_cast<int>(EditHistory::kDepth));
  EXPECT_EQ(app.col.count, 25 + 5);  // the five oldest additions are beyond reach
  EXPECT_EQ(app.col.X[30], 5);
  app.Redo();
  EXPECT_TRUE(app.view.redoEnabled);
  Add("999");
  EXPECT_FALSE(app.view.redoEnabled);
}

TEST_F(UndoTest, UndoingNewAllBringsBackTheDataAndTheParameters) {
  app.MenuCommand("MultiMCpm");
  Set(P::alfa, "0.01");
  Set(P::i, "2");
  EXPECT_EQ(app.data.activeColumn, 2);
  ui.answers = {Answer::Yes, Answer::No};
  app.NewAll();
  ASSERT_EQ(app.col.count, 0);
  app.Undo();
  EXPECT_EQ(app.V(P::alfa), 0.01);
  EXPECT_EQ(app.data.columnCount, 3);
  EXPECT_EQ(app.data.activeColumn, 2);
  EXPECT_EQ(app.col.X[1], 34.2);
  app.Undo();
  EXPECT_EQ(app.data.activeColumn, 1);
  EXPECT_EQ(app.col.X[1], 143);
  EXPECT_EQ(app.view.listLines.size(), 25u);
}

// A pasted block is one step, in the list and in the matrix; Import asks
// like Open and starts a new history.
TEST_F(UndoTest, PastedBlocksAreOneStepAndImportStartsANewHistory) {
  ASSERT_TRUE(app.PasteIntoValueList("1\n2\n3\n"));
  EXPECT_EQ(app.col.count, 28);
  ASSERT_TRUE(app.PasteIntoMatrix("7\t8\n9\t10\n", 4));
  EXPECT_EQ(app.data.columnCount, 5);
  app.Undo();
  EXPECT_EQ(app.data.columnCount, 3);
  EXPECT_EQ(app.col.count, 28);
  app.Undo();
  EXPECT_EQ(Column(), std::vector<double>({143, 200, 160, 181, 148, 178, 162, 215, 161, 141, 175, 187, 187,
                                           186, 172, 182, 177, 204, 178, 196, 160, 183, 179, 194, 181}));
  app.Redo();
  EXPECT_EQ(app.col.count, 28);

  const std::string table = Scratch("import.csv");
  { std::ofstream(table) << "5\n6\n"; }
  ui.openName = table;
  ui.answers = {Answer::Cancel};
  EXPECT_FALSE(app.Import());
  EXPECT_EQ(app.col.count, 28);
  ui.openName = table;
  ui.answers = {Answer::No};
  EXPECT_TRUE(app.Import());
  EXPECT_EQ(Column(), std::vector<double>({5, 6}));
  EXPECT_FALSE(app.view.undoEnabled);
  EXPECT_FALSE(app.DataChanged());
  ASSERT_EQ(ui.questions.size(), 2u);
  std::filesystem::remove(table);
}

TEST_F(UndoTest, DataCountAsChangedUntilSavedOrUndoneToTheSavedState) {
  EXPECT_FALSE(app.DataChanged());
  Add("5");
  EXPECT_TRUE(app.DataChanged());
  app.Undo();
  EXPECT_FALSE(app.DataChanged());
  app.Redo();
  ui.saveName = Scratch("changed.ktd");
  app.SaveAs();
  EXPECT_FALSE(app.DataChanged());
  app.Undo();  // back before the saved value
  EXPECT_TRUE(app.DataChanged());
  app.Redo();
  EXPECT_FALSE(app.DataChanged());
  // Parameters the file does not hold are no change of the data; limits are.
  app.MenuCommand("MultiMCpm");
  Set(P::alfa, "0.02");
  EXPECT_FALSE(app.DataChanged());
  Set(P::T, "171");
  EXPECT_TRUE(app.DataChanged());
  std::filesystem::remove(Scratch("changed.ktd"));
}

TEST_F(UndoTest, TheSaveQuestionKeepsTheDataUnlessSavedOrDiscarded) {
  EXPECT_TRUE(app.AskToSaveChanges());
  EXPECT_TRUE(ui.questions.empty());  // nothing changed, nothing asked
  Add("5");
  ui.answers = {Answer::Cancel};
  EXPECT_FALSE(app.AskToSaveChanges());
  ui.answers = {Answer::Yes};  // ... and then the file dialog is cancelled
  EXPECT_FALSE(app.AskToSaveChanges());
  EXPECT_EQ(ui.saveDialogs, 1);
  ui.answers = {Answer::Yes};
  ui.saveName = Scratch("asked.ktd");
  EXPECT_TRUE(app.AskToSaveChanges());
  EXPECT_FALSE(app.DataChanged());
  Add("6");
  ui.answers = {Answer::No};
  EXPECT_TRUE(app.AskToSaveChanges());
  EXPECT_EQ(app.col.count, 27);  // No goes on without saving, and deletes nothing itself
  ASSERT_EQ(ui.questions.size(), 4u);
  EXPECT_EQ(ui.questions[0], "Uložit změny ?\r\r");

  // Open asks first, and clears the history once the file is read.
  ui.answers = {Answer::No};
  ui.openName = Scratch("asked.ktd");
  app.Open();
  EXPECT_EQ(ui.questions.size(), 5u);
  EXPECT_EQ(app.col.count, 26);
  EXPECT_FALSE(app.view.undoEnabled);
  EXPECT_FALSE(app.DataChanged());
  std::filesystem::remove(Scratch("asked.ktd"));
}

}  // namespace
}  // namespace ketu
