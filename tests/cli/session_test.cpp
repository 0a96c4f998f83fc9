// ketu-cli's command line, script lines, exit statuses and output forms.
#include <gtest/gtest.h>

#include <sstream>

#include "cli/script.h"
#include "cli/session.h"

namespace ketu {
namespace {

// status is what RunCli returned, or EXIT_MALFORMED when the command line itself was refused; out
// and err hold the two captured streams, and on a refused command line err carries the parser's
// reason.
struct CliRun {
  int status;
  std::string out, err;
};

// Every run is given "--seed 1" first, so runs repeat exactly. ParseCommandLine returns a message
// only on failure, and then RunCli is never reached. The default Renderers are used, so steps that
// would write a picture or a page cannot succeed here.
CliRun RunWords(std::vector<std::string> args) {
  CliOptions options;
  args.insert(args.begin(), {"--seed", "1"});
  if (std::optional<std::string> why = ParseCommandLine(args, options)) return {EXIT_MALFORMED, "", *why};
  std::ostringstream out, err;
  const int status = RunCli(options, Renderers{}, out, err);
  return {status, out.str(), err.str()};
}

// Blanks split words and quotes keep blanks and commas inside one word. An empty pair of quotes
// still gives an empty word, while a blank line or a line whose first word starts with # gives no
// words at all. A quote left open gives no value rather than a partial line.
TEST(CliScript, SplitsWordsQuotesAndComments) {
  EXPECT_EQ(*SplitScriptLine("set USL 250"), (std::vector<std::string>{"set", "USL", "250"}));
  EXPECT_EQ(*SplitScriptLine("  set  T \" 1 234,5\" "), (std::vector<std::string>{"set", "T", " 1 234,5"}));
  EXPECT_EQ(*SplitScriptLine("value \"\""), (std::vector<std::string>{"value", ""}));
  EXPECT_TRUE(SplitScriptLine("   # a comment")->empty());
  EXPECT_TRUE(SplitScriptLine("")->empty());
  EXPECT_FALSE(SplitScriptLine("set T \"12").has_value());
}

// The six words form four steps, menu TolSym, set USL 250, lang and show, because set takes
// exactly two arguments. Dropping the value, giving a seed that is not a number, or using an
// unknown word makes the parser return a message.
TEST(CliCommandLine, GroupsStepsByTheirArguments) {
  CliOptions options;
  ASSERT_FALSE(ParseCommandLine({"--json", "menu", "TolSym", "set", "USL", "250", "lang", "show"}, options));
  EXPECT_TRUE(options.json);
  ASSERT_EQ(options.steps.size(), 4u);
  EXPECT_EQ(options.steps[1], (Step{"set", "USL", "250"}));
  EXPECT_TRUE(ParseCommandLine({"set", "USL"}, options).has_value());
  CliOptions other;
  EXPECT_TRUE(ParseCommandLine({"--seed", "x"}, other).has_value());
  EXPECT_TRUE(ParseCommandLine({"frobnicate"}, other).has_value());
}

// `subgroups M` takes a method name after it, `report` any word that is not
// a step: the path of the report page.
TEST(CliCommandLine, OptionalLastWords) {
  // Here report is followed by show, which is a step, so that report gets no argument; the later
  // report takes page.pdf. That gives five steps in all.
  CliOptions options;
  ASSERT_FALSE(ParseCommandLine({"subgroups", "5", "rbar", "subgroups", "3", "report", "show", "report", "page.pdf"},
                                options));
  ASSERT_EQ(options.steps.size(), 5u);
  EXPECT_EQ(options.steps[0], (Step{"subgroups", "5", "rbar"}));
  EXPECT_EQ(options.steps[1], (Step{"subgroups", "3"}));
  EXPECT_EQ(options.steps[2], (Step{"report"}));
  EXPECT_EQ(options.steps[4], (Step{"report", "page.pdf"}));
  CliOptions other;
  EXPECT_TRUE(ParseCommandLine({"subgroups", "5", "xbar"}, other).has_value());  // not a method, not a step
  // limits with two numbers is refused while the command line is parsed, before anything runs.
  EXPECT_TRUE(ParseCommandLine({"limits", "9.7", "10"}, other).has_value());
  // Without a page writer plugged in the path cannot be written; the step says so.
  EXPECT_EQ(RunWords({"report", "page.pdf"}).status, EXIT_MALFORMED);
}

// There are three outcomes: EXIT_OK, EXIT_MALFORMED for a request the session cannot carry out,
// and EXIT_ERROR_SHOWN for a value that is refused with a message on the error stream.
TEST(CliSession, ExitStatuses) {
  EXPECT_EQ(RunWords({"show"}).status, EXIT_OK);
  EXPECT_EQ(RunWords({"menu", "NoSuchItem"}).status, EXIT_MALFORMED);
  EXPECT_EQ(RunWords({"set", "n", "5"}).status, EXIT_MALFORMED);  // not an input in Sample mode
  EXPECT_EQ(RunWords({"set", "USL", "x"}).status, EXIT_ERROR_SHOWN);
  EXPECT_EQ(RunWords({"select", "26"}).status, EXIT_MALFORMED);
  EXPECT_EQ(RunWords({"save"}).status, EXIT_MALFORMED);  // asks for a name first
  EXPECT_EQ(RunWords({"graph", "x.png"}).status, EXIT_MALFORMED);  // no renderer here
  EXPECT_EQ(RunWords({"mode", "statistics", "value", "5"}).status, EXIT_MALFORMED);
  // The built-in data has three columns, so column 4 does not exist.
  EXPECT_EQ(RunWords({"column", "4"}).status, EXIT_MALFORMED);
}

// The first error comes before lang and is in Czech; the second comes after it and is in English.
// The empty quoted word counts as no number, just as abc does.
TEST(CliSession, ErrorsGoToStandardErrorInTheCurrentLanguage) {
  const CliRun run = RunWords({"set", "USL", "abc", "lang", "set", "USL", ""});
  EXPECT_EQ(run.err, "error: Nebylo zadáno číslo\nerror: No number inserted - existing value isused\n");
  const CliRun open = RunWords({"open", "/nonexistent/file.ktd"});
  EXPECT_EQ(open.status, EXIT_ERROR_SHOWN);
  EXPECT_EQ(open.err, "error: Chyba při čtení souboru\n");
}

// The title line has five leading blanks. The fifth getline after the n row reads the USL row,
// which shows six decimals and the * that marks an input.
TEST(CliSession, TextShowHasTheTitleLineAndOneLinePerRow) {
  const CliRun run = RunWords({"set", "USL", "250", "show"});
  std::istringstream lines(run.out);
  std::string title, first, usl;
  std::getline(lines, title);
  std::getline(lines, first);
  EXPECT_EQ(title, "     Univariate PCI, N-rozdělení: Symetrická tolerance");
  EXPECT_EQ(first, "Počet | n     | = |           25 | ");
  for (int i = 0; i < 5; ++i) std::getline(lines, usl);
  EXPECT_EQ(usl, "Toleranční mez horní | USL   | = |         250.000000 | *");
}

// JSON gives values as plain numbers, such as 177.2, next to the padded text that the text form
// prints.
TEST(CliSession, JsonShowCarriesExactValues) {
  const CliRun run = RunWords({"--json", "show"});
  EXPECT_NE(run.out.find("{\"title\": \"Univariate PCI, N-rozdělení: Symetrická tolerance\", \"language\": \"cs\", "
                         "\"mode\": \"sample\", \"graph\": true, \"rows\": [{\"no\": 2, \"name\": \"Počet\", "
                         "\"symbol\": \"n    \", \"equals\": true, \"value\": 25, \"text\": \"          25\", "
                         "\"input\": false}"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("\"value\": 177.2,"), std::string::npos);
}

// #17 selects a row by number and #99 is beyond the rows. A symbol with a trailing blank matches
// no row.
TEST(CliSession, SetFindsRowsBySymbolOrNumber) {
  EXPECT_EQ(RunWords({"set", "#17", "250"}).status, EXIT_OK);
  EXPECT_EQ(RunWords({"set", "#99", "1"}).status, EXIT_MALFORMED);
  EXPECT_EQ(RunWords({"set", "USL ", "1"}).status, EXIT_MALFORMED);
}

}  // namespace
}  // namespace ketu
