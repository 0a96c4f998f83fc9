// Undo and redo of the user's data changes, and the record of what was last
// opened or saved. Snapshots of the whole work state rather than inverse
// operations: every data-changing operation joins with one call, and an
// undo cannot disagree with the operation it reverses.
#pragma once

#include <array>
#include <cstddef>
#include <deque>
#include <optional>

#include "core/data.h"
#include "core/measurement_state.h"
#include "core/registry.h"

namespace ketu {

// The user's work as an undo step returns to it: the data matrix, the active
// column's working copy, every parameter value (the tolerances as the user
// set them, not as a view shows them), the selected value and the gauge
// studies' inputs. The view, the computation, the mode, the language and
// the digits are no part of it.
using ParameterValues = std::array<double, REGISTRY_SIZE + 1>;

struct WorkState {
  DataMatrix data;
  ActiveColumn col;
  ParameterValues values{};
  bool sampleMode = true;  // the mode `col.n` belongs to
  int listSelection = 0;
  MeasurementState measurement;
  bool operator==(const WorkState&) const = default;
};

// Two stacks of snapshots. An undo moves the current state onto the redo
// stack and returns the state before the step, so both stacks together
// hold at most kDepth snapshots (about 57 KB each, plus at most 160 KB of a
// gauge table: 22 MB at most).
class EditHistory {
 public:
  static constexpr std::size_t kDepth = 100;

  // A new step: `before` is the state it starts from. Clears the redo stack.
  void Record(WorkState before);
  // Forgets the step just recorded (it changed nothing after all).
  void DropLast();
  std::optional<WorkState> Undo(WorkState current);
  std::optional<WorkState> Redo(WorkState current);
  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }
  void Clear();

 private:
  std::deque<WorkState> undo_, redo_;
};

// Whether two matrices would be saved as the same file: the columns in use,
// their values and limits (what lies beyond a column's count is never saved).
bool SameSavedData(const DataMatrix& a, const DataMatrix& b);

}  // namespace ketu
