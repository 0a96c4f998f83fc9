// The gauge R&R's long table read into the model.
#include "core/app.h"
#include "core/measurement_texts.h"
#include "io/gauge_table.h"

namespace ketu {

// Reads the file, turns each read problem into its message, groups the readings and checks their
// design. It replaces the gauge table only when every step succeeds and returns false after any
// refusal, leaving the model as it was.
bool App::ImportGaugeTable(const std::string& path, const std::string& partColumn, const std::string& operatorColumn,
                           const std::string& valueColumn) {
  namespace mt = measurement_text;
  using Kind = io::GaugeTableProblem::Kind;
  const io::GaugeTableResult read = io::ReadGaugeFile(path, {partColumn, operatorColumn, valueColumn});
  if (const auto* problem = std::get_if<io::GaugeTableProblem>(&read)) {
    // The row and column are turned into text for the messages that need a position.
    const std::string row = std::to_string(problem->row), column = std::to_string(problem->column);
    switch (problem->kind) {
      case Kind::File: ShowImportProblem(problem->file); break;
      case Kind::Empty: ShowError(mt::TableEmpty); break;
      case Kind::NoSuchColumn: ShowErrorText(mt::Filled(Tr(mt::NoSuchColumn), {problem->text})); break;
      case Kind::SameColumn: ShowError(mt::SameColumn); break;
      case Kind::LabelEmpty: ShowErrorText(mt::Filled(Tr(mt::LabelEmpty), {row, column})); break;
      case Kind::ValueNotNumber: ShowErrorText(mt::Filled(Tr(mt::ValueNotNumber), {row, column, problem->text})); break;
      case Kind::TooManyReadings:
        ShowErrorText(mt::Filled(Tr(mt::TooManyReadings),
                                 {std::to_string(problem->count), std::to_string(io::MAX_GAUGE_READINGS)}));
        break;
    }
    return false;
  }
  // Grouping yields either a table or a refusal; the design is checked only on a table.
  auto grouped = msa::GroupReadings(std::get<std::vector<msa::GaugeReading>>(read));
  const msa::Refusal* refusal = std::get_if<msa::Refusal>(&grouped);
  std::optional<msa::Refusal> design;
  if (!refusal) design = msa::CheckGaugeDesign(std::get<msa::GaugeTable>(grouped));
  if (refusal || design) {
    // At most one message is shown: the grouping refusal when there is one, otherwise the design
    // refusal.
    ShowGaugeRefusal(refusal ? *refusal : *design);
    return false;
  }
  // The undo step is recorded only after all checks pass, so a refused import leaves no step
  // behind.
  RecordUndoStep();
  measurement.gaugeTable = std::get<msa::GaugeTable>(std::move(grouped));
  measurement.gaugeSource = path;
  return true;
}

}  // namespace ketu
