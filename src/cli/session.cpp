/*
 * Runs one session of the program without a window, driven by command-line words and script lines.
 * ParseCommandLine reads the leading options and passes the remaining words to GroupSteps, which
 * cuts them into steps: each step name takes its fixed number of arguments plus any optional
 * words. RunCli adds the steps of a script file, one line at a time, and runs all of them in one
 * Session. The Session owns an App wired to a CliPort; the port prints message boxes to standard
 * error, answers file dialogs with the path a step staged just before the call, and answers
 * questions by a rule that is reset before each step. A malformed step stops the run at once,
 * while errors the App shows are only counted and change the status of a run that completes.
 */
#include "cli/session.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <fstream>
#include <map>
#include <ostream>
#include <utility>
#include <variant>

#include "cli/attribute_output.h"
#include "cli/json_text.h"
#include "cli/measurement_output.h"
#include "cli/report_output.h"
#include "print/report_page_export.h"
#include "cli/script.h"
#include "cli/study_output.h"
#include "core/app.h"
#include "report/attribute_commands.h"
#include "capability/report_settings.h"

namespace ketu {

namespace {

// Number of arguments each step takes.
const std::map<std::string, int, std::less<>> kStepArity{
    {"menu", 1},       {"set", 2},      {"mode", 1},         {"lang", 0},          {"decimals", 2},
    {"open", 1},       {"save", 0},     {"save-as", 1},      {"new-xi", 0},        {"new-all", 0},
    {"column", 1},     {"select", 1},   {"edit-mode", 1},    {"value", 1},         {"delete", 0},
    {"show", 0},       {"graph", 1},    {"print-table", 1},  {"print-graph", 1},   {"time", 1},
    {"import", 1},     {"paste", 1},    {"paste-matrix", 2}, {"export", 1},        {"copy", 0},
    {"undo", 0},       {"redo", 0},
    {"subgroups", 1},  {"limits", 3},   {"confidence", 1},   {"plan", 2},          {"report", 0},
    {"distribution", 1}, {"report-field", 2},
    {"study-open", 1}, {"study-save", 1}, {"study-subgroups", 1}, {"study-goal", 1}, {"study-limits", 4},
    {"study", 0},         {"study-import", 1},
    {"binomial", 0},   {"poisson", 0},
    {"type1", 1},      {"gauge-import", 4}, {"gauge-limits", 2}, {"gauge-settings", 2}, {"gauge-rr", 0},
};

// One entry of the help text. WriteHelp aligns the `what` column to the longest `usage`.
struct StepHelp {
  const char* usage;
  const char* what;
};

// Every step of the command-line contract, those of this build and those
// still to come, in the order the contract lists them.
constexpr StepHelp kStepHelp[] = {
    {"menu NAME", "runs the main-menu item NAME (TolSym, Jazyk1, ...)"},
    {"set ENTRY TEXT", "confirms TEXT for the grid row of ENTRY (#N or a symbol such as USL)"},
    {"mode sample|statistics", "switches the calculation mode"},
    {"lang", "switches the language between Czech and English"},
    {"decimals P E", "decimal digits of parameters (0-9 or E) and of data values (0-6 or E)"},
    {"open PATH", "File > Open"},
    {"save", "File > Save (fails where the program would ask for a name)"},
    {"save-as PATH", "File > Save as"},
    {"new-xi", "File > New X[i]"},
    {"new-all", "File > New all"},
    {"column I", "makes matrix column I the active one"},
    {"select LINE", "selects line LINE of the value list"},
    {"edit-mode add|under|change", "the edit mode of the value editor"},
    {"value TEXT", "types TEXT into the value editor and presses Edit"},
    {"delete", "deletes the selected value"},
    {"show", "prints the title and the result grid (JSON with --json)"},
    {"graph PATH", "saves the graph as a PNG file"},
    {"print-table PATH", "prints the result table to a PDF file"},
    {"print-graph PATH", "prints the graph to a PDF file"},
    {"time N", "runs the computation N times and prints the median time to standard error"},
    {"subgroups M [METHOD]", "the report's subgroup size and within-sigma method (pooled, rbar, sbar, mr, mrmedian)"},
    {"limits L T U", "the active column's LSL, T and USL (- for absent)"},
    {"confidence LEVEL", "the confidence level of the report's intervals"},
    {"plan CPK0 LOWER", "the report's sample-size plan"},
    {"distribution NAME", "the fitted distribution the report shows (a family's name or auto)"},
    {"report-field FIELD TEXT", "a field of the report page's header (part, characteristic, operator, gauge)"},
    {"report [PATH]", "prints the capability report, or writes its page (.pdf, .png, .svg)"},
    {"import PATH", "File > Import of a CSV/TSV/semicolon table or an .xlsx workbook"},
    {"paste TEXT", "pastes TEXT into the value list (\\t and \\n for tab and line end)"},
    {"paste-matrix I TEXT", "pastes TEXT into the matrix from column I on"},
    {"export PATH", "File > Export data as CSV"},
    {"copy", "prints the result grid as the clipboard would take it"},
    {"undo", "Edit > Undo"},
    {"redo", "Edit > Redo"},
    {"study-import PATH [COLUMNS]", "reads a wide table into the study (COLUMNS like 3,5-9,12)"},
    {"study-open PATH", "opens a study file (.kts)"},
    {"study-save PATH", "saves the study to a study file (.kts)"},
    {"study-subgroups M [METHOD]", "the study's subgroup size and within-sigma method"},
    {"study-goal G", "the goal Ppk of the study's verdicts (default 1.33)"},
    {"study-limits NAME L T U", "a characteristic's limits (NAME or #COLUMN; - for absent)"},
    {"study", "prints the study's rows (JSON with --json)"},
    {"study-report PATH [all|failing]", "writes the study's batch report PDF"},
    {"study-export PATH", "writes the study's summary table (.csv or .xlsx)"},
    {"type1 REF [K [L]]", "the type 1 gauge study of the active column against reference REF"},
    {"gauge-import PATH PART OPERATOR VALUE", "reads a gauge R&R table"},
    {"gauge-limits L U", "the tolerance of the gauge R&R"},
    {"gauge-settings K ALPHA", "the settings of the gauge R&R"},
    {"gauge-rr", "prints the gauge R&R"},
    {"gauge-report PATH", "writes the gauge study's page (.pdf, .png, .svg)"},
    {"binomial [N]", "attribute capability of the matrix columns, binomial"},
    {"poisson [N]", "attribute capability of the matrix columns, Poisson"},
};

// A word that is a number as written, nothing else.
std::optional<double> ParseNumber(const std::string& text) {
  // The buffer is not null-terminated, so from_chars gets an explicit end pointer.
  double value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // Refuses trailing text ("1.5x"), a leading '+' or blank (from_chars takes neither), an
  // out-of-range value and an empty word. "1.5" gives 1.5.
  if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
  return value;
}

// Whether the word after a step's fixed arguments is its optional last one.
bool TakesOptionalWord(std::string_view step, const std::string& next) {
  // `subgroups` takes the next word only when it is a known method name, so in `subgroups 5 show`
  // the word show stays a step of its own.
  if (step == "subgroups") return MethodFromName(next).has_value();
  // Any other word is the study's method, so that a misspelt one is
  // refused with a message rather than taken for a step.
  if (step == "report" || step == "study-subgroups" || step == "study-import" || step == "type1")
    return !kStepArity.contains(next);
  // `binomial 20 show` groups as {binomial, 20}; `binomial show` takes nothing.
  if (step == "binomial" || step == "poisson") return ParseNumber(next).has_value();
  return false;
}

// How many optional words a step may take: `type1 REF` K and L.
int OptionalWords(std::string_view step) { return step == "type1" ? 2 : 1; }

// The window side of a headless session: boxes become lines on standard
// error, file dialogs return the path the step gave. New X[i] and New all
// are answered Yes to their first question; every other question (the
// second of those two, "Save changes?" before Open) is answered No.
class CliPort : public UiPort {
 public:
  // Messages go to `err`, which must outlive the port.
  explicit CliPort(std::ostream& err) : err_(err) {}

  // Errors are counted over the whole session and never reset; Run turns a nonzero count into
  // EXIT_ERROR_SHOWN.
  void ShowError(const std::string& text) override {
    err_ << "error: " << text << "\n";
    ++errors;
  }
  void ShowInfo(const std::string& text) override { err_ << "info: " << text << "\n"; }
  // The post-increment counts every question of the step. Only the first can be Yes, and only
  // after StartStep(true): new-xi gets Yes and then No.
  Answer Ask(const std::string&) override {
    return questionsThisStep++ == 0 && yesToFirstQuestion ? Answer::Yes : Answer::No;
  }
  // std::exchange hands out the staged path once and clears it, so a second dialog in the same
  // step gets nullopt, as if cancelled.
  std::optional<std::string> ChooseFileToOpen() override { return std::exchange(pendingOpen, std::nullopt); }
  // With no path staged, the port records that the App wanted a name; save and new-xi check this
  // flag after their call and fail.
  std::optional<std::string> ChooseFileToSave() override {
    if (!pendingSave) askedForSaveName = true;
    return std::exchange(pendingSave, std::nullopt);
  }
  // Help requests are ignored; a headless session has nothing to show them in.
  void OpenHelp(const std::string&, const std::string&) override {}

  // Clears everything staged or recorded by the previous step, so no path, answer or dialog flag
  // leaks from one step into the next.
  void StartStep(bool answerFirstQuestionYes) {
    yesToFirstQuestion = answerFirstQuestionYes;
    questionsThisStep = 0;
    askedForSaveName = false;
    pendingOpen.reset();
    pendingSave.reset();
  }

  // The fields are public because Session stages paths and reads the flags directly around its App
  // calls.
  int errors = 0;
  int questionsThisStep = 0;
  bool yesToFirstQuestion = false;
  bool askedForSaveName = false;
  std::optional<std::string> pendingOpen, pendingSave;

 private:
  std::ostream& err_;
};

// Same rules as ParseNumber, in base 10: "12" gives 12, while "+12", "12a", "" and values outside
// long long give nullopt.
std::optional<long long> ParseInteger(const std::string& text) {
  long long value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
  return value;
}

// A pasted block as the clipboard brings it: "\t" and "\n" stand for a tab
// and a line end, so that a script line can hold a block; "\\" for a backslash.
std::string ClipboardText(const std::string& written) {
  // Example: the written characters 1\t2\n3 become "1", a tab, "2", a line end and "3".
  std::string text;
  for (std::size_t i = 0; i < written.size(); ++i) {
    // Past the end, `next` is '\0', so a lone trailing backslash is copied as it is.
    const char next = i + 1 < written.size() ? written[i + 1] : '\0';
    if (written[i] == '\\' && (next == 't' || next == 'n' || next == '\\')) {
      text += next == 't' ? '\t' : next == 'n' ? '\n' : '\\';
      ++i;
    } else {
      text += written[i];
    }
  }
  return text;
}

// The title, then one line per grid row with its five texts joined by " | ".
void ShowText(const App& app, std::ostream& out) {
  out << app.view.titleText << "\n";
  for (const GridRow& row : app.view.grid)
    out << row.name << " | " << row.symbol << " | " << row.equals << " | " << row.value << " | " << row.input << "\n";
}

void ShowJson(const App& app, std::ostream& out) {
  // `equals` and `input` become booleans from whether their texts are non-empty; `value` is the
  // registry's number for the row's entry, and `text` is the formatted string the grid shows.
  out << "{\"title\": " << JsonString(app.title)
      << ", \"language\": " << (app.language == Language::English ? "\"en\"" : "\"cs\"")
      << ", \"mode\": " << (app.Sample() ? "\"sample\"" : "\"statistics\"")
      << ", \"graph\": " << (app.view.graphEnabled ? "true" : "false") << ", \"rows\": [";
  for (std::size_t r = 0; r < app.view.grid.size(); ++r) {
    const GridRow& row = app.view.grid[r];
    // A comma goes before every row except the first.
    if (r > 0) out << ", ";
    out << "{\"no\": " << row.entry << ", \"name\": " << JsonString(row.name)
        << ", \"symbol\": " << JsonString(row.symbol) << ", \"equals\": " << (row.equals.empty() ? "false" : "true")
        << ", \"value\": " << JsonNumber(app.reg[row.entry].value) << ", \"text\": " << JsonString(row.value)
        << ", \"input\": " << (row.input.empty() ? "false" : "true") << "}";
  }
  out << "]}\n";
}

std::string Trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The grid row that shows ENTRY (`#N` or a registered symbol), or an explanation.
std::variant<int, std::string> FindRow(const App& app, const std::string& entryText) {
  const int rows = static_cast<int>(app.view.grid.size());
  // `#N` matches by entry number and returns the first row that shows it.
  if (!entryText.empty() && entryText[0] == '#') {
    const std::optional<long long> number = ParseInteger(entryText.substr(1));
    if (!number) return "set: bad entry number " + entryText;
    for (int r = 0; r < rows; ++r)
      if (app.view.grid[r].entry == *number) return r;
    return "set: entry " + entryText + " is not shown in the current view";
  }
  int found = -1;
  for (int r = 0; r < rows; ++r) {
    const int entry = app.view.grid[r].entry;
    // Rows with no entry are skipped, and so are rows whose registered symbol differs from the
    // word.
    if (entry == P::Empty || Trimmed(ParameterRegistry::RegisteredSymbol(entry)) != entryText) continue;
    // Several rows showing the same entry are accepted, and the first one is kept; only two
    // different entries with the same symbol are ambiguous.
    if (found >= 0 && app.view.grid[found].entry != entry)
      return "set: several rows show the symbol " + entryText + "; give the entry as #N";
    if (found < 0) found = r;
  }
  if (found < 0) return "set: no row of the current view shows " + entryText;
  return found;
}

// One session: a CliPort and an App that uses it, run step after step.
class Session {
 public:
  // port_ is declared before app_, so it is constructed first and is ready when the App takes it.
  // Without --seed, the steady clock's tick count seeds the App, so runs differ.
  Session(const CliOptions& options, const Renderers& renderers, std::ostream& out, std::ostream& err)
      : options_(options), renderers_(renderers), out_(out), err_(err), port_(err),
        app_(port_, options.seed ? *options.seed : ClockSeed()) {}

  // Only new-xi and new-all get Yes to their first question. Any status other than EXIT_OK stops
  // the run and is returned; otherwise errors shown during the run give EXIT_ERROR_SHOWN.
  int Run(const std::vector<Step>& steps) {
    for (const Step& step : steps) {
      port_.StartStep(step[0] == "new-xi" || step[0] == "new-all");
      const int status = RunStep(step);
      if (status != EXIT_OK) return status;
    }
    return port_.errors > 0 ? EXIT_ERROR_SHOWN : EXIT_OK;
  }

 private:
  static std::uint64_t ClockSeed() {
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  }

  // The "ketu-cli:" prefix separates malformed steps from the App's own "error:" lines. The status
  // returned ends the run.
  int Fail(const std::string& why) {
    err_ << "ketu-cli: " << why << "\n";
    return EXIT_MALFORMED;
  }

  // Steps that use the value list, editor or matrix refuse when this is false, as the window's
  // disabled controls would.
  bool DataEditing() const { return app_.view.dataEditingEnabled; }

  // arg(i) has no bounds check. GroupSteps guarantees a step's fixed arguments, and optional ones
  // are checked through step.size() before they are read.
  int RunStep(const Step& step) {
    const std::string& name = step[0];
    const auto arg = [&](std::size_t i) -> const std::string& { return step[i]; };
    if (name == "menu") {
      // Only names the App reports as menu items are run.
      if (!app_.HasMenuItem(arg(1))) return Fail("menu: no menu item runs a computation named " + arg(1));
      app_.MenuCommand(arg(1));
    } else if (name == "set") {
      return Set(arg(1), arg(2));
    } else if (name == "mode") {
      if (arg(1) != "sample" && arg(1) != "statistics") return Fail("mode: expected sample or statistics");
      if (!app_.view.modeSwitchEnabled) return Fail("mode: the calculation-mode switch is disabled");
      app_.ModeSwitchClicked(arg(1) == "sample" ? CalcMode::Sample : CalcMode::Statistics);
    } else if (name == "lang") {
      app_.SwitchLanguage();
    } else if (name == "decimals") {
      return Decimals(arg(1), arg(2));
    } else if (name == "open") {
      // The path is staged before Open, so the open dialog returns it; StartStep cleared any
      // earlier one.
      port_.pendingOpen = arg(1);
      app_.Open();
    } else if (name == "save") {
      app_.Save();
      // Save has already run when this check is made; the step only fails afterwards if the App
      // asked for a name.
      if (port_.askedForSaveName) return Fail("save: the program asks for a file name here; use save-as PATH");
    } else if (name == "save-as") {
      port_.pendingSave = arg(1);
      app_.SaveAs();
    } else if (name == "new-xi") {
      app_.NewXi();
      if (port_.askedForSaveName) return Fail("new-xi: unexpected file dialog");
    } else if (name == "new-all") {
      app_.NewAll();
    } else if (name == "column") {
      return Column(arg(1));
    } else if (name == "select") {
      // A malformed number and a disabled list both fail. Lines are 1-based, from 1 to the size of
      // the value list.
      const std::optional<long long> line = ParseInteger(arg(1));
      if (!DataEditing()) return Fail("select: the value list is disabled");
      if (!line || *line < 1 || *line > static_cast<long long>(app_.view.listLines.size()))
        return Fail("select: no line " + arg(1) + " in the value list");
      app_.SelectListLine(static_cast<int>(*line));
    } else if (name == "edit-mode") {
      if (!DataEditing()) return Fail("edit-mode: the edit-mode group is disabled");
      if (arg(1) == "add") app_.SetEditMode(EditMode::Add);
      else if (arg(1) == "under") app_.SetEditMode(EditMode::AddUnder);
      else if (arg(1) == "change") app_.SetEditMode(EditMode::Change);
      else return Fail("edit-mode: expected add, under or change");
    } else if (name == "value") {
      if (!DataEditing()) return Fail("value: the value editor is disabled");
      app_.SetValueEditorText(arg(1));
      // Type, then store: the order of typing into the editor and pressing Edit.
      app_.StoreEditedValue();
    } else if (name == "delete") {
      if (!DataEditing()) return Fail("delete: the Delete button is disabled");
      app_.DeleteSelectedValue();
    } else if (name == "show") {
      if (options_.json)
        ShowJson(app_, out_);
      else
        ShowText(app_, out_);
    } else if (name == "graph" || name == "print-graph") {
      // Both graph outputs need the Graph button enabled; print-table below does not check it.
      if (!app_.view.graphEnabled) return Fail(name + ": the Graph button is disabled");
      return Render(name == "graph" ? renderers_.graphPng : renderers_.graphPdf, name, arg(1));
    } else if (name == "print-table") {
      return Render(renderers_.tablePdf, name, arg(1));
    } else if (name == "time") {
      return Time(arg(1));
    } else if (name == "import") {
      // Import goes through the open dialog, and Export through the save dialog.
      port_.pendingOpen = arg(1);
      app_.Import();
    } else if (name == "export") {
      port_.pendingSave = arg(1);
      app_.ExportCsv();
    } else if (name == "paste") {
      if (!DataEditing()) return Fail("paste: the value list is disabled");
      app_.PasteIntoValueList(ClipboardText(arg(1)));
    } else if (name == "paste-matrix") {
      return PasteMatrix(arg(1), arg(2));
    } else if (name == "copy") {
      out_ << app_.GridText();
    } else if (name == "undo") {
      app_.Undo();
    } else if (name == "redo") {
      app_.Redo();
    } else if (name == "subgroups") {
      // An absent method is passed as an empty string.
      app_.SetReportSubgroups(arg(1), step.size() > 2 ? arg(2) : std::string());
    } else if (name == "limits") {
      app_.SetReportLimits(arg(1), arg(2), arg(3));
    } else if (name == "confidence") {
      app_.SetReportConfidence(arg(1));
    } else if (name == "plan") {
      app_.SetReportPlan(arg(1), arg(2));
    } else if (name == "distribution") {
      app_.SetReportDistribution(arg(1));
    } else if (name == "report") {
      // With a path, the report page is written; otherwise the report is computed, its assessment
      // is computed from it, and both are printed.
      if (step.size() > 1) return WriteReportPage(arg(1));
      const CapabilityReport report = app_.Report();
      const ReportAssessment assessment = app_.Assess(report);
      if (options_.json)
        WriteReportJson(report, assessment, out_);
      else
        WriteReportText(report, assessment, app_.language, out_);
    } else if (name == "study-import") {
      app_.ImportStudy(arg(1), step.size() > 2 ? arg(2) : std::string());
    } else if (name == "study-open") {
      app_.OpenStudy(arg(1));
    } else if (name == "study-save") {
      app_.SaveStudy(arg(1));
    } else if (name == "study-subgroups") {
      app_.SetStudySubgroups(arg(1), step.size() > 2 ? arg(2) : std::string());
    } else if (name == "study-goal") {
      app_.SetStudyGoal(arg(1));
    } else if (name == "study-limits") {
      app_.SetStudyLimits(arg(1), arg(2), arg(3), arg(4));
    } else if (name == "study") {
      PrintStudy();
    } else if (name == "binomial" || name == "poisson") {
      // TakesOptionalWord admitted the extra word only if it parsed as a number, so a present
      // argument always yields a value here.
      Attribute(name, step.size() > 1 ? ParseNumber(arg(1)) : std::nullopt);
    } else if (name == "report-field") {
      const std::optional<HeaderField> field = HeaderFieldFromName(arg(1));
      if (!field) return Fail("report-field: expected part, characteristic, operator or gauge");
      app_.SetReportHeaderField(*field, arg(2));
    } else if (name == "type1") {
      return Type1(step);
    } else if (name == "gauge-import") {
      app_.ImportGaugeTable(arg(1), arg(2), arg(3), arg(4));
    } else if (name == "gauge-limits") {
      app_.SetGaugeLimits(arg(1), arg(2));
    } else if (name == "gauge-settings") {
      app_.SetGaugeSettings(arg(1), arg(2));
    } else if (name == "gauge-rr") {
      // nullopt means the App refused the study, and nothing is printed.
      if (const std::optional<msa::GaugeRRStudy> study = app_.RunGaugeRR()) {
        if (options_.json)
          WriteGaugeRRJson(*study, out_);
        else
          WriteGaugeRRText(*study, app_.language, out_);
      }
    } else {
      // GroupSteps admits only names in kStepArity, and each of those is handled above, so only
      // steps built some other way reach this.
      return Fail("unknown step " + name);
    }
    return EXIT_OK;
  }

  // The rows take a while for a large study: on a terminal a line on
  // standard error counts them, rewritten in place and cleared at the end.
  void PrintStudy() {
    study::RunOptions run;
    // 101 is no possible percent, so the first callback (0%) always writes a line.
    std::size_t shownPercent = 101;
    if (options_.progress)
      run.progress = [&](std::size_t done, std::size_t total) {
        // An empty study counts as 100% rather than dividing by zero.
        const std::size_t percent = total == 0 ? 100 : done * 100 / total;
        // The line is rewritten only when the whole percent changes: a study of 10000 rows writes
        // it at most 101 times.
        if (percent == shownPercent) return;
        shownPercent = percent;
        // "\r" moves back to the start of the line, so each count overwrites the previous one.
        err_ << "\rstudy: " << done << " / " << total << std::flush;
      };
    const std::optional<std::vector<study::StudyRow>> rows = app_.StudyRows(run);
    // "\033[K" clears the progress line before any output or return.
    if (options_.progress) err_ << "\r\033[K" << std::flush;
    if (!rows) return;
    if (options_.json)
      WriteStudyJson(app_.study, *rows, out_);
    else
      WriteStudyText(app_.study, *rows, app_.language, out_);
  }

  // A refusal has shown its message; nothing is printed.
  void Attribute(const std::string& name, std::optional<double> constantSize) {
    if (name == "binomial") {
      // A refusal yields nullopt, and nothing is printed.
      if (const auto r = BinomialCapabilityOfColumns(app_, constantSize)) {
        if (options_.json)
          WriteBinomialJson(*r, out_);
        else
          WriteBinomialText(*r, app_.language, out_);
      }
    } else if (const auto r = PoissonCapabilityOfColumns(app_, constantSize)) {
      if (options_.json)
        WritePoissonJson(*r, out_);
      else
        WritePoissonText(*r, app_.language, out_);
    }
  }

  // Sets the reference (and K, L: their defaults when not given) and prints
  // the study; a refused setting prints nothing.
  int Type1(const Step& step) {
    // Absent K and L are passed as empty strings.
    const std::string none;
    // A refused setting returns EXIT_OK, so the run goes on.
    if (!app_.SetType1Settings(step[1], step.size() > 2 ? step[2] : none, step.size() > 3 ? step[3] : none))
      return EXIT_OK;
    const std::optional<msa::Type1Study> study = app_.Type1();
    if (options_.json)
      WriteType1Json(*study, app_.ReportColumn(), out_);
    else
      WriteType1Text(*study, app_.ReportColumn(), app_.language, out_);
    return EXIT_OK;
  }

  int Set(const std::string& entryText, const std::string& text) {
    const std::variant<int, std::string> found = FindRow(app_, entryText);
    if (const std::string* why = std::get_if<std::string>(&found)) return Fail(*why);
    const int row = std::get<int>(found);
    // Only rows whose entry is an input can be set, as in the window's grid.
    if (!app_.reg[app_.view.grid[row].entry].input)
      return Fail("set: " + entryText + " is not an input of the current view");
    // Select the row, type the text, confirm: the window's order for editing a parameter.
    app_.SelectGridRow(row);
    app_.SetParameterEditorText(text);
    app_.ConfirmParameterEdit();
    return EXIT_OK;
  }

  int Decimals(const std::string& parameters, const std::string& elements) {
    const auto choice = [](const std::string& text, int largest) -> std::optional<int> {
      // "E" chooses the exponent form; otherwise a whole number in range: "10" is refused for P
      // (0..9) and "7" for E (0..6).
      if (text == "E") return EXPONENT_FORM;
      const std::optional<long long> v = ParseInteger(text);
      if (!v || *v < 0 || *v > largest) return std::nullopt;
      return static_cast<int>(*v);
    };
    const std::optional<int> p = choice(parameters, 9), e = choice(elements, 6);
    // Both values are checked before either is applied, so a bad E leaves P unchanged.
    if (!p || !e) return Fail("decimals: expected P in 0..9 or E and E in 0..6 or E");
    app_.SetParameterDecimals(*p);
    app_.SetElementDecimals(*e);
    app_.Activate();  // closing the dialog re-activates the main window
    return EXIT_OK;
  }

  int Column(const std::string& text) {
    // Columns are 1-based, from 1 to the data's column count.
    const std::optional<long long> column = ParseInteger(text);
    if (!DataEditing()) return Fail("column: the Matrix button is disabled");
    if (!column || *column < 1 || *column > app_.data.columnCount)
      return Fail("column: expected a column from 1 to " + std::to_string(app_.data.columnCount));
    // Opening the matrix view, scrolling to the column and closing it is how the window makes a
    // column active.
    app_.MatrixViewOpened();
    app_.MatrixViewScrolled(static_cast<int>(*column));
    app_.MatrixViewClosed();
    app_.Activate();
    return EXIT_OK;
  }

  // Opens the matrix view, scrolls to COLUMN, pastes, closes the view.
  int PasteMatrix(const std::string& columnText, const std::string& text) {
    const std::optional<long long> column = ParseInteger(columnText);
    if (!DataEditing()) return Fail("paste-matrix: the Matrix button is disabled");
    if (!column || *column < 1 || *column > app_.data.columnCount)
      return Fail("paste-matrix: expected a column from 1 to " + std::to_string(app_.data.columnCount));
    app_.MatrixViewOpened();
    app_.MatrixViewScrolled(static_cast<int>(*column));
    // The column is given both to the scroll and to the paste.
    app_.PasteIntoMatrix(ClipboardText(text), static_cast<int>(*column));
    app_.MatrixViewClosed();
    app_.Activate();
    return EXIT_OK;
  }

  int Render(const std::function<bool(App&, const std::string&)>& renderer, const std::string& name,
             const std::string& path) {
    // A build without a renderer leaves the std::function empty.
    if (!renderer) return Fail(name + ": this build has no renderer (built without Qt)");
    const bool written = renderer(app_, path);
    // Activate runs even when writing failed.
    app_.Activate();  // the window or dialog closes
    if (!written) {
      err_ << "ketu-cli: " << name << ": could not write " << path << "\n";
      // A non-OK status, so Run stops after this step.
      return EXIT_WRITE_FAILED;
    }
    return EXIT_OK;
  }

  // The report window's Save as PDF, PNG or SVG: the format by the name.
  int WriteReportPage(const std::string& path) {
    // The file name is checked before the build is checked for a renderer.
    if (!PageFormatOf(path)) return Fail("report: " + path + ": the page is written as .pdf, .png or .svg");
    if (!renderers_.reportPage) return Fail("report: this build has no renderer (built without Qt)");
    // An empty result means the page was written; any other text is the reason it was not.
    const std::string why = renderers_.reportPage(app_, path);
    if (!why.empty()) {
      err_ << "ketu-cli: report: could not write " << path << ": " << why << "\n";
      return EXIT_WRITE_FAILED;
    }
    return EXIT_OK;
  }

  int Time(const std::string& text) {
    const std::optional<long long> runs = ParseInteger(text);
    // From 1 to 10 million runs; anything else is malformed.
    if (!runs || *runs < 1 || *runs > 10'000'000) return Fail("time: expected a count of runs");
    std::vector<double> micros;
    micros.reserve(static_cast<std::size_t>(*runs));
    for (long long i = 0; i < *runs; ++i) {
      const auto start = std::chrono::steady_clock::now();
      app_.RefreshMainWindow();
      const auto stop = std::chrono::steady_clock::now();
      micros.push_back(std::chrono::duration<double, std::micro>(stop - start).count());
    }
    // nth_element puts only the middle element in its sorted place: for 5 runs it is index 2, the
    // median, and for 4 runs index 2 is the upper of the two middle values.
    std::nth_element(micros.begin(), micros.begin() + micros.size() / 2, micros.end());
    char buffer[32];
    // Fixed notation with three decimals, in microseconds.
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, micros[micros.size() / 2],
                                   std::chars_format::fixed, 3);
    // If the conversion failed, an empty number is printed.
    err_ << "time: " << std::string(buffer, ec == std::errc() ? ptr : buffer) << " us\n";
    return EXIT_OK;
  }

  const CliOptions& options_;
  const Renderers& renderers_;
  std::ostream& out_;
  std::ostream& err_;
  // Must stay declared before app_: members are built in declaration order, and app_ takes port_.
  CliPort port_;
  App app_;
};

}  // namespace

// Appends to `steps` rather than replacing it, so RunCli can call it once per script line; a step
// never spans two lines.
std::optional<std::string> GroupSteps(const std::vector<std::string>& words, std::vector<Step>& steps) {
  for (std::size_t i = 0; i < words.size();) {
    const auto arity = kStepArity.find(words[i]);
    if (arity == kStepArity.end()) return "unknown step " + words[i];
    // Fewer than the fixed number of arguments follow: {set, #3} has i + 2 >= 2, so it is refused.
    if (i + arity->second >= words.size())
      return "step " + words[i] + " needs " + std::to_string(arity->second) + " argument(s)";
    // `end` points just past the fixed arguments; the loop below moves it over the optional words
    // TakesOptionalWord accepts, at most OptionalWords of them.
    std::size_t end = i + 1 + static_cast<std::size_t>(arity->second);
    for (int k = 0; k < OptionalWords(words[i]) && end < words.size() && TakesOptionalWord(words[i], words[end]); ++k)
      ++end;
    // The step holds its name followed by all its words.
    steps.emplace_back(words.begin() + static_cast<std::ptrdiff_t>(i), words.begin() + static_cast<std::ptrdiff_t>(end));
    i = end;
  }
  return std::nullopt;
}

// Options are read only before the first step; the first word that is not an option ends them, and
// every word from there on is grouped into steps.
std::optional<std::string> ParseCommandLine(const std::vector<std::string>& args, CliOptions& options) {
  std::size_t i = 0;
  for (; i < args.size(); ++i) {
    if (args[i] == "--json") {
      options.json = true;
    } else if (args[i] == "--seed") {
      if (i + 1 >= args.size()) return "--seed needs a number";
      std::uint64_t seed = 0;
      const std::string& text = args[++i];
      // The seed is read as an unsigned 64-bit value, so "-1", "12x" and an empty word are
      // refused.
      auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), seed);
      if (ec != std::errc() || ptr != text.data() + text.size() || text.empty()) return "--seed needs a number";
      options.seed = seed;
    } else if (args[i] == "--help") {
      options.help = true;
    } else if (args[i] == "--script") {
      if (i + 1 >= args.size()) return "--script needs a file";
      // Only the path is stored here; RunCli reads the file.
      options.script = args[++i];
    } else {
      break;
    }
  }
  return GroupSteps(std::vector<std::string>(args.begin() + static_cast<std::ptrdiff_t>(i), args.end()),
                    options.steps);
}

// The names come out in the map's sorted order, not in the help's order.
std::vector<std::string> StepNames() {
  std::vector<std::string> names;
  for (const auto& [name, arity] : kStepArity) names.push_back(name);
  return names;
}

void WriteHelp(std::ostream& out) {
  out << "usage: ketu-cli [--json] [--seed N] [--script FILE] [STEP ...]\n"
         "       ketu-cli --help\n\n"
         "Runs one session of the program without a window: the steps in order, each doing what the same\n"
         "action does in the desktop program.\n\n"
         "  --json         show, report, study and the other printing steps print JSON\n"
         "  --seed N       seeds the random generator, so that a run can be repeated exactly\n"
         "  --script FILE  further steps from FILE, one step per line\n\n"
         "Steps:\n";
  std::size_t width = 0;
  // The usage column is as wide as the longest usage, and the descriptions start two blanks after
  // it.
  for (const StepHelp& h : kStepHelp) width = std::max(width, std::string_view(h.usage).size());
  for (const StepHelp& h : kStepHelp)
    out << "  " << h.usage << std::string(width - std::string_view(h.usage).size() + 2, ' ') << h.what << "\n";
  out << "\nExit status:\n"
         "  0  every step ran and no error message was shown\n"
         "  1  an output file could not be written\n"
         "  2  the command line or a step is malformed; the run stops there\n"
         "  3  every step ran, but an error message was shown (error: on standard error)\n";
}

int RunCli(const CliOptions& options, const Renderers& renderers, std::ostream& out, std::ostream& err) {
  // --help prints the help and runs no step.
  if (options.help) {
    WriteHelp(out);
    return EXIT_OK;
  }
  // Command-line steps come first, then the script's steps in line order.
  std::vector<Step> steps = options.steps;
  if (options.script) {
    // Binary mode keeps a "\r" at the end of each line, which SplitScriptLine treats as a blank.
    std::ifstream file(*options.script, std::ios::binary);
    if (!file) {
      err << "ketu-cli: cannot read the script " << *options.script << "\n";
      return EXIT_MALFORMED;
    }
    std::string line;
    int lineNumber = 0;
    while (std::getline(file, line)) {
      ++lineNumber;
      const std::optional<std::vector<std::string>> words = SplitScriptLine(line);
      if (!words) {
        err << "ketu-cli: " << *options.script << ":" << lineNumber << ": unterminated quote\n";
        return EXIT_MALFORMED;
      }
      // Each line is grouped on its own, so a step and its arguments must share one line.
      if (std::optional<std::string> why = GroupSteps(*words, steps)) {
        err << "ketu-cli: " << *options.script << ":" << lineNumber << ": " << *why << "\n";
        return EXIT_MALFORMED;
      }
    }
  }
  // The whole script is read and grouped before any step runs, so a malformed line stops the run
  // before anything executes.
  Session session(options, renderers, out, err);
  return session.Run(steps);
}

}  // namespace ketu
