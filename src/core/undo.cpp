// Undo, redo and the question before unsaved data are replaced.
#include "core/app.h"
#include "core/format.h"

namespace ketu {

ParameterValues App::CurrentParameterValues() const {
  ParameterValues values{};
  for (int entry = 1; entry <= REGISTRY_SIZE; ++entry) values[entry] = reg.v(entry);
  return values;
}

WorkState App::CaptureWork() const {
  WorkState state;
  state.data = data;
  state.col = col;
  state.values = CurrentParameterValues();
  // A tolerance view may be showing limits of its own: the step keeps the user's.
  state.values[P::T] = UserTolerance(P::T, saved.T);
  state.values[P::LSL] = UserTolerance(P::LSL, saved.LSL);
  state.values[P::USL] = UserTolerance(P::USL, saved.USL);
  state.sampleMode = mode == CalcMode::Sample;
  state.listSelection = view.listSelection;
  state.measurement = measurement;
  return state;
}

void App::RestoreWork(const WorkState& state) {
  data = state.data;
  col = state.col;
  measurement = state.measurement;
  // "No column recorded" means the working copy is the active column's; a
  // multivariate view refreshed now would otherwise reload that column
  // over the restored copy (its menu command records it first).
  if (data.loadedColumn == 0) data.loadedColumn = data.activeColumn;
  for (int entry = 1; entry <= REGISTRY_SIZE; ++entry) reg.v(entry) = state.values[entry];
  // The limits come back as the user's own; the current view derives its
  // display from them when it runs, as after a menu command.
  saved = SavedTolerances{state.values[P::USL], state.values[P::LSL], state.values[P::T]};
  tolerancesSaved = false;
  written_ = SavedTolerances{};
  // The working copy's `n` belongs to the mode it was taken in.
  if (state.sampleMode && mode == CalcMode::Statistics) ExchangeIntoStatistics();
  if (!state.sampleMode && mode == CalcMode::Sample) ExchangeIntoSample();
  col.listNeedsRefill = false;
  RebuildValueList();
  if (state.listSelection >= 1 && state.listSelection <= col.count) {
    view.listSelection = state.listSelection;
    view.edit3 = ElementText(col.X[state.listSelection]);
  }
  RefreshMainWindow(current);
}

void App::RecordUndoStep() { history_.Record(CaptureWork()); }

void App::Undo() {
  if (std::optional<WorkState> before = history_.Undo(CaptureWork())) RestoreWork(*before);
}

void App::Redo() {
  if (std::optional<WorkState> after = history_.Redo(CaptureWork())) RestoreWork(*after);
}

DataMatrix App::DataAsSaved() const {
  DataMatrix file = data;
  StoreColumnInto(file, data.activeColumn);
  return file;
}

bool App::DataChanged() const { return !SameSavedData(DataAsSaved(), lastSaved_); }

void App::StartNewHistory() {
  history_.Clear();
  lastSaved_ = DataAsSaved();
}

bool App::AskToSaveChanges() {
  if (!DataChanged()) return true;
  const Answer answer = ui.Ask(Tr(msg::SaveChanges));
  Activate();
  if (answer == Answer::Cancel) return false;
  if (answer == Answer::No) return true;
  Save();
  // A save the user cancelled, or one that failed, keeps the data here.
  return !DataChanged();
}

}  // namespace ketu
