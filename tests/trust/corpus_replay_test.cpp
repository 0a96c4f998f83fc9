// Every input of the fuzz targets' committed corpus, run through the same
// checks as the fuzzers, in every build: a fault the fuzzers once found
// stays found.
#include <gtest/gtest.h>

#include <filesystem>

#include "checks.h"
#include "test_support.h"
#include "trust/trust_support.h"

namespace ketu::fuzz {
void PrintTo(const Target& target, std::ostream* os) { *os << target.name; }
}  // namespace ketu::fuzz

namespace ketu::trust {
namespace {

namespace fs = std::filesystem;

class TrustCorpus : public ::testing::TestWithParam<fuzz::Target> {};

TEST_P(TrustCorpus, EveryCommittedInputPasses) {
  const fs::path folder = fs::path(KETU_FUZZ_CORPUS) / GetParam().name;
  ASSERT_TRUE(fs::is_directory(folder)) << folder << " is missing";
  std::vector<fs::path> inputs;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.is_regular_file()) inputs.push_back(entry.path());
  ASSERT_FALSE(inputs.empty()) << folder << " holds no inputs";
  std::sort(inputs.begin(), inputs.end());
  for (const fs::path& input : inputs) {
    const std::string bytes = ReadBytes(input.string());
    KETU_EXPECT_SOUND(GetParam().check(bytes), input.filename().string());
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, TrustCorpus, ::testing::ValuesIn(fuzz::Targets().begin(), fuzz::Targets().end()),
                         test::CaseName());

// The non-finite text detector itself: it must see what FormatNumber and
// to_chars would print for NaN and infinity, and leave words and INF alone.
TEST(TrustNonFiniteText, SeesEveryNonFiniteSpelling) {
  for (const char* bad : {"nan", "-nan", "  NAN", "inf", "-inf", "Inf", "infinity", "x = nan", "1.5 inf", "(nan)"})
    EXPECT_TRUE(fuzz::HasNonFiniteText(bad)) << bad;
  for (const char* good : {"  INF", " -INF", "Target value infinite", "Cíl. hodnota nekonečná", "banana", "1.5E -05",
                           "information", "nanometre", ""})
    EXPECT_FALSE(fuzz::HasNonFiniteText(good)) << good;
}

}  // namespace
}  // namespace ketu::trust
