// Attribute capability on the application model, as the window and
// ketu-cli run it: the matrix's first two columns (pasted as a spreadsheet
// brings them), or column 1 with a constant size; a refusal is one message
// naming the row, in the session's language, and changes nothing.
#include <gtest/gtest.h>

#include <string>

#include "core/app.h"
#include "report/attribute_commands.h"
#include "support/app_session.h"

namespace ketu {
namespace {

struct Session : test::AppSession {
  // Columns 1 and 2 from a block "d1\tn1\nd2\tn2\n...".
  void Columns(const std::string& block) { ASSERT_TRUE(app.PasteIntoMatrix(block, 1)); }
};

TEST(AttributeCommands, ReadTheMatrixColumns) {
  Session s;
  s.Columns("3\t50\n1\t40\n0\t60\n");
  const auto binomial = BinomialCapabilityOfColumns(s.app, std::nullopt);
  ASSERT_TRUE(binomial);
  EXPECT_EQ(binomial->samples, 3);
  EXPECT_EQ(binomial->defectives, 4);
  EXPECT_EQ(binomial->inspected, 150);
  EXPECT_EQ(binomial->level, s.app.report.confidence);
  // A constant size: column 2 is not read.
  const auto poisson = PoissonCapabilityOfColumns(s.app, 2.5);
  ASSERT_TRUE(poisson);
  EXPECT_EQ(poisson->defects, 4);
  EXPECT_EQ(poisson->units, 7.5);
  EXPECT_TRUE(s.ui.messages.empty());
}

struct RefusalCase {
  const char* name;
  std::string block;
  bool binomial;
  std::optional<double> constantSize;
  std::string czech, english;
};

const RefusalCase kRefusals[] = {
    {"defectives_over_size", "1\t10\n12\t10\n", true, std::nullopt,
     "error: Řádek 2: více neshodných jednotek, než je velikost výběru. Nic nebylo spočteno.",
     "error: Row 2: more defectives than the sample size. Nothing was computed."},
    {"fractional_count", "1\t10\n2\t10\n0.5\t10\n", false, std::nullopt,
     "error: Řádek 3: počet musí být celé číslo. Nic nebylo spočteno.",
     "error: Row 3: a count must be a whole number. Nothing was computed."},
    {"constant_size_zero", "1\t10\n", false, 0.0,
     "error: Stálá velikost výběru N musí být větší než 0. Nic nebylo spočteno.",
     "error: The constant sample size N must be greater than 0. Nothing was computed."},
};

class AttributeCommandRefusals : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(AttributeCommandRefusals, NameTheRowInTheSessionsLanguage) {
  const RefusalCase& c = GetParam();
  Session s;
  s.Columns(c.block);
  const DataMatrix before = s.app.data;
  const auto run = [&] {
    return c.binomial ? BinomialCapabilityOfColumns(s.app, c.constantSize).has_value()
                      : PoissonCapabilityOfColumns(s.app, c.constantSize).has_value();
  };
  EXPECT_FALSE(run());
  s.app.SwitchLanguage();
  EXPECT_FALSE(run());
  EXPECT_EQ(s.ui.messages, (std::vector<std::string>{c.czech, c.english}));
  EXPECT_EQ(s.app.data, before);
}

INSTANTIATE_TEST_SUITE_P(Data, AttributeCommandRefusals, ::testing::ValuesIn(kRefusals), test::CaseName{});

}  // namespace
}  // namespace ketu
