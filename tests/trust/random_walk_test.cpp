// A user who does everything in any order: seeded random walks over the
// application model through the same actions the window offers, with the
// session's invariants checked after every step. A failure names the seed
// and the steps that led to it, so it can be replayed.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <deque>
#include <set>

#include "checks.h"
#include "core/format.h"
#include "files/data_file.h"
#include "trust/trust_support.h"

namespace ketu::trust {
namespace {

// Writes the shortest text that std::to_chars gives for a double; 32 characters hold any double in
// that form, and the string ends where to_chars stopped writing.
std::string Shortest(double x) {
  char buffer[32];
  return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, x).ptr);
}

// 24 characters hold any long long in decimal, sign included.
std::string Integer(long long x) {
  char buffer[24];
  return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, x).ptr);
}

// One seeded walk: each step clears the message boxes, runs one random action through the model's
// window actions, then checks the session. The last twelve actions are kept so a failure can be
// replayed.
class Walk {
 public:
  // The session gets the seed itself, and the walk's own generator gets seed * 7919 + 1; for seed
  // 1 that is 7920.
  explicit Walk(std::uint64_t seed) : session_(seed), rng_(seed * 7919 + 1) {}

  // Runs `steps` random actions; the first broken invariant ends the walk.
  void Run(int steps) {
    // step_ is a member so that Log and NewFileName can stamp the current step number, which
    // starts at 1.
    for (step_ = 1; step_ <= steps; ++step_) {
      // Cleared before every action, so ExpectErrors sees only the boxes that this one action
      // showed.
      session_.ui.errors.clear();
      Act();
      // A failure recorded by Expect is reported before the model's own invariants; FAIL() returns
      // from Run, so the walk stops at the first broken step.
      if (const fuzz::Fault fault = Checked()) {
        FAIL() << "step " << step_ << ": " << *fault << "\nlast steps:" << Trail();
      }
      // A Computation's own fault leaves the session sound (the model
      // turns its NaN into NO_VALUE): noted once, and the walk goes on.
      if (const fuzz::Fault fault = fuzz::ComputationFault(app()); fault && computationFaults_.insert(*fault).second)
        ADD_FAILURE() << "step " << step_ << ": " << *fault << "\nlast steps:" << Trail();
    }
  }

  // Counts calls to Log. An action that falls back to another returns before logging, so each step
  // adds one.
  int actions = 0;

 private:
  App& app() { return *session_.app; }
  // Used as an index into arrays of size n, so the value stays below n.
  std::uint32_t Below(std::uint32_t n) { return rng_.Below(n); }
  // True when the uniform draw falls below p; Chance(0.8) holds for about four draws in five.
  bool Chance(double p) { return rng_.Uniform01() < p; }

  // Puts each kept log line on its own indented line, for appending to failure messages.
  std::string Trail() const {
    std::string trail;
    for (const std::string& line : log_) trail += "\n  " + line;
    return trail;
  }

  // Keeps only the latest twelve lines, each prefixed with its step, and drops the oldest first.
  void Log(const std::string& line) {
    log_.push_back(Integer(step_) + ": " + line);
    if (log_.size() > 12) log_.pop_front();
    ++actions;
  }

  // Numbers as users type them: plain, with decimal commas and thousands
  // blanks, in exponent form, at the edges of every range; and texts that
  // are no numbers at all.
  std::string TypedText() {
    // Texts a number reader must refuse or treat as edge cases: empty, blank, spelled-out
    // specials, malformed signs and exponents, and exponents beyond the double range.
    static const char* const kGarbage[] = {
        "", " ", "abc", "nan", "NaN", "inf", "-Infinity", "0x10", "1.5abc", "1;2", ",", ".", "-", "+", "e5", "1e",
        "--1", "1..2", "1e309", "-1e309", "1e-400", "5D-0", "1,5,5", "\t", "١٢", "1 e5"};
    // Edge values, including the sentinel NO_VALUE typed as text.
    static const double kEdges[] = {0,      -0.0,  1,     -1,     0.5,    2.5,    3.5,   5,      6,     10,    1000,
                                    1001,   65535, 65536, 1e36,   1e37,   -1e37,  1e38,  1e300,  -1e300, 1e-12, 1e-320,
                                    0.002,  0.1,   0.9,   0.995,  1.7976931348623157e308, 2.2250738585072014e-308, NO_VALUE};
    // Below(8) draws 0 to 7; 6 and 7 both reach the default, so plain three-decimal values come up
    // twice as often as each other case.
    switch (Below(8)) {
      case 0: return kGarbage[Below(std::size(kGarbage))];
      case 1: return Shortest(kEdges[Below(std::size(kEdges))]);
      // Integers from -5 to 15.
      case 2: return Integer(static_cast<long long>(Below(21)) - 5);
      case 3: {
        // A decimal comma and blanks between the thousands.
        std::string text = Shortest(std::round(rng_.Uniform01() * 1e7) / 100);
        std::replace(text.begin(), text.end(), '.', ',');
        if (text.size() > 4) text.insert(text.size() > 7 ? text.size() - 6 : 1, " ");
        return text;
      }
      // A value in [-0.5, 0.5) scaled by 10 to a power from -20 to 19.
      case 4: return Shortest((rng_.Uniform01() - 0.5) * std::pow(10.0, static_cast<double>(Below(40)) - 20));
      // Up to 400 nines; runs of 309 or more exceed the largest double.
      case 5: return std::string(1 + Below(400), '9');
      // Values from 0 to 300 with at most three decimals.
      default: return Shortest(std::round((rng_.Uniform01() * 300) * 1000) / 1000);
    }
  }

  // A roll of 0 to 99 picks the action by weighted bands. Set takes rolls 12 to 39 (28 in 100),
  // Value 15, Menu 12, and Graph the last 3.
  void Act() {
    const std::uint32_t roll = Below(100);
    if (roll < 12) return Menu();
    if (roll < 40) return Set();
    if (roll < 44) return Mode();
    if (roll < 46) return Language();
    if (roll < 48) return Decimals();
    if (roll < 51) return Column();
    if (roll < 66) return Value();
    if (roll < 71) return Select();
    if (roll < 77) return Delete();
    if (roll < 78) return Fill();
    if (roll < 79) return Drain();
    if (roll < 83) return OpenGood();
    if (roll < 87) return OpenBad();
    if (roll < 91) return SaveAs();
    if (roll < 93) return Save();
    if (roll < 95) return New();
    if (roll < 97) return UndoRedo();
    return Graph();
  }

  // One time in twenty the item is "Jazyk1" instead of a listed one; either way the app must know
  // the item it was given.
  void Menu() {
    const auto items = fuzz::MenuItems();
    const std::string item = Below(20) == 0 ? "Jazyk1" : std::string(items[Below(static_cast<std::uint32_t>(items.size()))]);
    Log("menu " + item);
    app().MenuCommand(item);
    Expect(app().HasMenuItem(item), "the menu item " + item + " is unknown");
  }

  // Only grid rows whose registry entry is an input can be typed into; with none, the step becomes
  // a menu command.
  void Set() {
    std::vector<int> rows;
    for (int r = 0; r < static_cast<int>(app().view.grid.size()); ++r)
      if (app().reg[app().view.grid[r].entry].input) rows.push_back(r);
    if (rows.empty()) return Menu();
    const int row = rows[Below(static_cast<std::uint32_t>(rows.size()))];
    const std::string text = TypedText();
    Log("set #" + Integer(app().view.grid[row].entry) + " \"" + text + "\"");
    app().SelectGridRow(row);
    app().SetParameterEditorText(text);
    app().ConfirmParameterEdit();
    std::string copy = text;
    // Works on a copy because ReadTypedNumber takes the text by non-const reference. An empty text
    // must show NoNumberKeepOld, an unreadable one NoNumber, and a readable one no box.
    const Text* expected = text.empty() ? &msg::NoNumberKeepOld : !ReadTypedNumber(copy) ? &msg::NoNumber : nullptr;
    ExpectErrors(expected ? std::vector<std::string>{app().Tr(*expected)} : std::vector<std::string>{});
  }

  void Mode() {
    // With the mode switch disabled, the step switches the language instead.
    if (!app().view.modeSwitchEnabled) return Language();
    const CalcMode mode = Chance(0.5) ? CalcMode::Sample : CalcMode::Statistics;
    Log(mode == CalcMode::Sample ? "mode sample" : "mode statistics");
    app().ModeSwitchClicked(mode);
  }

  void Language() {
    Log("lang");
    app().SwitchLanguage();
  }

  void Decimals() {
    // p of 10 and e of 7 stand for exponent form. Otherwise parameters get 0 to 9 decimals and
    // elements 0 to 6.
    const int p = Below(11), e = Below(8);
    const int parameters = p == 10 ? EXPONENT_FORM : p;
    const int elements = e == 7 ? EXPONENT_FORM : e;
    Log("decimals " + Integer(parameters) + " " + Integer(elements));
    app().SetParameterDecimals(parameters);
    app().SetElementDecimals(elements);
    app().Activate();
  }

  void Column() {
    if (!app().view.dataEditingEnabled) return Mode();
    // Column numbers are 1-based, from 1 to columnCount; the view is opened, scrolled to the
    // column and closed, as a user would.
    const int column = 1 + static_cast<int>(Below(static_cast<std::uint32_t>(app().data.columnCount)));
    Log("column " + Integer(column));
    app().MatrixViewOpened();
    app().MatrixViewScrolled(column);
    app().MatrixViewClosed();
    app().Activate();
  }

  void Value() {
    if (!app().view.dataEditingEnabled) return Set();
    // kModes and kNames are parallel: index m picks both the mode and its log name.
    static const EditMode kModes[] = {EditMode::Add, EditMode::AddUnder, EditMode::Change};
    static const char* const kNames[] = {"add", "under", "change"};
    const std::uint32_t m = Below(3);
    const std::string text = TypedText();
    Log("edit-mode " + std::string(kNames[m]) + " value \"" + text + "\"");
    const int before = app().col.count;
    app().SetEditMode(kModes[m]);
    app().SetValueEditorText(text);
    app().StoreEditedValue();
    std::string copy = text;
    const bool number = !text.empty() && ReadTypedNumber(copy).has_value();
    // Change on an empty list still adds a value, so only then does Change grow the list.
    const bool adds = kModes[m] != EditMode::Change || before == 0;
    std::vector<std::string> expected;
    if (!text.empty() && !number) expected.push_back(app().Tr(msg::NoNumber));
    // Adding a readable number to a full list must show TooManyNumbers; Change replaces a value
    // and never does.
    if (number && kModes[m] != EditMode::Change && before >= MAX_VALUES) expected.push_back(app().Tr(msg::TooManyNumbers));
    ExpectErrors(expected);
    // Example: before = 0, Change, "5" gives a count of 1; before = MAX_VALUES, Add, "5" leaves
    // the count unchanged.
    const int grown = number && adds && before < MAX_VALUES ? 1 : 0;
    Expect(app().col.count == before + grown, "the value list went from " + Integer(before) + " to " + Integer(app().col.count) + " values");
  }

  void Select() {
    // List lines are 1-based; with editing off or an empty list, the step becomes a value edit.
    if (!app().view.dataEditingEnabled || app().view.listLines.empty()) return Value();
    const int line = 1 + static_cast<int>(Below(static_cast<std::uint32_t>(app().view.listLines.size())));
    Log("select " + Integer(line));
    app().SelectListLine(line);
  }

  void Delete() {
    if (!app().view.dataEditingEnabled) return Set();
    Log("delete");
    const int before = app().col.count;
    // A value goes only when a line is selected (listSelection of 1 or more) and the list is not
    // empty.
    const bool selected = app().view.listSelection >= 1;
    app().DeleteSelectedValue();
    Expect(app().col.count == before - (selected && before > 0 ? 1 : 0), "Delete left " + Integer(app().col.count) + " of " + Integer(before) + " values");
  }

  // Undo and redo in any order; an undo with a redo after it returns to
  // the same data.
  void UndoRedo() {
    // Undo alone has chance 0.3, redo alone 0.7 × 0.3 = 0.21, and the undo-redo pair the remaining
    // 0.49.
    if (Chance(0.3)) {
      Log("undo");
      return app().Undo();
    }
    if (Chance(0.3)) {
      Log("redo");
      return app().Redo();
    }
    Log("undo redo");
    const bool undoable = app().view.undoEnabled;
    // Copies of the matrix and active column taken before the pair, for comparison afterwards.
    const auto before = std::make_unique<DataMatrix>(app().data);
    const auto column = std::make_unique<ActiveColumn>(app().col);
    app().Undo();
    app().Redo();
    // When nothing was undoable beforehand, the pair is not checked.
    if (!undoable) return;
    // Compares count + 1 elements of X, from index 0 through index count.
    Expect(app().col.count == column->count && std::equal(app().col.X.begin(), app().col.X.begin() + 1 + column->count, column->X.begin()),
           "undo and redo changed the active column");
    Expect(SameSavedData(app().data, *before), "undo and redo changed the data matrix");
  }

  // The value list filled up to its 1000 values, one Add at a time.
  void Fill() {
    if (!app().view.dataEditingEnabled) return Set();
    Log("value (add up to 1000 values)");
    app().SetEditMode(EditMode::Add);
    // Adds values from 0 to 100 with two decimals until the list holds MAX_VALUES.
    while (app().col.count < MAX_VALUES) {
      app().SetValueEditorText(Shortest(std::round(rng_.Uniform01() * 1e4) / 100));
      app().StoreEditedValue();
    }
    app().SetValueEditorText("1");
    app().StoreEditedValue();  // one too many
    ExpectErrors({app().Tr(msg::TooManyNumbers)});
  }

  // ... and emptied down to no values, one Delete at a time.
  void Drain() {
    if (!app().view.dataEditingEnabled) return Set();
    Log("delete (every value)");
    while (app().col.count > 0) {
      // Selects a random line from 1 to count before each delete.
      app().SelectListLine(1 + static_cast<int>(Below(static_cast<std::uint32_t>(app().col.count))));
      app().DeleteSelectedValue();
    }
  }

  // Builds 1 to MAX_COLUMNS columns. Each has the common length (MAX_VALUES one time in ten, else
  // 1 to 60) or, one time in five, a random length from 0 to that. For column 2 with centre 10,
  // values lie in [9, 11), LSL is 7, T is 10 and USL is 13; limits sometimes become ±1e37.
  std::unique_ptr<DataMatrix> RandomMatrix() {
    auto data = std::make_unique<DataMatrix>();
    data->columnCount = 1 + static_cast<int>(Below(MAX_COLUMNS));
    const int largest = Chance(0.1) ? MAX_VALUES : 1 + static_cast<int>(Below(60));
    for (int j = 1; j <= data->columnCount; ++j) {
      data->count[j] = Chance(0.2) ? static_cast<int>(Below(largest + 1)) : largest;
      // One time in five the centre is 10 to a power from -300 to 299.
      const double centre = Chance(0.8) ? 5 * j : std::pow(10.0, static_cast<double>(Below(600)) - 300);
      for (int i = 1; i <= data->count[j]; ++i) data->values[j][i] = centre + (rng_.Uniform01() - 0.5) * centre * 0.2;
      data->T[j] = centre;
      data->LSL[j] = Chance(0.1) ? -1e37 : centre * 0.7;
      data->USL[j] = Chance(0.1) ? 1e37 : centre * 1.3;
    }
    return data;
  }

  // The step number makes each file name distinct, e.g. "open37.ktd" at step 37.
  std::string NewFileName(const char* extension) { return folder_.File("open" + Integer(step_) + extension); }

  void OpenGood() {
    auto data = RandomMatrix();
    FormatSettings exact;
    exact.elementDecimals = EXPONENT_FORM;  // the shortest exact text: the file holds these very numbers
    // Column 1's count is written as the file's data count, which is why the active column must
    // match it after opening.
    const int dataCount = data->count[1];
    const std::string path = NewFileName(".ktd");
    WriteBytes(path, NativeFileText(*data, dataCount, exact));
    Log("open " + path + " (k = " + Integer(data->columnCount) + ", n = " + Integer(dataCount) + ")");
    session_.Open(path);
    ExpectErrors({});
    Expect(app().data.columnCount == data->columnCount, "k differs after opening");
    for (int j = 1; j <= data->columnCount; ++j) {
      Expect(app().data.count[j] == data->count[j], "count of column " + Integer(j) + " differs after opening");
      for (int i = 1; i <= data->count[j]; ++i)
        Expect(app().data.values[j][i] == data->values[j][i], "X[" + Integer(j) + "][" + Integer(i) + "] differs after opening");
    }
    Expect(app().col.count == data->count[1], "column 1 is not the active column after opening");
    // Removed so the scratch folder does not fill up across steps.
    std::filesystem::remove(path);
  }

  // A sound file damaged as disks and editors damage files, or a text table.
  void OpenBad() {
    auto data = RandomMatrix();
    std::string text = NativeFileText(*data, data->count[1], app().format);
    const char* extension = ".ktd";
    // Five damages: cut at a random length, one byte overwritten with any byte value, "nan" or
    // "1e999" inserted, a text table, or a bare head line.
    switch (Below(5)) {
      // Any length from 0 to the full size.
      case 0: text.resize(Below(static_cast<std::uint32_t>(text.size()) + 1)); break;
      case 1: text[Below(static_cast<std::uint32_t>(text.size()))] = static_cast<char>(Below(256)); break;
      case 2: text.insert(Below(static_cast<std::uint32_t>(text.size())), Chance(0.5) ? "nan" : "1e999"); break;
      case 3: {
        // The values as a spreadsheet's text table, line ends of any kind.
        static const char* const kEnds[] = {"\r\n", "\r", "\n"};
        const char* end = kEnds[Below(3)];
        text.clear();
        // 0 to 1199 rows of 1 to 6 tab-separated values. One row in a hundred gets a trailing "
        // 7", and half the tables use decimal commas.
        const int rows = static_cast<int>(Below(1200)), columns = 1 + static_cast<int>(Below(6));
        for (int r = 0; r < rows; ++r) {
          for (int c = 0; c < columns; ++c) text += (c ? "\t" : "") + Shortest(std::round(rng_.Uniform01() * 1e5) / 1e3);
          if (Chance(0.01)) text += " 7";
          text += end;
        }
        if (Chance(0.5)) std::replace(text.begin(), text.end(), '.', ',');
        extension = ".txt";
        break;
      }
      default: {
        // Head lines followed by two value lines.
        static const char* const kHeads[] = {"6 1", "-1 1", "3.5 2", "1 1001", "1 65536", "2 3\r\n 5 1001", "", ("\xEF\xBB\xBF" "1 1")};
        text = std::string(kHeads[Below(std::size(kHeads))]) + "\r\n 1\r\n 2\r\n";
      }
    }
    const std::string path = NewFileName(extension);
    WriteBytes(path, text);
    Log("open " + path + " (damaged, " + Integer(static_cast<long long>(text.size())) + " bytes)");
    session_.Open(path);
    // Each box must be a reader message or the listed text, and at most two may appear.
    for (const std::string& error : session_.ui.errors)
      Expect(fuzz::IsReaderMessage(error) || error == "Příliš mnoho dat", "opening showed \"" + error + "\"");
    Expect(session_.ui.errors.size() <= 2, "opening showed more than two boxes");
    std::filesystem::remove(path);
  }

  // The data as the file should hold them: the model's matrix with the
  // active column stored, as saving does.
  void CheckSavedFile(const std::string& path) {
    // Reads the file back as native format whatever its name, then expects the same data count,
    // column count, counts, values and limits as the model.
    auto back = std::make_unique<DataMatrix>();
    const ReadReport report = ReadDataFile(path, ".KTD", *back);
    Expect(report.outcome == ReadOutcome::Ok, "the saved file reads with \"" + report.message + "\"");
    Expect(report.dataCount == app().col.count, "the saved data count differs");
    const DataMatrix& data = app().data;
    Expect(back->columnCount == data.columnCount, "the saved k differs");
    for (int j = 1; j <= data.columnCount; ++j) {
      Expect(back->count[j] == data.count[j], "the saved count of column " + Integer(j) + " differs");
      // Stops at the shorter column so a count already reported as different is not read past.
      for (int i = 1; i <= std::min(data.count[j], back->count[j]); ++i) {
        // The file keeps the display decimals unless that would change a value.
        Expect(back->values[j][i] == data.values[j][i], "saved X[" + Integer(j) + "][" + Integer(i) + "] = " +
                                                            Shortest(data.values[j][i]) + " reads back as " +
                                                            Shortest(back->values[j][i]));
      }
      Expect(back->LSL[j] == data.LSL[j] && back->T[j] == data.T[j] && back->USL[j] == data.USL[j],
             "the saved limits of column " + Integer(j) + " differ");
    }
  }

  void SaveAs() {
    // Names with lower- and upper-case extensions, no extension, and extensions with extra
    // characters.
    static const char* const kNames[] = {"a.ktd", "b.KTD", "c.txt", "d.TXT5", "e", "f.ktd5"};
    const std::string name = kNames[Below(std::size(kNames))];
    const std::string path = folder_.File(name);
    Log("save-as " + name);
    // Remembers whether the file existed and its bytes, so a refused .txt save can be shown to
    // leave it as it was.
    const bool existed = std::filesystem::exists(path);
    const std::string old = existed ? ReadBytes(path) : std::string();
    session_.SaveAs(path);
    if (FileExtension(path) == ".TXT") {
      ExpectErrors({app().Tr(msg::TxtCannotBeUsed)});
      Expect(std::filesystem::exists(path) == existed && (!existed || ReadBytes(path) == old), "a .txt name was written");
      return;
    }
    ExpectErrors({});
    CheckSavedFile(path);
  }

  void Save() {
    const std::string path = folder_.File("s.ktd");
    Log("save");
    // The preset name answers a save dialog if one opens; the dialog count before and after tells
    // whether Save asked.
    session_.ui.saveName = path;
    const int dialogs = session_.ui.saveDialogs;
    // Save must ask when there is no current file name or askNameOnSave is set.
    const bool shouldAsk = app().currentFileName.empty() || app().askNameOnSave;
    app().Save();
    const bool asked = session_.ui.saveDialogs > dialogs;
    session_.ui.saveName.reset();
    Expect(asked == shouldAsk, asked ? "Save asked for a name" : "Save did not ask for a name");
    ExpectErrors({});
    // Without asking, Save writes the native format even under a .txt name.
    CheckSavedFile(asked ? path : app().currentFileName);
  }

  void New() {
    // Half the time everything is cleared, half only the values. The queued answers are Yes (four
    // times in five) or Cancel, then No.
    const bool all = Chance(0.5);
    const bool yes = Chance(0.8);
    Log(std::string(all ? "new-all" : "new-xi") + (yes ? "" : " (cancelled)"));
    session_.ui.answers = {yes ? Answer::Yes : Answer::Cancel, Answer::No};
    if (all)
      app().NewAll();
    else
      app().NewXi();
    session_.ui.answers.clear();
    // Only a confirmed New is checked, for an empty list and a single column.
    if (yes) Expect(app().col.count == 0 && app().data.columnCount == 1, "New left data behind");
  }

  void Graph() {
    // With the graph disabled, the step becomes a menu command.
    if (!app().view.graphEnabled) return Menu();
    Log("graph");
    if (const fuzz::Fault fault = fuzz::DrawnTextFault(app())) Expect(false, *fault);
  }

  // Keeps only the first failure until Checked takes it; an empty description becomes a generic
  // one.
  void Expect(bool ok, const std::string& what) {
    if (!ok && !failure_) failure_ = what.empty() ? "an expectation failed" : what;
  }

  // The boxes must match exactly, in order and number.
  void ExpectErrors(const std::vector<std::string>& expected) {
    if (session_.ui.errors == expected) return;
    std::string shown;
    for (const std::string& e : session_.ui.errors) shown += " \"" + e + "\"";
    Expect(false, "message boxes:" + (shown.empty() ? std::string(" none") : shown));
  }

  // std::exchange hands over the recorded failure and clears it in the same step.
  fuzz::Fault Checked() {
    if (failure_) return std::exchange(failure_, std::nullopt);
    return fuzz::AppFault(app());
  }

  // Declared before rng_, so the session is built first, as the constructor's initializer list
  // lists them.
  Session session_;
  Random rng_;
  ScratchFolder folder_;
  int step_ = 0;
  std::deque<std::string> log_;
  fuzz::Fault failure_;
  // Holds computation fault texts already reported, so each is noted once per walk.
  std::set<std::string> computationFaults_;
};

// Seeds run as separate tests, so that they run side by side.
constexpr int STEPS_PER_WALK = 2500;

// The parameter is the walk's seed.
class TrustRandomWalk : public ::testing::TestWithParam<std::uint64_t> {};

// Each seed walks STEPS_PER_WALK steps and records how many actions were logged.
TEST_P(TrustRandomWalk, InvariantsHoldAfterEveryAction) {
  Walk walk(GetParam());
  walk.Run(STEPS_PER_WALK);
  RecordProperty("actions", walk.actions);
}

// Range(1, 9) excludes its end, giving seeds 1 to 8 as eight separate tests.
INSTANTIATE_TEST_SUITE_P(Seeds, TrustRandomWalk, ::testing::Range<std::uint64_t>(1, 9));

}  // namespace
}  // namespace ketu::trust
