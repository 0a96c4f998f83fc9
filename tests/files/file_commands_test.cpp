// The File menu sequences: new data, open, save and save as.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/app.h"
#include "support/recording_ui.h"

namespace ketu {
namespace {

namespace fs = std::filesystem;
using testing::RecordingUi;

// Each test gets its own folder under the temporary directory, named from the run's random seed
// and the test's name, so different tests and seeds never share files.
struct FileCommandsTest : ::testing::Test {
  FileCommandsTest() {
    folder = fs::temp_directory_path() / ("ketu-files-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                          "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Removing the folder first clears files left by an earlier run with the same seed and test
    // name, such as a b.ktd that would satisfy the existence checks by itself.
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  ~FileCommandsTest() override { fs::remove_all(folder); }

  std::string Path(const std::string& name) const { return (folder / name).string(); }
  void Write(const std::string& name, const std::string& text) const {
    // Binary mode writes the \r and \r\n line ends exactly as given, with no newline translation
    // by the stream.
    std::ofstream(Path(name), std::ios::binary) << text;
  }
  // The name is placed on the recording UI before the command runs, so the App's open dialog
  // answers with this path.
  void Open(const std::string& name) {
    ui.openName = Path(name);
    app.Open();
  }
  void SaveAs(const std::string& name) {
    ui.saveName = Path(name);
    app.SaveAs();
  }

  fs::path folder;
  RecordingUi ui;
  // Members are built in declaration order, so ui exists before App is constructed with it.
  App app{ui, 1};
};

TEST_F(FileCommandsTest, OpenLoadsColumnOneWithItsLimits) {
  // Two columns of unequal length with \r\n line ends: the test expects column 1 to hold 2 values
  // and column 2 to hold 3.
  Write("two.ktd",
        "    2    3\r\n         2         3\r\n 1.5 10\r\n 2.5 20\r\n 0 30\r\n\r\n 1 5\r\n 2 15\r\n 3 35\r\n");
  Open("two.ktd");
  EXPECT_TRUE(ui.errors.empty());
  EXPECT_EQ(app.data.columnCount, 2);
  EXPECT_EQ(app.data.activeColumn, 1);
  EXPECT_EQ(app.col.count, 2);
  EXPECT_EQ(app.col.n, 2);  // column 1's count, not the file's data count
  EXPECT_EQ(app.data.count[2], 3);
  EXPECT_EQ(app.V(P::USL), 3);
  EXPECT_EQ(app.view.listLines.size(), 2u);
  EXPECT_EQ(app.view.listSelection, 2);
  EXPECT_EQ(app.view.label8, "2");
  EXPECT_EQ(app.currentFileName, Path("two.ktd"));
}

TEST_F(FileCommandsTest, OpenResetsTheParameters) {
  // Lines ended by a bare \r still give three values.
  Write("one.txt", "1\r2\r3\r");
  app.V(P::p) = 0.95;
  Open("one.txt");
  // Opening resets p from the 0.95 set above to 0 and sets alfa to 0.05.
  EXPECT_EQ(app.V(P::p), 0);
  EXPECT_EQ(app.V(P::alfa), 0.05);
  EXPECT_EQ(app.col.count, 3);
}

TEST_F(FileCommandsTest, StructuralFaultsEndTheOpenWithTheirMessage) {
  // A single line of six numbers is refused with the message below; the column check only asks
  // that at least one column remains.
  Write("six.txt", "1 2 3 4 5 6\r");
  Open("six.txt");
  ASSERT_EQ(ui.errors.size(), 1u);
  EXPECT_EQ(ui.errors[0], "Špatná hodnota \"k\"");
  EXPECT_GE(app.data.columnCount, 1);

  app.SwitchLanguage();  // file messages stay Czech
  Write("short.txt", "1 2\r3\r");
  Open("short.txt");
  EXPECT_EQ(ui.errors.back(), "Špatná matice");
}

TEST_F(FileCommandsTest, SaveAsThenOpenGivesTheSameDoubles) {
  app.SetEditMode(EditMode::Add);
  // Ten significant decimals check that the save keeps full precision: the values read back are
  // compared exactly with EXPECT_EQ.
  app.SetValueEditorText("0.1234567891");
  app.StoreEditedValue();
  SaveAs("data.ktd");
  ASSERT_TRUE(ui.errors.empty());
  // A copy is taken because Open replaces col.X.
  const ColumnValues before = app.col.X;
  const int count = app.col.count;
  Open("data.ktd");
  ASSERT_EQ(app.col.count, count);
  for (int i = 1; i <= count; ++i) EXPECT_EQ(app.col.X[i], before[i]) << i;
  EXPECT_EQ(app.data.LSL[1], 110);  // the user's limit, not the mirrored one shown
}

TEST_F(FileCommandsTest, SaveAsksForANameAfterOpenAndNotAfterSaveAs) {
  Write("a.txt", "1\r");
  Open("a.txt");
  app.Save();
  EXPECT_EQ(ui.saveDialogs, 1);  // asked, and cancelled: nothing written
  SaveAs("b.ktd");
  // The count reaches 2 through SaveAs's own dialog only, so this Save writes without asking.
  app.Save();
  EXPECT_EQ(ui.saveDialogs, 2);
  EXPECT_TRUE(fs::exists(Path("b.ktd")));
}

TEST_F(FileCommandsTest, TxtNamesAreRefusedButKeptForAPlainSave) {
  SaveAs("table.txt");
  ASSERT_EQ(ui.errors.size(), 1u);
  EXPECT_EQ(ui.errors[0], "Nelze užít \".txt\"");
  EXPECT_FALSE(fs::exists(Path("table.txt")));
  EXPECT_EQ(app.currentFileName, Path("table.txt"));
  app.askNameOnSave = false;  // as after an earlier Save as
  app.Save();
  EXPECT_TRUE(fs::exists(Path("table.txt")));
  app.SwitchLanguage();
  // Upper-case ".TXT" is refused too, now with the English message.
  SaveAs("other.TXT");
  EXPECT_EQ(ui.errors.back(), "\".txt\" cannot be used");
}

TEST_F(FileCommandsTest, FailedSaveKeepsAskingAndReportsTheFault) {
  // The folder does not exist, so the write fails; askNameOnSave stays true and the next Save asks
  // again.
  SaveAs("no-such-folder/x.ktd");
  ASSERT_EQ(ui.errors.size(), 1u);
  EXPECT_FALSE(ui.errors[0].empty());
  EXPECT_TRUE(app.askNameOnSave);
}

TEST_F(FileCommandsTest, NewDataAsksBeforeDeletingAndOffersToSaveChanges) {
  ui.answers = {Answer::No};
  app.NewXi();
  EXPECT_EQ(app.col.count, 25);  // anything but Yes changes nothing
  // The data are as they started: nothing to save, no second question.
  ui.answers = {Answer::Yes};
  app.V(P::p) = 0.95;
  app.NewXi();
  // The first question comes from the No round; no save question follows here because the data had
  // not changed.
  ASSERT_EQ(ui.questions.size(), 2u);
  EXPECT_EQ(ui.questions[1], "Vymazat všechna data X[i] ?\r\r");
  EXPECT_EQ(app.col.count, 0);
  EXPECT_EQ(app.data.columnCount, 1);
  EXPECT_EQ(app.view.edit3, "0.0");
  EXPECT_EQ(app.V(P::p), 0.95);  // New X[i] keeps the parameters

  // Emptied, the data differ from the start: Cancel on the save question keeps them.
  ui.answers = {Answer::Yes, Answer::Cancel};
  app.SetValueEditorText("7");
  app.StoreEditedValue();
  app.NewAll();
  ASSERT_EQ(ui.questions.size(), 4u);
  EXPECT_EQ(ui.questions[2], "Vymazat všechna data ?\r\r");
  EXPECT_EQ(ui.questions[3], "Uložit změny ?\r\r");
  EXPECT_EQ(app.col.count, 1);
  EXPECT_EQ(app.V(P::p), 0.95);

  // Yes then No deletes without saving, and unlike New X[i] it resets p to 0 and kDegree to 1.
  ui.answers = {Answer::Yes, Answer::No};
  app.NewAll();
  EXPECT_EQ(app.col.count, 0);
  EXPECT_EQ(app.V(P::p), 0);
  EXPECT_EQ(app.V(P::kDegree), 1);
}

}  // namespace
}  // namespace ketu
