// Import of a wide table into the study.
#include <variant>

#include "core/app.h"
#include "io/wide_table.h"

namespace ketu {

namespace {

// %1 and %2 stand for the problem's details.
const Text kCannotRead{"Soubor nelze přečíst: %1.", "The file cannot be read: %1."};
const Text kTooLarge{"Soubor má %1 bajtů, víc, než studie načte.", "The file has %1 bytes, more than a study reads."};
const Text kNulByte{"Soubor obsahuje bajt NUL: není to text ani sešit .xlsx.",
                    "The file holds a NUL byte: it is neither text nor an .xlsx workbook."};
const Text kUnclosedQuote{"Řádek %1, sloupec %2: uvozovky se nikde neuzavírají.",
                          "Row %1, column %2: a quote that is never closed."};
const Text kNotAWorkbook{"Soubor není čitelný sešit .xlsx (%1).", "The file is no readable .xlsx workbook (%1)."};
const Text kEncrypted{"Sešit je chráněn heslem nebo je ve starém formátu .xls.",
                      "The workbook is protected by a password or in the old .xls format."};
const Text kDamaged{"Sešit je poškozen: %1.", "The workbook is damaged: %1."};
const Text kFormulaWithoutValue{"Buňka %1: vzorec nemá uložený výsledek (sešit nebyl přepočítán).",
                                "Cell %1: the formula has no stored result (the workbook was never calculated)."};
const Text kLimitsRowTwice{"Řádek %1: druhý řádek meze „%2“.", "Row %1: a second row for the limit \"%2\"."};
const Text kBadColumnList{"„%1“ není seznam sloupců (například 3,5-9,12).",
                          "\"%1\" is no column list (for example 3,5-9,12)."};
const Text kColumnAbsent{"Sloupec %1 v tabulce není.", "Column %1 is not in the table."};
const Text kColumnListedTwice{"Sloupec %1 je v seznamu dvakrát.", "Column %1 is listed twice."};
const Text kColumnSkipped{"Sloupec %1 není znak: %2.", "Column %1 is no characteristic: %2."};
const Text kNoCharacteristic{"Tabulka neobsahuje žádný znak (sloupec čísel).",
                             "The table holds no characteristic (a column of numbers)."};
const Text kTooManyCharacteristics{"Tabulka má %1 znaků, studie pojme nejvýše 16384.",
                                   "The table has %1 characteristics; a study holds at most 16384."};
const Text kTooManyValues{"Sloupec %1 má %2 hodnot, znak pojme nejvýše 1048576.",
                          "Column %1 holds %2 values; a characteristic holds at most 1048576."};
const Text kTooManyValuesInAll{"Tabulka má %1 hodnot, studie pojme nejvýše 50000000.",
                               "The table holds %1 values; a study holds at most 50000000."};
// The leading space lets this sentence be appended directly after any problem text.
const Text kStudyUnchanged{" Studie zůstává beze změny.", " The study stays as it was."};
const Text kSummaryRows{"Řádky pod daty s popisem v prvním sloupci jsou souhrny, ne díly, a nebyly načteny: %1.",
                        "Rows under the data labelled in the first column are summaries, not parts, and were left out: %1."};

// The texts are static locals because a reference to them is returned. The return after the switch
// covers a value outside the listed reasons.
const Text& ReasonText(study::SkipReason reason) {
  static const Text kLabels{"popisky mezí", "limits labels"};
  static const Text kEmpty{"žádné hodnoty", "no values"};
  static const Text kText{"text", "text"};
  static const Text kDate{"data nebo časy", "dates or times"};
  static const Text kIndex{"pořadová čísla", "sample numbers"};
  static const Text kLimits{"LSL není pod USL", "LSL is not below USL"};
  switch (reason) {
    case study::SkipReason::Labels: return kLabels;
    case study::SkipReason::Empty: return kEmpty;
    case study::SkipReason::Text: return kText;
    case study::SkipReason::Date: return kDate;
    case study::SkipReason::Index: return kIndex;
    case study::SkipReason::Limits: return kLimits;
  }
  return kText;
}

// Only %1 and %2 are filled, and any other % is kept. The search resumes past each inserted value,
// so a column name holding %2 stays literal. second defaults to empty for texts with one detail.
std::string Fill(std::string text, const std::string& first, const std::string& second = {}) {
  for (std::size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at)) {
    const char digit = at + 1 < text.size() ? text[at + 1] : '\0';
    if (digit != '1' && digit != '2') {
      ++at;
      continue;
    }
    const std::string& value = digit == '1' ? first : second;
    text.replace(at, 2, value);
    at += value.size();
  }
  return text;
}

// 1 is A, 26 is Z, 27 is AA, 28 is AB; zero or less gives an empty string.
std::string ColumnLetters(int column) {
  std::string letters;
  for (; column > 0; column = (column - 1) / 26) letters.insert(letters.begin(), static_cast<char>('A' + (column - 1) % 26));
  return letters;
}

// "7 (G)": the position in a text row, the letters a spreadsheet shows.
std::string ColumnName(int column) { return std::to_string(column) + " (" + ColumnLetters(column) + ")"; }

// Each kind picks its own details. Problems in a text show the row and the column as number and
// letters, and FormulaWithoutValue shows a cell reference such as C12. ColumnAbsent and
// ColumnListedTwice show the bare column number. row, count and column are built up front even for
// kinds that use none of them.
std::string Describe(const App& app, const io::WideProblem& problem) {
  using K = io::WideProblem::Kind;
  const std::string row = std::to_string(problem.row), count = std::to_string(problem.count);
  const std::string column = ColumnName(problem.column);
  switch (problem.kind) {
    case K::CannotRead: return Fill(app.Tr(kCannotRead), problem.text);
    case K::FileTooLarge: return Fill(app.Tr(kTooLarge), count);
    case K::NulByte: return app.Tr(kNulByte);
    case K::UnclosedQuote: return Fill(app.Tr(kUnclosedQuote), row, column);
    case K::NotAWorkbook: return Fill(app.Tr(kNotAWorkbook), problem.text);
    case K::EncryptedWorkbook: return app.Tr(kEncrypted);
    case K::DamagedWorkbook: return Fill(app.Tr(kDamaged), problem.text);
    case K::FormulaWithoutValue: return Fill(app.Tr(kFormulaWithoutValue), ColumnLetters(problem.column) + row);
    case K::LimitsRowTwice: return Fill(app.Tr(kLimitsRowTwice), row, problem.text);
    case K::BadColumnList: return Fill(app.Tr(kBadColumnList), problem.text);
    case K::ColumnAbsent: return Fill(app.Tr(kColumnAbsent), std::to_string(problem.column));
    case K::ColumnListedTwice: return Fill(app.Tr(kColumnListedTwice), std::to_string(problem.column));
    // %2 takes the translated reason, such as `dates or times`.
    case K::ColumnSkipped: return Fill(app.Tr(kColumnSkipped), column, app.Tr(ReasonText(problem.reason)));
    case K::NoCharacteristic: return app.Tr(kNoCharacteristic);
    case K::TooManyCharacteristics: return Fill(app.Tr(kTooManyCharacteristics), count);
    case K::TooManyValues: return Fill(app.Tr(kTooManyValues), column, count);
    case K::TooManyValuesInAll: return Fill(app.Tr(kTooManyValuesInAll), count);
  }
  return app.Tr(kNoCharacteristic);
}

// "52 Mean, 53 Max, 54 Cpk"
std::string SummaryList(const std::vector<io::SummaryRow>& rows) {
  // An empty list yields an empty string; ImportStudy calls this only when summary rows exist.
  std::string list;
  for (const io::SummaryRow& row : rows) list += (list.empty() ? "" : ", ") + std::to_string(row.row) + " " + row.label;
  return list;
}

}  // namespace

bool App::ImportStudy(const std::string& path, const std::string& columns) {
  // An empty column string means no list. A non-empty one is parsed before the file is opened, so
  // a bad list is reported without reading the file.
  std::optional<io::ColumnList> list;
  if (!columns.empty()) {
    auto parsed = io::ParseColumnList(columns);
    if (const auto* problem = std::get_if<io::WideProblem>(&parsed)) {
      ShowErrorText(Describe(*this, *problem) + Tr(kStudyUnchanged));
      return false;
    }
    list = std::move(std::get<io::ColumnList>(parsed));
  }
  // On any problem the study is left untouched, and kStudyUnchanged tells the user so.
  io::WideImport imported = io::ReadWideTableFile(path, list);
  if (!imported.table) {
    ShowErrorText(Describe(*this, imported.problem) + Tr(kStudyUnchanged));
    return false;
  }
  // The characteristics and skipped columns are moved in from the import, replacing what the study
  // held. The summary-row box is shown only when rows were left out.
  study.characteristics = std::move(imported.table->characteristics);
  study.skipped = std::move(imported.table->skipped);
  if (!imported.table->summaryRows.empty()) {
    ui.ShowInfo(Fill(Tr(kSummaryRows), SummaryList(imported.table->summaryRows)));
    Activate();
  }
  return true;
}

}  // namespace ketu
