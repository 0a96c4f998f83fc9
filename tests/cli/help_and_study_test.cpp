// ketu-cli --help and the grouping of the study's steps.
#include <gtest/gtest.h>

#include <sstream>

#include "cli/session.h"

namespace ketu {
namespace {

std::string Help() {
  CliOptions options;
  EXPECT_FALSE(ParseCommandLine({"--help"}, options));
  EXPECT_TRUE(options.help);
  std::ostringstream out, err;
  EXPECT_EQ(RunCli(options, Renderers{}, out, err), EXIT_OK);
  EXPECT_EQ(err.str(), "");
  return out.str();
}

// Each step a line of its own, starting "  NAME" and followed by its
// arguments or the explanation.
bool HelpHasStep(const std::string& help, const std::string& step) {
  return help.find("\n  " + step + " ") != std::string::npos;
}

TEST(CliHelp, ListsEveryStepOfThisBuildAndOfTheContract) {
  const std::string help = Help();
  for (const std::string& step : StepNames()) EXPECT_TRUE(HelpHasStep(help, step)) << step;
  // The steps the command-line contract lists for studies, gauges and
  // attributes, built here or not yet.
  for (const char* step : {"study-import", "study-open", "study-save", "study-subgroups", "study-goal",
                           "study-limits", "study", "study-report", "study-export", "type1", "gauge-import",
                           "gauge-limits", "gauge-settings", "gauge-rr", "gauge-report", "binomial", "poisson"})
    EXPECT_TRUE(HelpHasStep(help, step)) << step;
  for (const char* status : {"\n  0  ", "\n  1  ", "\n  2  ", "\n  3  "}) EXPECT_NE(help.find(status), std::string::npos);
}

// A word after `study-subgroups M` that is no step is its method, so that
// a misspelt method is refused as a message (status 3), not as a step.
TEST(CliCommandLine, StudyStepsAndTheirArguments) {
  CliOptions options;
  ASSERT_FALSE(ParseCommandLine({"study-subgroups", "5", "rbar", "study-subgroups", "1", "study",
                                 "study-subgroups", "4", "range", "study-limits", "#3", "1", "-", "2",
                                 "study-goal", "1.67"},
                                options));
  ASSERT_EQ(options.steps.size(), 6u);
  EXPECT_EQ(options.steps[0], (Step{"study-subgroups", "5", "rbar"}));
  EXPECT_EQ(options.steps[1], (Step{"study-subgroups", "1"}));
  EXPECT_EQ(options.steps[2], (Step{"study"}));
  EXPECT_EQ(options.steps[3], (Step{"study-subgroups", "4", "range"}));
  EXPECT_EQ(options.steps[4], (Step{"study-limits", "#3", "1", "-", "2"}));
  CliOptions other;
  EXPECT_TRUE(ParseCommandLine({"study-limits", "#3", "1", "2"}, other).has_value());

  std::ostringstream out, err;
  CliOptions run;
  ASSERT_FALSE(ParseCommandLine({"--json", "study-subgroups", "4", "range", "study-goal", "0", "study"}, run));
  EXPECT_EQ(RunCli(run, Renderers{}, out, err), EXIT_ERROR_SHOWN);
  EXPECT_EQ(err.str(),
            "error: Neznámá metoda odhadu σ uvnitř podskupin.\nerror: Cílový Ppk musí být kladné číslo.\n");
  // Before any study: the settings and empty lists.
  EXPECT_EQ(out.str(),
            "{\"goal\": 1.33, \"subgroups\": {\"size\": 1, \"method\": \"mr\"}, \"characteristics\": [], "
            "\"skipped\": []}\n");
}

}  // namespace
}  // namespace ketu
