// The study's operations on the application model, as the CLI and the
// study window drive them: a bad input or file shows one message in the
// session's language and leaves the whole study as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <unistd.h>

#include "core/app.h"
#include "support/app_session.h"

namespace ketu {
namespace {

namespace fs = std::filesystem;

// The fixture path is joined to the KETU_TEST_DATA prefix by string-literal concatenation, so the
// macro must expand to a string literal.
const std::string kFixture = KETU_TEST_DATA "/study/cmm.kts";

// What a bad input must leave unchanged: everything a study holds.
struct StudySnapshot {
  // The constructor takes a whole copy of the study, so later edits to the app's study cannot
  // reach the snapshot.
  explicit StudySnapshot(const study::Study& s) : study(s) {}
  // Two snapshots are equal when their keys match. A key holds each characteristic's name, column,
  // number of values and three limits, the count of skipped entries, and the subgroup size, method
  // and goal. Individual values are compared only by their count.
  bool operator==(const StudySnapshot& other) const {
    const auto key = [](const study::Study& s) {
      std::vector<std::tuple<std::optional<std::string>, int, std::size_t, std::optional<double>,
                             std::optional<double>, std::optional<double>>>
          rows;
      for (const auto& c : s.characteristics)
        rows.emplace_back(c.name, c.column, c.values.size(), c.limits.LSL, c.limits.T, c.limits.USL);
      return std::tuple(rows, s.skipped.size(), s.settings.subgroupSize, s.settings.method, s.settings.goal);
    };
    return key(study) == key(other.study);
  }
  study::Study study;
};

// Each test gets a fresh session with the fixture study already opened. If the open fails, the
// ASSERT in SetUp stops the test before its body runs.
class StudyCommands : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(session.app.OpenStudy(kFixture)); }
  test::AppSession session;
};

struct RefusalCase {
  const char* name;
  // The action must return false when the command refuses its input.
  std::function<bool(App&)> action;
  const char* message;  // in Czech, the session's start language
};

class StudyRefusal : public StudyCommands, public ::testing::WithParamInterface<RefusalCase> {};

// A refusal must meet three conditions: the action returns false, exactly one message is shown,
// made of the "error: " prefix and the case's Czech text, and the study's snapshot is unchanged.
TEST_P(StudyRefusal, ShowsItsMessageAndChangesNothing) {
  const RefusalCase& c = GetParam();
  // The snapshot is taken before the action, so the comparison on the last line checks that a
  // refused command altered nothing the snapshot key covers.
  const StudySnapshot before(session.app.study);
  EXPECT_FALSE(c.action(session.app));
  EXPECT_EQ(session.ui.messages, std::vector<std::string>{std::string("error: ") + c.message});
  EXPECT_TRUE(StudySnapshot(session.app.study) == before);
}

INSTANTIATE_TEST_SUITE_P(
    Study, StudyRefusal,
    ::testing::Values(
        RefusalCase{"GoalZero", [](App& a) { return a.SetStudyGoal("0"); }, "Cílový Ppk musí být kladné číslo."},
        RefusalCase{"GoalNegative", [](App& a) { return a.SetStudyGoal("-1,33"); },
                    "Cílový Ppk musí být kladné číslo."},
        RefusalCase{"GoalNotANumber", [](App& a) { return a.SetStudyGoal("vysoký"); },
                    "Cílový Ppk musí být kladné číslo."},
        RefusalCase{"SubgroupsZero", [](App& a) { return a.SetStudySubgroups("0", ""); },
                    "Velikost podskupiny musí být celé číslo od 1 do 1048576."},
        RefusalCase{"SubgroupsFraction", [](App& a) { return a.SetStudySubgroups("2,5", ""); },
                    "Velikost podskupiny musí být celé číslo od 1 do 1048576."},
        RefusalCase{"UnknownMethod", [](App& a) { return a.SetStudySubgroups("5", "range"); },
                    "Neznámá metoda odhadu σ uvnitř podskupin."},
        RefusalCase{"MovingRangeOfSubgroups", [](App& a) { return a.SetStudySubgroups("5", "mr"); },
                    "Metody klouzavého rozpětí mr a mrmedian platí jen pro podskupiny velikosti 1."},
        RefusalCase{"UnknownCharacteristic",
                    [](App& a) { return a.SetStudyLimits("009 Depth", "1", "-", "2"); },
                    "Studie nemá znak „009 Depth“."},
        RefusalCase{"UnknownColumn", [](App& a) { return a.SetStudyLimits("#5", "1", "-", "2"); },
                    "Studie nemá znak „#5“."},
        RefusalCase{"LimitsReversed",
                    [](App& a) { return a.SetStudyLimits("001 Ø12 H7 [mm]", "12.018", "-", "12"); },
                    "Dolní mez LSL musí být menší než horní mez USL."},
        RefusalCase{"NotAStudy", [](App& a) { return a.OpenStudy(KETU_TEST_DATA "/files/shaft_diameters.ktd"); },
                    "„" KETU_TEST_DATA "/files/shaft_diameters.ktd“ není soubor studie (.kts). Studie zůstává beze "
                    "změny."},
        RefusalCase{"MissingFile", [](App& a) { return a.OpenStudy("/nonexistent/a.kts"); },
                    "Soubor „/nonexistent/a.kts“ nelze přečíst. Studie zůstává beze změny."},
        RefusalCase{"UnwritableFolder", [](App& a) { return a.SaveStudy("/nonexistent/a.kts"); },
                    "Studii nelze uložit do „/nonexistent/a.kts“."}),
    test::CaseName());

TEST_F(StudyCommands, SettingsAsTyped) {
  App& app = session.app;
  // A comma is accepted as the decimal separator, so "1,67" is stored as 1.67.
  EXPECT_TRUE(app.SetStudyGoal("1,67"));
  EXPECT_EQ(app.study.settings.goal, 1.67);
  // An empty method picks a default for the size. Size 5 gives Pooled. After rbar is chosen at
  // size 4, size 3 keeps RBar, while size 1 switches to MovingRange.
  EXPECT_TRUE(app.SetStudySubgroups("5", ""));  // the size's default method
  EXPECT_EQ(app.study.settings.subgroupSize, 5);
  EXPECT_EQ(app.study.settings.method, WithinMethod::Pooled);
  EXPECT_TRUE(app.SetStudySubgroups("4", "rbar"));
  EXPECT_TRUE(app.SetStudySubgroups("3", ""));  // rbar still fits
  EXPECT_EQ(app.study.settings.method, WithinMethod::RBar);
  EXPECT_TRUE(app.SetStudySubgroups("1", ""));
  EXPECT_EQ(app.study.settings.method, WithinMethod::MovingRange);
  // By name, and by source column for the characteristic without one.
  EXPECT_TRUE(app.SetStudyLimits("002 Flatness [mm]", "-", "-", "0,04"));
  EXPECT_EQ(app.study.characteristics[1].limits.USL, 0.04);
  // "-" leaves a limit unset. Here LSL 4.8 and T 5 are set, and USL stays empty, as the check on
  // USL below confirms.
  EXPECT_TRUE(app.SetStudyLimits("#6", "4.8", "5", "-"));
  EXPECT_EQ(app.study.characteristics[3].limits.LSL, 4.8);
  EXPECT_EQ(app.study.characteristics[3].limits.T, 5.0);
  EXPECT_FALSE(app.study.characteristics[3].limits.USL);
  EXPECT_TRUE(session.ui.messages.empty());
}

TEST_F(StudyCommands, TwoCharacteristicsOfOneNameAreReachedByColumn) {
  App& app = session.app;
  // Renaming characteristic 2 to characteristic 0's name makes a lookup by that name ambiguous.
  // The command refuses it and asks for a column, and "#4" then reaches index 2.
  app.study.characteristics[2].name = app.study.characteristics[0].name;
  EXPECT_FALSE(app.SetStudyLimits("001 Ø12 H7 [mm]", "1", "-", "2"));
  EXPECT_EQ(session.ui.messages,
            std::vector<std::string>{"error: Znak „001 Ø12 H7 [mm]“ je ve studii vícekrát; zadejte jeho sloupec jako #N."});
  EXPECT_TRUE(app.SetStudyLimits("#4", "79.9", "-", "80.1"));
  EXPECT_EQ(app.study.characteristics[2].limits.USL, 80.1);
}

TEST_F(StudyCommands, SavedStudyOpensTheSameAndRowsFollowTheSettings) {
  App& app = session.app;
  ASSERT_TRUE(app.SetStudyGoal("2"));
  ASSERT_TRUE(app.SetStudySubgroups("5", "sbar"));
  // The process id in the file name keeps concurrently running test processes from writing to the
  // same temporary file.
  const fs::path path = fs::temp_directory_path() / ("ketu_study_commands_" + std::to_string(::getpid()) + ".kts");
  ASSERT_TRUE(app.SaveStudy(path.string()));
  const StudySnapshot saved(app.study);
  test::AppSession other;
  ASSERT_TRUE(other.app.OpenStudy(path.string()));
  // The file is removed before the comparison, so a failing EXPECT does not leave it behind. A
  // failing ASSERT on open returns earlier and skips this removal.
  fs::remove(path);
  EXPECT_TRUE(StudySnapshot(other.app.study) == saved);

  // The rows are computed from the reopened study's own settings. There is one row per
  // characteristic, four here.
  const std::optional<std::vector<study::StudyRow>> rows = other.app.StudyRows();
  ASSERT_TRUE(rows);
  ASSERT_EQ(rows->size(), 4u);
  const study::Characteristic& bore = other.app.study.characteristics[0];
  // The brace list gives subgroup size 5, method SBar and goal 2, the settings saved above. The
  // first row must match a direct computation with them.
  const study::StudyRow direct = study::ComputeStudyRow(bore.values, bore.limits, {5, WithinMethod::SBar, 2});
  EXPECT_EQ((*rows)[0].Cpk, direct.Cpk);
  EXPECT_EQ((*rows)[0].verdict, direct.verdict);
  // The third characteristic has no limits in the fixture, so its verdict is NoLimits.
  EXPECT_EQ((*rows)[2].verdict, study::Verdict::NoLimits);
}

}  // namespace
}  // namespace ketu
