/*
 * Runs binomial or Poisson capability on columns 1 and 2 of the data matrix as it would be saved,
 * and turns a refusal into a message in the session's language with its row filled in.
 * BinomialOfColumns and PoissonOfColumns return the refusal itself; the two *CapabilityOfColumns
 * functions pass it to Shown, which shows it in an error box, activates the main window again and
 * returns nothing.
 */
#include "report/attribute_commands.h"

#include <algorithm>
#include <string>
#include <variant>

#include "core/app.h"
#include "report/attribute_texts.h"

namespace ketu {

namespace {

const Text& RefusalText(const AttributeRefusal& refusal) {
  namespace t = attribute_text;
  using P = AttributeProblem;
  // Row 0 marks a refusal of the constant size N rather than of a data row, so the two size
  // problems switch to the constant wording.
  const bool constant = refusal.row == 0;
  switch (refusal.problem) {
    case P::NoCounts: return t::NoCounts;
    case P::SizesDoNotMatch: return t::SizesDoNotMatch;
    case P::CountNegative: return t::CountNegative;
    case P::CountNotWhole: return t::CountNotWhole;
    case P::SizeNotPositive: return constant ? t::ConstantNotPositive : t::SizeNotPositive;
    case P::SizeNotWhole: return constant ? t::ConstantNotWhole : t::SizeNotWhole;
    case P::MoreDefectivesThanSize: return t::MoreDefectivesThanSize;
  }
  // Reached only for a problem value outside the enum.
  return t::NoCounts;
}

std::string WithRow(std::string text, int row) {
  // Replaces the first "{row}" only (5 is its length): "Row {row}: ..." with row 4 gives "Row 4:
  // ..."; a text without it stays as it is.
  const auto at = text.find("{row}");
  if (at != std::string::npos) text.replace(at, 5, std::to_string(row));
  return text;
}

// Column k of `matrix` (empty beyond its columns).
std::span<const double> Column(const DataMatrix& matrix, int k) {
  // The column's values start at index 1 of its vector; the count is clamped to 0..MAX_VALUES so a
  // bad count cannot reach past the data.
  if (k > matrix.columnCount) return {};
  return {matrix.values[k].data() + 1, static_cast<std::size_t>(std::clamp(matrix.count[k], 0, MAX_VALUES))};
}

// The matrix as the next save would write it: the value list's edits
// stored into the column they came from (start-up and Open load column 1
// without recording it).
DataMatrix MatrixAsSaved(const App& app) {
  DataMatrix matrix = app.data;
  // A loadedColumn of 0 means the list was loaded without recording its column, so the active
  // column takes the edits; either is clamped to 1..MAX_COLUMNS.
  const int working = app.data.loadedColumn != 0 ? app.data.loadedColumn : app.data.activeColumn;
  app.StoreColumnInto(matrix, std::clamp(working, 1, MAX_COLUMNS));
  return matrix;
}

// The result, or the refusal's message as a closed box leaves it (the
// main window active again) and nothing.
template <class Result>
std::optional<Result> Shown(App& app, std::variant<Result, AttributeRefusal> result) {
  // A refusal is shown and dropped; only a result reaches the caller.
  if (const auto* refusal = std::get_if<AttributeRefusal>(&result)) {
    app.ui.ShowError(AttributeRefusalText(app, *refusal));
    app.Activate();
    return std::nullopt;
  }
  return std::get<Result>(std::move(result));
}

}  // namespace

std::string AttributeRefusalText(const App& app, const AttributeRefusal& refusal) {
  return WithRow(app.Tr(RefusalText(refusal)), refusal.row);
}

std::variant<BinomialCapability, AttributeRefusal> BinomialOfColumns(const App& app,
                                                                    std::optional<double> constantSize) {
  // Works on a copy, so the application's data are left as they are.
  const DataMatrix matrix = MatrixAsSaved(app);
  return ComputeBinomialCapability({Column(matrix, 1), Column(matrix, 2), constantSize}, app.report.confidence);
}

std::variant<PoissonCapability, AttributeRefusal> PoissonOfColumns(const App& app, std::optional<double> constantSize) {
  const DataMatrix matrix = MatrixAsSaved(app);
  return ComputePoissonCapability({Column(matrix, 1), Column(matrix, 2), constantSize}, app.report.confidence);
}

std::optional<BinomialCapability> BinomialCapabilityOfColumns(App& app, std::optional<double> constantSize) {
  return Shown(app, BinomialOfColumns(app, constantSize));
}

std::optional<PoissonCapability> PoissonCapabilityOfColumns(App& app, std::optional<double> constantSize) {
  return Shown(app, PoissonOfColumns(app, constantSize));
}

}  // namespace ketu
