// ketu-cli: one session of the application without a window, driven by steps.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace ketu {

class App;

// Output files that need a renderer; the front end plugs them in when it has one.
struct Renderers {
  std::function<bool(App&, const std::string&)> graphPng;
  std::function<bool(App&, const std::string&)> tablePdf;
  std::function<bool(App&, const std::string&)> graphPdf;
  // The report page by the extension of the path (.pdf, .png, .svg): empty
  // when written, otherwise why not.
  std::function<std::string(App&, const std::string&)> reportPage;
};

using Step = std::vector<std::string>;  // the step's name, then its arguments

struct CliOptions {
  bool json = false;
  bool help = false;      // --help: print the steps and exit statuses, run nothing
  bool progress = false;  // report a long computation's progress on standard error (a terminal)
  std::optional<std::uint64_t> seed;
  std::optional<std::string> script;
  std::vector<Step> steps;
};

inline constexpr int EXIT_OK = 0;
inline constexpr int EXIT_WRITE_FAILED = 1;
inline constexpr int EXIT_MALFORMED = 2;
inline constexpr int EXIT_ERROR_SHOWN = 3;

// Groups words into steps by each step's number of arguments. Some steps
// take optional last ones: `subgroups M` a method name, `study-subgroups
// M` a method, `report` a path, `type1 REF` K and L (any word that is not a
// step name), and `binomial` and `poisson` a constant sample size (a word
// that is a number).
// Returns an explanation when the words do not form steps.
std::optional<std::string> GroupSteps(const std::vector<std::string>& words, std::vector<Step>& steps);

// Parses the command line (without the program name).
std::optional<std::string> ParseCommandLine(const std::vector<std::string>& args, CliOptions& options);

// The steps this build runs.
std::vector<std::string> StepNames();

// What --help prints: the command line, every step with a line of
// explanation, and the exit statuses.
void WriteHelp(std::ostream& out);

// Runs a whole session; returns the exit status.
int RunCli(const CliOptions& options, const Renderers& renderers, std::ostream& out, std::ostream& err);

}  // namespace ketu
