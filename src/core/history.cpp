/*
 * Keeps two stacks of work-state snapshots whose combined size never passes kDepth: Record empties
 * the redo stack and trims the oldest undo entry, while Undo and Redo only move one snapshot
 * between the stacks in exchange for the caller's current state. SameSavedData compares matrices
 * over counted values only.
 */
#include "core/history.h"

#include <algorithm>
#include <utility>

namespace ketu {

void EditHistory::Record(WorkState before) {
  redo_.clear();
  undo_.push_back(std::move(before));
  // The front holds the oldest step, so the 101st record forgets the first.
  if (undo_.size() > kDepth) undo_.pop_front();
}

void EditHistory::DropLast() {
  if (!undo_.empty()) undo_.pop_back();
}

std::optional<WorkState> EditHistory::Undo(WorkState current) {
  if (undo_.empty()) return std::nullopt;
  WorkState before = std::move(undo_.back());
  undo_.pop_back();
  redo_.push_back(std::move(current));
  return before;
}

std::optional<WorkState> EditHistory::Redo(WorkState current) {
  if (redo_.empty()) return std::nullopt;
  WorkState after = std::move(redo_.back());
  redo_.pop_back();
  undo_.push_back(std::move(current));
  return after;
}

void EditHistory::Clear() {
  undo_.clear();
  redo_.clear();
}

bool SameSavedData(const DataMatrix& a, const DataMatrix& b) {
  if (a.columnCount != b.columnCount) return false;
  for (int k = 1; k <= std::clamp(a.columnCount, 0, MAX_COLUMNS); ++k) {
    if (a.count[k] != b.count[k] || a.T[k] != b.T[k] || a.LSL[k] != b.LSL[k] || a.USL[k] != b.USL[k]) return false;
    const int n = std::clamp(a.count[k], 0, MAX_VALUES);
    // Values start at index 1, so slots 1..n are compared; a negative count clamps to 0 and
    // compares nothing.
    if (!std::equal(a.values[k].begin() + 1, a.values[k].begin() + 1 + n, b.values[k].begin() + 1)) return false;
  }
  return true;
}

}  // namespace ketu
