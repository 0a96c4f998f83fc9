#include "core/app.h"

#include <cmath>

#include "core/captions.h"
#include "core/computations.h"
#include "core/format.h"
#include "core/test_rows.h"

namespace ketu {

namespace {

struct BuiltInColumn {
  double T, LSL, USL;
  std::array<double, 25> values;
};

// The data set every run starts with.
constexpr std::array<BuiltInColumn, 3> kBuiltInData{{
    {170, 110, 240, {143, 200, 160, 181, 148, 178, 162, 215, 161, 141, 175, 187, 187,
                     186, 172, 182, 177, 204, 178, 196, 160, 183, 179, 194, 181}},
    {50, 20, 80, {34.2, 57.0, 47.5, 53.4, 47.8, 51.5, 45.9, 59.1, 48.8, 47.3, 57.3, 58.5, 58.2,
                  57.0, 49.4, 57.2, 50.6, 55.1, 50.9, 57.9, 45.5, 53.9, 51.2, 57.5, 55.6}},
    {17, 11, 24, {18.3, 16.0, 20.0, 14.1, 18.8, 16.8, 17.2, 21.5, 16.1, 14.1, 17.5, 14.7, 18.7,
                  18.6, 17.2, 18.2, 18.7, 20.4, 17.8, 19.6, 16.0, 18.3, 17.9, 19.4, 17.1}},
}};

}  // namespace

App::App(UiPort& port, std::uint64_t seed, std::string helpDir)
    : ui(port), helpDirectory(std::move(helpDir)), rng(seed) {
  StartUp();
  StartNewHistory();
  Activate();
}

void App::StartUp() {
  language = Language::Czech;
  RegisterParameters(RegisterMode::Create);
  ApplyStartDefaults();
  yesWord = " Ano ";
  noWord = " Ne  ";

  data = DataMatrix{};
  data.columnCount = static_cast<int>(kBuiltInData.size());
  for (std::size_t c = 0; c < kBuiltInData.size(); ++c) {
    const int k = static_cast<int>(c) + 1;
    const BuiltInColumn& column = kBuiltInData[c];
    data.count[k] = static_cast<int>(column.values.size());
    data.T[k] = column.T;
    data.LSL[k] = column.LSL;
    data.USL[k] = column.USL;
    for (std::size_t i = 0; i < column.values.size(); ++i) data.values[k][i + 1] = column.values[i];
  }
  data.activeColumn = 1;
  data.loadedColumn = 0;
  LoadColumn(1);
  col.n = col.count;
  col.typedN = col.count;
  col.listNeedsRefill = false;

  // Parameters derived from the first column's tolerances.
  reg.v(P::d1) = reg.v(P::T) - reg.v(P::LSL);
  reg.v(P::d2) = reg.v(P::USL) - reg.v(P::T);
  reg.v(P::d) = reg.v(P::d2);
  reg.v(P::Xmax) = reg.v(P::USL);
  reg.v(P::Xmin) = reg.v(P::LSL);
  reg.v(P::X) = reg.v(P::d) / 2 + reg.v(P::T);

  mode = savedMode = CalcMode::Sample;
  format = FormatSettings{};
  graph = GraphKind::None;
  tolerancesSaved = false;
  currentFileName.clear();
  askNameOnSave = true;

  symmetricTolerance = true;
  current = NormalTwoSided;
  helpTopic = "pci_1";
  CopyHelpFile("KetuCZ.hlp", "Ketu.hlp");
  captions = StartCaptions();
  view.hintsVisible = true;
}

void App::RegisterParameters(RegisterMode registerMode) {
  reg.RegisterAll(registerMode, language);
  // A language switch keeps the user's tolerances: wiping the copy here
  // would let the next menu command write NO_VALUE into the limits.
  if (registerMode != RegisterMode::Rename) {
    saved = SavedTolerances{};
    written_ = SavedTolerances{};
  }
  for (int entry : {P::Empty, P::TargetZero, P::TargetInfinite, P::Conclusion, P::Verdict})
    reg.v(entry) = NO_VALUE;
  reg.v(P::alfa) = 0.05;
  reg.v(P::beta) = reg.v(P::alfa);
  reg.v(P::kDegree) = 1.0;
}

void App::ApplyStartDefaults() {
  reg.v(P::p) = 0.9;
  reg.v(P::CpmR) = 1.0;
  reg.v(P::K) = 1.0;
  reg.v(P::C) = 1.0;
  reg.v(P::kDegree) = 1.0;
  reg.v(P::kObs) = 10.0;
  reg.v(P::A) = 16.0;
  reg.v(P::A1) = 16.0;
  reg.v(P::A2) = 12.0;
}

// ----- Computation services -----

// Every refresh sets the title, so it is built in place.
void App::SetTitle(const char* prefix, const char* czech, const char* english) {
  title.assign(prefix);
  title.append(language == Language::English ? english : czech);
  title.resize(BytesOfChars(title, 56));
}

void App::SetTitle(const std::string& text) {
  title.assign(text, 0, BytesOfChars(text, 56));
}

void App::SetResultView(std::array<int, 16> entries) {
  resultView.entries = entries;
  for (int entry : entries) reg[entry].input = false;
  resultView.rowCount = 1;
  for (int slot = 16; slot >= 1; --slot) {
    if (entries[slot - 1] != P::Empty) {
      resultView.rowCount = slot;
      break;
    }
  }
}

void App::MarkInputs(std::initializer_list<int> entries) {
  for (int entry : entries) reg[entry].input = true;
}

void App::SaveTolerances() {
  // A value still holding what this Computation wrote in its previous run is
  // its own display value, not the user's: keep the user's copy then.
  const bool sameComputation = writtenBy_ == running_;
  auto save = [&](double& copy, double written, int entry) {
    const double now = reg.v(entry);
    ownValue_[entry] = sameComputation && written != NO_VALUE && now == written;
    if (!ownValue_[entry]) copy = now;
    beforeRun_[entry] = now;
  };
  save(saved.USL, written_.USL, P::USL);
  save(saved.LSL, written_.LSL, P::LSL);
  save(saved.T, written_.T, P::T);
  tolerancesSaved = true;
}

void App::NoteWrittenTolerances() {
  auto written = [&](int entry) {
    const double now = reg.v(entry);
    return now != beforeRun_[entry] || ownValue_[entry] ? now : NO_VALUE;
  };
  written_ = SavedTolerances{written(P::USL), written(P::LSL), written(P::T)};
  writtenBy_ = running_;
}

void App::RestoreTolerances() {
  // Skips copies that were never taken (NO_VALUE) rather than writing the
  // marker into the limits.
  if (saved.USL != NO_VALUE) reg.v(P::USL) = saved.USL;
  if (saved.LSL != NO_VALUE) reg.v(P::LSL) = saved.LSL;
  if (saved.T != NO_VALUE) reg.v(P::T) = saved.T;
  tolerancesSaved = false;
  written_ = SavedTolerances{};
}

// ----- data -----

void App::LoadColumn(int k) {
  if (k < 1 || k > MAX_COLUMNS) return;
  col.count = std::clamp(data.count[k], 0, MAX_VALUES);
  col.X = data.values[k];
  reg.v(P::LSL) = data.LSL[k];
  reg.v(P::USL) = data.USL[k];
  reg.v(P::T) = data.T[k];
  // These are the column's own limits: a later restore must not bring back
  // the limits of the column loaded before.
  saved = SavedTolerances{data.USL[k], data.LSL[k], data.T[k]};
  written_ = SavedTolerances{};
}

void App::StoreColumn(int k) { StoreColumnInto(data, k); }

void App::StoreColumnInto(DataMatrix& target, int k) const {
  if (k < 1 || k > MAX_COLUMNS) return;
  target.count[k] = col.count;
  target.values[k] = col.X;
  target.LSL[k] = UserTolerance(P::LSL, saved.LSL);
  target.USL[k] = UserTolerance(P::USL, saved.USL);
  target.T[k] = UserTolerance(P::T, saved.T);
}

// While a tolerance Computation shows limits of its own (a mirrored LSL, an
// infinite USL), the column keeps the user's.
double App::UserTolerance(int entry, double savedValue) const {
  return tolerancesSaved && savedValue != NO_VALUE ? savedValue : reg.v(entry);
}

void App::PrepareMultivariate() {
  col.n = col.count;
  StoreColumn(data.activeColumn);
  data.loadedColumn = data.activeColumn;
  mode = CalcMode::Sample;
}

void App::ExchangeActiveColumnIfNeeded() {
  if (data.activeColumn == data.loadedColumn) return;
  if (data.loadedColumn != 0) {
    col.listNeedsRefill = true;
    StoreColumn(data.loadedColumn);
  }
  LoadColumn(data.activeColumn);
  col.n = col.count;
  data.loadedColumn = data.activeColumn;
}

// The matrix view: the scroll bar's choice takes effect when it closes.
void App::MatrixViewOpened() {
  data.loadedColumn = data.activeColumn;
  StoreColumn(data.activeColumn);
}

void App::MatrixViewScrolled(int column) {
  if (column >= 1 && column <= data.columnCount) data.activeColumn = column;
}

void App::MatrixViewClosed() {
  LoadColumn(data.activeColumn);
  data.loadedColumn = data.activeColumn;
  col.n = col.count;
}

// ----- modes -----

void App::ExchangeIntoStatistics() { col.n = col.typedN; }

void App::ExchangeIntoSample() {
  col.typedN = col.n;
  col.n = col.count;
}

void App::ModeSwitchClicked(CalcMode newMode) {
  if (newMode != mode) {
    if (newMode == CalcMode::Sample)
      ExchangeIntoSample();
    else
      ExchangeIntoStatistics();
    mode = newMode;
  }
  // The user's choice is the mode the next menu command restores.
  savedMode = mode;
  view.modeShownSample = mode == CalcMode::Sample;
  EnableDataEditing(mode == CalcMode::Sample);
  RefreshMainWindow(current);
  ShowParameterEditor(view.gridCurrentRow);
}

void App::ForceSampleMode() {
  helpTopic.clear();
  // Only the mode the user chose is worth restoring: a second forced command
  // in a row would otherwise record the forced Sample mode as the user's.
  if (view.modeSwitchEnabled) savedMode = mode;
  if (mode == CalcMode::Statistics) ExchangeIntoSample();
  mode = CalcMode::Sample;
  view.modeSwitchEnabled = false;
  EnableDataEditing(true);
}

void App::RestoreUserMode() {
  helpTopic.clear();
  if (savedMode != mode) {
    if (savedMode == CalcMode::Sample)
      ExchangeIntoSample();
    else
      ExchangeIntoStatistics();
  }
  mode = savedMode;
  view.modeShownSample = mode == CalcMode::Sample;
  view.modeSwitchEnabled = true;
  EnableDataEditing(mode == CalcMode::Sample);
}

// ----- refresh and painting -----

void App::RefreshMainWindow(Computation computation) {
  if (computation != nullptr) {
    // Symbols the Shapiro-Wilk view shows under its own names must not
    // follow the user into any other view.
    if (computation != NormalityShapiroWilk) RestoreRegisteredSymbols(*this);
    running_ = computation;
    computation(*this);
    running_ = nullptr;
    // Arithmetic that overflows (infinity minus infinity, zero by zero)
    // yields NaN; what cannot be computed is NO_VALUE, and a NaN must reach
    // neither a display, nor another Computation, nor a saved file.
    for (int entry = 1; entry <= REGISTRY_SIZE; ++entry)
      if (std::isnan(reg.v(entry))) reg.v(entry) = NO_VALUE;
  }
  if (col.listNeedsRefill) {
    col.listNeedsRefill = false;
    RebuildValueList();
  }
  PaintMainWindow();
}

void App::PaintMainWindow() {
  view.graphEnabled = mode == CalcMode::Sample && graph != GraphKind::None;
  view.undoEnabled = history_.CanUndo();
  view.redoEnabled = history_.CanRedo();
  view.titleBold = CharCount(title) <= 44;
  view.titleText.assign("     ");
  view.titleText.append(title);
  const int rows = std::clamp(resultView.rowCount, 1, 16);
  view.gridHeight = 16 * rows + 5;
  // Rows are overwritten in place: every edit repaints, and the texts keep
  // their storage from one repaint to the next.
  view.grid.resize(rows);
  for (int r = 0; r < rows; ++r) {
    const int entry = resultView.entries[r];
    const TypPar& p = reg[entry];
    GridRow& row = view.grid[r];
    row.entry = entry;
    row.name = p.name;
    row.symbol = p.symbol;
    row.equals = p.equals ? "=" : "";
    FormatParameterInto(row.value, p, format);
    row.input = p.input ? "*" : "";
  }
  view.gridCurrentRow = std::clamp(view.gridCurrentRow, 0, rows - 1);
  ShowParameterEditor(view.gridCurrentRow, view.grid[view.gridCurrentRow].value);
  view.label8 = std::to_string(data.columnCount % 10);
  view.label9 = std::to_string(data.activeColumn % 10);
}

void App::ShowParameterEditor(int row) {
  const TypPar& p = reg[EntryAtRow(*this, row)];
  ShowParameterEditor(row, p.input ? FormatParameter(p, format) : std::string());
}

// `shownValue` is the row's value as the grid shows it.
void App::ShowParameterEditor(int row, const std::string& shownValue) {
  if (reg[EntryAtRow(*this, row)].input) {
    selectedParameterRow = row;
    view.edit2 = NormalizeNumberText(shownValue);
    view.edit2Visible = true;
  } else {
    view.edit2Visible = false;
  }
}

void App::SelectGridRow(int row) {
  view.gridCurrentRow = std::clamp(row, 0, std::max(0, resultView.rowCount - 1));
  ShowParameterEditor(view.gridCurrentRow);
}

void App::Activate() {
  RefreshMainWindow(current);
  RebuildValueList();
}

std::string App::ElementText(double x) const { return FormatElement(x, format); }

std::string App::ValueListLine(int i) const { return ketu::ValueListLine(i, col.X[i], format); }

void App::RebuildValueList() {
  view.listLines.clear();
  for (int i = 1; i <= col.count; ++i) view.listLines.push_back(ValueListLine(i));
  view.listSelection = col.count;
  view.edit3 = ElementText(col.count > 0 ? col.X[col.count] : 0.0);
}

// ----- messages -----

void App::ShowError(const Text& text) { ShowErrorText(Tr(text)); }

void App::ShowErrorText(const std::string& text) {
  ui.ShowError(text);
  // Closing the box makes the main window active again.
  Activate();
}

// A Computation not built yet shows its name and nothing else.
void PlaceholderView(App& app, const char* czech, const char* english) {
  app.graph = GraphKind::None;
  app.SetTitle("", czech, english);
  app.SetResultView({P::Empty, P::Empty, P::Empty, P::Empty, P::Empty, P::Empty, P::Empty, P::Empty, P::Empty,
                     P::Empty, P::Empty, P::Empty, P::Empty, P::Empty, P::Empty, P::Empty});
}

}  // namespace ketu
