// The header's free fields keep one line of text whatever is typed or pasted.
#include <gtest/gtest.h>

#include <string>

#include "core/report_header.h"

namespace ketu {
namespace {

TEST(ReportHeaderField, OneLineOfText) {
  struct Case {
    const char* name;
    std::string typed, kept;
  };
  const Case cases[] = {
      {"as typed", "Hřídel ŘČ-4711", "Hřídel ŘČ-4711"},
      {"line breaks and tabs", "Hřídel\r\nŘČ\t4711", "Hřídel  ŘČ 4711"},
      {"blanks at the ends", "  Ø 25 h6 \n", "Ø 25 h6"},
      {"only blanks", " \t\n", ""},
      {"a nul byte", std::string("a\0b", 3), "a b"},
  };
  for (const Case& c : cases) EXPECT_EQ(HeaderFieldText(c.typed), c.kept) << c.name;
}

TEST(ReportHeaderField, CutAtWholeCharacters) {
  // 100 two-byte letters: cut to 80 letters, never inside one.
  std::string typed;
  for (int i = 0; i < 100; ++i) typed += "ř";
  const std::string kept = HeaderFieldText(typed);
  EXPECT_EQ(kept.size(), 2 * HEADER_FIELD_MAX_CHARS);
  EXPECT_EQ(kept.substr(kept.size() - 2), "ř");
}

TEST(ReportHeaderField, NamesRoundTrip) {
  for (HeaderField field : kHeaderFields) EXPECT_EQ(HeaderFieldFromName(HeaderFieldName(field)), field);
  EXPECT_EQ(HeaderFieldFromName("Part"), std::nullopt);
}

}  // namespace
}  // namespace ketu
