// The application model: all state of a session and one operation per user
// action. Free of any toolkit; the desktop window and ketu-cli drive it and
// render its MainView.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "capability/capability_report.h"
#include "capability/report_settings.h"
#include "core/data.h"
#include "core/format_settings.h"
#include "core/history.h"
#include "core/multivariate_results.h"
#include "core/registry.h"
#include "core/report_header.h"
#include "core/texts.h"
#include "stats/random.h"
#include "study/study.h"
#include "study/study_run.h"

namespace ketu {

class App;
// The report's assessment stands on the classic tests, which stand on the
// model: declared here, defined in report/.
struct ReportAssessment;
enum class AssumptionTest;
namespace io {
struct ImportedTable;
struct ImportProblem;
struct ReadingNote;
}  // namespace io

// A Computation: runs on the model, fills the ResultView, shows nothing.
using Computation = void (*)(App&);

// The graph routine a Computation names; drawn by the graphs library.
enum class GraphKind { None, Histogram, QQPlot, Outliers, Castagliola, MultiOutliers };

enum class CalcMode { Statistics = 0, Sample = 1 };

enum class EditMode { AddUnder = 0, Change = 1, Add = 2 };

enum class Answer { Yes, No, Cancel };

// Controls the model may ask a window to focus.
enum class Control { Grid, ParameterEditor, ValueList, ValueEditor };

// What the model needs from a window: modal boxes, questions, file choice,
// help. The model performs the re-activation that follows a closed box.
class UiPort {
 public:
  virtual ~UiPort() = default;
  virtual void ShowError(const std::string& text) = 0;
  virtual void ShowInfo(const std::string& text) = 0;
  virtual Answer Ask(const std::string& question) = 0;
  virtual std::optional<std::string> ChooseFileToOpen() = 0;
  virtual std::optional<std::string> ChooseFileToSave() = 0;
  // File > Import and File > Export data as CSV: the same choices with the
  // filters of those formats.
  virtual std::optional<std::string> ChooseFileToImport() { return ChooseFileToOpen(); }
  virtual std::optional<std::string> ChooseFileToExport() { return ChooseFileToSave(); }
  virtual void OpenHelp(const std::string& helpFile, const std::string& topic) = 0;
  virtual void Focus(Control) {}
};

// One row of the parameter grid, as shown.
struct GridRow {
  int entry = P::Empty;
  std::string name, symbol, equals, value, input;
};

// Everything the main window shows, derived from the state by Render().
struct MainView {
  std::string titleText;  // five blanks and ComputationTitle (Edit1)
  bool titleBold = true;
  std::vector<GridRow> grid;
  int gridHeight = 0;
  int gridCurrentRow = 0;
  std::vector<std::string> listLines;  // ListBox1
  int listSelection = 0;               // 1-based line; 0 = none
  std::string edit2;                   // parameter editor
  bool edit2Visible = false;
  std::string edit3;  // value editor
  EditMode editMode = EditMode::Add;
  bool graphEnabled = false;
  bool undoEnabled = false, redoEnabled = false;
  bool dataEditingEnabled = true;
  bool modeSwitchEnabled = true;
  bool modeShownSample = true;
  std::string label8, label9;
  bool hintsVisible = true;
};

struct SavedTolerances {
  double USL = NO_VALUE, LSL = NO_VALUE, T = NO_VALUE;
};

class App {
 public:
  // helpDirectory: where the help files are; empty means the current directory.
  App(UiPort& ui, std::uint64_t seed, std::string helpDirectory = {});

  // ----- user actions -----
  // A main-menu item by its component name; false when there is no such item.
  bool MenuCommand(const std::string& item);
  bool HasMenuItem(const std::string& item) const;
  void SelectGridRow(int row);
  void SetParameterEditorText(const std::string& text) { view.edit2 = text; }
  void ConfirmParameterEdit();
  void SelectListLine(int line);
  void EnterValueList();  // the user moves into the list (click, Tab)
  void SetValueEditorText(const std::string& text) { view.edit3 = text; }
  void SetEditMode(EditMode mode) { view.editMode = mode; }
  void StoreEditedValue();  // ButtonEdit, or Enter in a non-empty Edit3
  void ValueEditorEnter();  // Enter in Edit3 (empty text included)
  void DeleteSelectedValue();  // ButtonDelete (`Vyber`)
  void ModeSwitchClicked(CalcMode mode);  // RadioGroup2 click by the user
  void SwitchLanguage();                  // Jazyk1
  // The decimal-digits dialog: choices take effect at the activation after it closes.
  void SetParameterDecimals(int decimals) { format.parameterDecimals = decimals; }
  void SetElementDecimals(int decimals) { format.elementDecimals = decimals; }
  void Open();
  void Save();
  void SaveAs();
  void NewXi();
  void NewAll();
  // File > Import: a CSV, TSV or semicolon table or an .xlsx workbook
  // replaces all data, as File > Open does; a table that does not fit
  // changes nothing. True when the data were replaced.
  bool Import();
  // Ctrl+V in the value list: one column of values inserted at the edit
  // position by the edit mode's rule (Add: after the selected line; Add
  // under: before it; Change: over it and the lines below, the column
  // growing where the block reaches past its end).
  bool PasteIntoValueList(const std::string& text);
  // Ctrl+V in the matrix view: the block's columns replace the columns from
  // `firstColumn` on, with the names and limits the block gives.
  bool PasteIntoMatrix(const std::string& text, int firstColumn);
  // File > Export data as CSV.
  void ExportCsv();
  // A wide table (CSV, semicolon, TSV or .xlsx) read into the study:
  // `columns` lists the source columns to take ("3,5-9,12"), empty for all
  // that hold characteristics. A refused table or list shows why and
  // changes nothing. True when the study's characteristics were replaced.
  bool ImportStudy(const std::string& path, const std::string& columns);
  // Ctrl+C in the result grid: its rows as tab-separated text, the cells as
  // the grid shows them without the blanks that align them.
  std::string GridText() const;
  void MatrixViewOpened();
  void MatrixViewScrolled(int column);  // the view's scroll bar picks a column
  void MatrixViewClosed();
  void Activate();  // the main window becomes active again
  void Help();      // AktualniVypocet, Button1
  void OpenHelpAt(const std::string& topic);
  // The capability report's settings, as typed: each checks its input,
  // shows a message and changes nothing when it is bad; true when applied.
  // An empty method keeps the current one if it fits the size, else takes
  // the size's default. "-" or an empty text is an absent limit; a plan of
  // two absent numbers is no plan.
  bool SetReportSubgroups(const std::string& size, const std::string& method);
  bool SetReportLimits(const std::string& lsl, const std::string& target, const std::string& usl);
  bool SetReportConfidence(const std::string& level);
  bool SetReportPlan(const std::string& plannedCpk, const std::string& lowerBound);
  // The fitted distribution the report shows: a family's name ("weibull3")
  // or "auto" (or empty) for the default.
  bool SetReportDistribution(const std::string& name);
  // The active column's limits as the user set them, whatever the current
  // view shows for its own display.
  ToleranceLimits ReportLimits() const;
  // The report of the active column's stored values (the typed n of
  // Statistics mode does not apply), with its fitted distributions.
  CapabilityReport Report() const;
  // The family the report's probability plot and histogram show: the
  // user's choice where the values take it, else the automatic one.
  std::optional<DistributionFamily> ReportDistribution(const CapabilityReport& report,
                                                       const ReportAssessment& assessment) const;
  // The automatic choice: the family `assessment` recommends where it names
  // a fitted one ("normal" included), else the lowest A^2.
  static std::optional<DistributionFamily> AutomaticReportDistribution(const CapabilityReport& report,
                                                                       const ReportAssessment& assessment);
  // The values the report uses: the active column's, as stored.
  std::span<const double> ReportValues() const;
  // The assumption card, the recommendation and the method comparison of
  // `report` (the active column's), with the classic views' settings as
  // the registry holds them (read, never written); the bootstrap draws
  // from the program's generator.
  ReportAssessment Assess(const CapabilityReport& report);
  // A free field of the report page's header; kept for the session.
  void SetReportHeaderField(HeaderField field, const std::string& text);
  // The classic view that runs `test` of the assumption card, opened as its
  // menu item would; false for the control chart's tests, which have none.
  bool OpenAssumptionView(AssumptionTest test);
  // ----- the study of many characteristics (src/report/study_commands.cpp) -----
  // Each takes the text as typed or the path as chosen, checks it, shows a
  // message and changes nothing when it is bad; true when applied.
  // A study file replaces the whole study (characteristics, skipped
  // columns, settings); a file that is not a study, is damaged or comes
  // from a newer version is refused.
  bool OpenStudy(const std::string& path);
  // Writes the whole study; an existing file is replaced only once the new
  // one is complete.
  bool SaveStudy(const std::string& path);
  // As SetReportSubgroups, for every characteristic of the study.
  bool SetStudySubgroups(const std::string& size, const std::string& method);
  // The Ppk a characteristic must reach: a number above zero.
  bool SetStudyGoal(const std::string& goal);
  // The limits of the characteristic named `name`, or of source column N
  // given as "#N"; "-" or an empty text is an absent limit.
  bool SetStudyLimits(const std::string& name, const std::string& lsl, const std::string& target,
                      const std::string& usl);
  // The rows of every characteristic, computed on every core; nothing when
  // `options.cancel` stops the run.
  std::optional<std::vector<study::StudyRow>> StudyRows(const study::RunOptions& options = {}) const;

  // ----- the gauge studies (src/core/measurement_commands.cpp; the table's
  // import in src/io/gauge_import_commands.cpp) -----
  // Each takes the text as typed, checks it, shows a message and changes
  // nothing when it is bad; true when applied (an undo step when it changes
  // anything). An empty K or L is its default; "-" or an empty limit is absent.
  bool SetType1Settings(const std::string& reference, const std::string& K, const std::string& L);
  bool SetGaugeLimits(const std::string& lsl, const std::string& usl);
  bool SetGaugeSettings(const std::string& k, const std::string& alpha);
  // Reads a long table (CSV, semicolon or TSV) of one reading per
  // row; the columns by header name or 1-based number. A table that is not
  // a balanced crossed design is refused naming the part or operator.
  bool ImportGaugeTable(const std::string& path, const std::string& partColumn, const std::string& operatorColumn,
                        const std::string& valueColumn);
  // The type 1 study of the active column's stored values and limits;
  // nothing until a reference is given.
  std::optional<msa::Type1Study> Type1() const;
  // The column whose stored values the report and the type 1 study take.
  int ReportColumn() const { return WorkingColumn(); }
  // The gauge R&R of the table; nothing without one.
  std::optional<msa::GaugeRRStudy> GaugeRR() const;
  // As GaugeRR, telling the user why there is none.
  std::optional<msa::GaugeRRStudy> RunGaugeRR();

  // Runs the current Computation and repaints (RefreshMainWindow).
  void RefreshMainWindow() { RefreshMainWindow(current); }
  void RefreshMainWindow(Computation computation);

  // ----- undo, redo and unsaved changes (src/core/undo.cpp) -----
  // An operation that changes the user's data (values, columns, limits,
  // parameters) calls RecordUndoStep() once, after the checks that may still
  // refuse the change and before its first change. Undo() then returns to
  // that state and refreshes; DataChanged() follows by itself.
  void RecordUndoStep();
  void Undo();  // Edit > Undo, Ctrl+Z
  void Redo();  // Edit > Redo, Ctrl+Y
  // Whether saving now would write other data than the last open or save
  // read or wrote; the built-in data at start count as saved.
  bool DataChanged() const;
  // Before replacing all data or ending the session: asks "Save changes?"
  // when the data changed, and saves on Yes. False: stop there (cancelled,
  // or the data could not be saved).
  bool AskToSaveChanges();
  // After data were read from a file (Open, Import): nothing to undo,
  // nothing changed.
  void StartNewHistory();

  // ----- services for Computations -----
  void SetTitle(const char* prefix, const char* czech, const char* english);
  void SetTitle(const std::string& title);
  void SetResultView(std::array<int, 16> entries);
  void MarkInputs(std::initializer_list<int> entries);
  bool Sample() const { return mode == CalcMode::Sample; }
  const std::string& Tr(const Text& text) const { return language == Language::English ? text.en : text.cs; }
  const std::string& YesWord() const { return yesWord; }
  const std::string& NoWord() const { return noWord; }
  double& V(int entry) { return reg.v(entry); }
  // Saves `T`, `LSL`, `USL` before a tolerance Computation changes them for
  // its own display, keeping the user's values across re-runs.
  void SaveTolerances();
  // Records the tolerances as this Computation wrote them.
  void NoteWrittenTolerances();

  // ----- data services -----
  void LoadColumn(int k);
  void StoreColumn(int k);
  // The matrix with the working copy stored into column k, as StoreColumn leaves it.
  void StoreColumnInto(DataMatrix& target, int k) const;
  void PrepareMultivariate();
  void ExchangeActiveColumnIfNeeded();  // the exchange of a newly typed `i`

  // ----- state (owned here for the whole run) -----
  UiPort& ui;
  Language language = Language::Czech;
  ParameterRegistry reg;
  ResultView resultView;
  std::string yesWord = " Ano ", noWord = " Ne  ";
  DataMatrix data;
  ActiveColumn col;
  FormatSettings format;
  CalcMode mode = CalcMode::Sample;
  CalcMode savedMode = CalcMode::Sample;
  Computation current = nullptr;
  GraphKind graph = GraphKind::None;
  std::string title;  // ComputationTitle
  std::string helpTopic = "pci_1";
  bool symmetricTolerance = true;
  int oneSidedVariant = 0;
  SavedTolerances saved;
  bool tolerancesSaved = false;
  int selectedParameterRow = 0;
  std::string currentFileName;
  bool askNameOnSave = true;
  std::string helpDirectory;  // where the help files live; empty: the current directory
  Random rng;
  MultivariateResults multi;
  ReportSettings report;
  ReportHeader reportHeader;
  study::Study study;
  MeasurementState measurement;
  MainView view;
  // Captions of the windows' controls by component name, in the current language.
  std::map<std::string, std::string> captions;

 private:
  void StartUp();
  void RegisterParameters(RegisterMode mode);
  void ApplyStartDefaults();
  void RestoreTolerances();
  double UserTolerance(int entry, double savedValue) const;
  void ForceSampleMode();
  void RestoreUserMode();
  void ExchangeIntoSample();
  void ExchangeIntoStatistics();
  void EnableDataEditing(bool on) { view.dataEditingEnabled = on; }
  void ShowParameterEditor(int row);
  void ShowParameterEditor(int row, const std::string& shownValue);
  void RebuildValueList();
  void SyncValueList();
  void PaintMainWindow();
  void RelabelInterface();
  void CopyHelpFile(const std::string& source, const std::string& destination);
  std::string HelpPath(const std::string& name) const;
  void ShowError(const Text& text);
  void ShowErrorText(const std::string& text);
  void ApplyParameterEdit(double v);
  // Value list editing (`Zmena`, `VkladPred`, `VkladZa`).
  void Zmena(int pos, double v);
  void VkladPred(int pos, double v);
  void VkladZa(int pos, double v);
  void InsertValue(int pos, double v);
  void DeleteValue(int pos);
  std::string ValueListLine(int i) const;
  std::string ElementText(double x) const;
  void ClearAllData();
  bool WriteTo(const std::string& fileName);
  WorkState CaptureWork() const;
  ParameterValues CurrentParameterValues() const;
  void RestoreWork(const WorkState& state);
  // The data as the next save would write them.
  DataMatrix DataAsSaved() const;
  EditHistory history_;
  DataMatrix lastSaved_;  // the data as the last open or save left them
  void SaveAsSequence();
  // The column whose values the working copy holds.
  int WorkingColumn() const;
  void StoreReportLimits(const ToleranceLimits& limits);
  // Import and paste (src/io/io_commands.cpp).
  void ShowImportProblem(const io::ImportProblem& problem);
  void ShowReadingNote(const io::ReadingNote& note);
  void ReplaceAllData(const io::ImportedTable& table);
  void ShowGaugeRefusal(const msa::Refusal& refusal);
  int BufferColumn() const;
  // Values the last tolerance run wrote into T, LSL, USL (NO_VALUE: none).
  SavedTolerances written_;
  Computation writtenBy_ = nullptr;
  Computation running_ = nullptr;  // the Computation RefreshMainWindow is running
  std::array<double, REGISTRY_SIZE + 1> beforeRun_{};  // tolerances as a run found them
  std::array<bool, REGISTRY_SIZE + 1> ownValue_{};     // ... and whether that was its own display value
};

// Number of the registry entry shown in grid row `row` (0-based).
inline int EntryAtRow(const App& app, int row) {
  return (row >= 0 && row < 16) ? app.resultView.entries[row] : P::Empty;
}

}  // namespace ketu
