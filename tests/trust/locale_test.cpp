// A Czech desktop writes decimal commas; the program's numbers must not
// notice. The same session runs under the C locale and under cs_CZ.UTF-8 in
// one process (the C and C++ global locales both switched), and everything
// it prints and saves must be the same bytes.
#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <sstream>

#include "checks.h"
#include "cli/session.h"
#include "trust/trust_support.h"

namespace ketu::trust {
namespace {

struct Outcome {
  int status = 0;
  std::string out, err, file;
};

Outcome RunSession(const std::string& folder, bool json) {
  CliOptions options;
  options.json = json;
  options.seed = 5;
  const std::string saved = folder + "/session.ktd";
  std::vector<Step>& steps = options.steps;
  steps.push_back({"set", "USL", "250,5"});
  steps.push_back({"set", "T", " 1 70"});
  steps.push_back({"value", "1,25e1"});
  steps.push_back({"decimals", "9", "6"});
  for (std::string_view item : fuzz::MenuItems()) {
    steps.push_back({"menu", std::string(item)});
    steps.push_back({"show"});
  }
  steps.push_back({"lang"});
  steps.push_back({"decimals", "E", "E"});
  steps.push_back({"menu", "TolNeSym"});
  steps.push_back({"set", "LSL", "-1e37"});
  steps.push_back({"show"});
  steps.push_back({"save-as", saved});
  steps.push_back({"open", saved});
  steps.push_back({"menu", "CiselneCharakteristiky"});
  steps.push_back({"show"});
  std::ostringstream out, err;
  Outcome run;
  run.status = RunCli(options, Renderers{}, out, err);
  run.out = out.str();
  run.err = err.str();
  run.file = ReadBytes(saved);
  return run;
}

class TrustLocale : public ::testing::TestWithParam<bool> {};

TEST_P(TrustLocale, CzechLocaleChangesNoByte) {
  const bool json = GetParam();
  ScratchFolder c, czech;
  const Outcome plain = RunSession(c.Path().string(), json);
  ASSERT_FALSE(plain.file.empty());
  EXPECT_EQ(plain.err, "");

  if (std::setlocale(LC_ALL, "cs_CZ.UTF-8") == nullptr) GTEST_SKIP() << "cs_CZ.UTF-8 is not installed (scripts/setup.sh makes it)";
  const std::locale previous = std::locale::global(std::locale("cs_CZ.UTF-8"));
  const Outcome localised = RunSession(czech.Path().string(), json);
  std::locale::global(previous);
  std::setlocale(LC_ALL, "C");

  EXPECT_EQ(localised.status, plain.status);
  EXPECT_EQ(localised.out, plain.out);
  EXPECT_EQ(localised.err, plain.err);
  EXPECT_EQ(localised.file, plain.file);
}

INSTANTIATE_TEST_SUITE_P(Output, TrustLocale, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "json" : "text"; });

}  // namespace
}  // namespace ketu::trust
