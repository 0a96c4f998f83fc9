// The gauge studies on the application model: settings as typed, the long
// table's import, the message and unchanged state on bad input, and undo
// steps that bring the studies' inputs back. The studies' numbers are
// checked against independent computations in tests/msa and by
// tools/msa_reference/compare_cli.py; here only what the model adds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/app.h"
#include "support/recording_ui.h"

namespace ketu {
namespace {

using testing::RecordingUi;

const std::string kData = std::string(KETU_TEST_DATA) + "/gauge/";

struct MeasurementCommandsTest : ::testing::Test {
  RecordingUi ui;
  App app{ui, 1};  // the built-in data: column 1 has 25 values, LSL 110, USL 240

  bool ImportMontgomery() { return app.ImportGaugeTable(kData + "montgomery.csv", "Part", "Operator", "Value"); }
};

TEST_F(MeasurementCommandsTest, Type1RunsOnTheActiveColumnWithItsLimits) {
  EXPECT_FALSE(app.Type1());  // no reference yet
  ASSERT_TRUE(app.SetType1Settings("177", "", ""));
  const std::optional<msa::Type1Study> s = app.Type1();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->n, 25);
  EXPECT_EQ(s->settings, msa::Type1Settings{});  // K 20, L 6
  EXPECT_EQ(s->tolerance, 130.0);
  // Typed as the parameter editor takes numbers: a decimal comma, blanks.
  ASSERT_TRUE(app.SetType1Settings(" 177,5", "15", "5,15"));
  EXPECT_EQ(app.Type1()->reference, 177.5);
  EXPECT_EQ(app.Type1()->settings, (msa::Type1Settings{15, 5.15}));
  // The report's limits are the study's: one-sided, no tolerance.
  ASSERT_TRUE(app.SetReportLimits("-", "", "240"));
  EXPECT_FALSE(app.Type1()->tolerance);
  EXPECT_TRUE(ui.errors.empty());
}

struct BadSetting {
  const char* name;
  std::string a, b, c;
};

TEST_F(MeasurementCommandsTest, BadSettingsShowAMessageAndChangeNothing) {
  ASSERT_TRUE(ImportMontgomery());
  ASSERT_TRUE(app.SetType1Settings("5", "20", "6"));
  ASSERT_TRUE(app.SetGaugeLimits("10", "40"));
  const MeasurementState before = app.measurement;
  const BadSetting type1[] = {{"reference", "x", "", ""}, {"empty reference", "", "", ""},
                              {"huge reference", "1e36", "", ""}, {"K zero", "5", "0", ""},
                              {"K above 100", "5", "100.5", ""}, {"L zero", "5", "20", "0"},
                              {"L text", "5", "20", "six"}};
  for (const BadSetting& b : type1) EXPECT_FALSE(app.SetType1Settings(b.a, b.b, b.c)) << b.name;
  const BadSetting limits[] = {{"reversed", "40", "10", ""}, {"equal", "10", "10", ""},
                               {"text", "ten", "40", ""}, {"huge", "-1e37", "40", ""}};
  for (const BadSetting& b : limits) EXPECT_FALSE(app.SetGaugeLimits(b.a, b.b)) << b.name;
  const BadSetting settings[] = {{"k zero", "0", "0.05", ""}, {"k absent", "-", "0.05", ""},
                                 {"alpha above 1", "6", "1.01", ""}, {"alpha negative", "6", "-0.01", ""},
                                 {"alpha absent", "6", "", ""}};
  for (const BadSetting& b : settings) EXPECT_FALSE(app.SetGaugeSettings(b.a, b.b)) << b.name;
  EXPECT_EQ(ui.errors.size(), std::size(type1) + std::size(limits) + std::size(settings));
  EXPECT_EQ(app.measurement, before);
}

TEST_F(MeasurementCommandsTest, RefusedTablesNameTheirFaultAndKeepTheStudy) {
  ASSERT_TRUE(ImportMontgomery());
  const MeasurementState before = app.measurement;
  EXPECT_FALSE(app.ImportGaugeTable(kData + "missing_replicate.csv", "Part", "Operator", "Value"));
  EXPECT_FALSE(app.ImportGaugeTable(kData + "bad_value.csv", "Part", "Operator", "Value"));
  EXPECT_FALSE(app.ImportGaugeTable(kData + "montgomery.csv", "Part", "Part", "Value"));
  EXPECT_FALSE(app.ImportGaugeTable(kData + "no_such_file.csv", "1", "2", "3"));
  ASSERT_EQ(ui.errors.size(), 4u);
  EXPECT_NE(ui.errors[0].find("„1“"), std::string::npos) << ui.errors[0];  // operator 1 ...
  EXPECT_NE(ui.errors[0].find("„5“"), std::string::npos) << ui.errors[0];  // ... of part 5
  EXPECT_NE(ui.errors[1].find("Řádek 9, sloupec 3: „2O“"), std::string::npos) << ui.errors[1];
  EXPECT_EQ(app.measurement, before);
}

TEST_F(MeasurementCommandsTest, GaugeRRNeedsATableAndTellsWhy) {
  EXPECT_FALSE(app.GaugeRR());
  EXPECT_FALSE(app.RunGaugeRR());
  EXPECT_EQ(ui.errors.size(), 1u);
  ASSERT_TRUE(ImportMontgomery());
  const std::optional<msa::GaugeRRStudy> s = app.RunGaugeRR();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->parts, 20);
  EXPECT_EQ(s->operators, 3);
  EXPECT_EQ(s->replicates, 2);
  EXPECT_TRUE(s->interactionRemoved);  // Montgomery: p = 0.86
  EXPECT_EQ(ui.errors.size(), 1u);
}

// Each accepted change is one undo step; setting what is already there is
// none; Undo returns the inputs before the step and Redo the ones after.
TEST_F(MeasurementCommandsTest, EachChangeIsAnUndoStep) {
  ASSERT_TRUE(ImportMontgomery());
  const MeasurementState imported = app.measurement;
  ASSERT_TRUE(app.SetGaugeSettings("5.15", "1"));
  ASSERT_TRUE(app.SetGaugeLimits("10", "-"));
  ASSERT_TRUE(app.SetType1Settings("177", "", ""));
  const MeasurementState last = app.measurement;
  ASSERT_TRUE(app.SetType1Settings("177", "20", "6"));  // the same: no step
  app.Undo();
  EXPECT_FALSE(app.measurement.type1Reference);
  app.Undo();
  EXPECT_EQ(app.measurement.gaugeLimits, msa::GaugeLimits{});
  app.Undo();
  EXPECT_EQ(app.measurement, imported);
  app.Undo();
  EXPECT_TRUE(app.measurement.gaugeTable.Empty());
  EXPECT_FALSE(app.GaugeRR());
  for (int k = 0; k < 4; ++k) app.Redo();
  EXPECT_EQ(app.measurement, last);
}

}  // namespace
}  // namespace ketu
