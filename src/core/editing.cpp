// The parameter editor and the rules that accept, clamp and propagate a
// typed parameter value.
#include <cmath>

#include "core/app.h"
#include "core/format.h"

namespace ketu {

namespace {

// NaN fails both comparisons and is returned unchanged.
double Clamp(double v, double low, double high) { return v < low ? low : (v > high ? high : v); }

// Rounded to the nearest whole number, halves to even; large values stay large.
double RoundHalfEven(double v) { return std::nearbyint(v); }

}  // namespace

// An empty editor puts back the entry's current value and moves focus to the grid. Text that is
// not a number keeps focus in the editor so the user can correct it. Only a parsed number reaches
// ApplyParameterEdit.
void App::ConfirmParameterEdit() {
  const int entry = EntryAtRow(*this, selectedParameterRow);
  if (view.edit2.empty()) {
    view.edit2 = NormalizeNumberText(FormatParameter(reg[entry], format));
    ui.Focus(Control::Grid);
    ShowError(msg::NoNumberKeepOld);
    return;
  }
  const std::optional<double> v = ReadTypedNumber(view.edit2);
  if (!v) {
    ui.Focus(Control::ParameterEditor);
    ShowError(msg::NoNumber);
    return;
  }
  // A value the entry's rule refuses changes nothing and leaves no undo
  // step. The registry is compared as typed: a tolerance view's copy of the
  // user's limits follows only when the view runs again.
  WorkState before = CaptureWork();
  // Parameters, data and column are snapshotted here because a rule may refuse the value or change
  // other entries.
  const ParameterValues typedBefore = CurrentParameterValues();
  ApplyParameterEdit(*v);
  // An undo step is recorded only when a parameter, the data or the working column actually
  // changed. Refused input therefore leaves the undo history unchanged.
  if (CurrentParameterValues() != typedBefore || data != before.data || !(col == before.col))
    history_.Record(std::move(before));
  RefreshMainWindow(current);
  ui.Focus(Control::Grid);
}

// Each case applies its entry's rule. Most of them ignore a value they refuse and keep the old
// one. Several clamp the stored value even then: with alfa, typing -1 keeps the old value but
// still forces it into 0.002..0.1, and typing 0.5 stores 0.1.
void App::ApplyParameterEdit(double v) {
  const int entry = EntryAtRow(*this, selectedParameterRow);
  double& value = reg.v(entry);
  // The column's n is read before the switch, so the sgm and s conversions use the observation
  // count, not the registry copy.
  const int n = col.n;
  switch (entry) {
    case P::n:
      // Accepts values from 0 up to 65535 (65536 is refused); 12.7 becomes 12. The value may
      // exceed the stored count, because usable() caps what the Computations read.
      if (v >= 0 && v < 65536) {
        col.n = static_cast<int>(v);  // truncation towards zero
        col.typedN = col.n;
      }
      break;
    case P::T:
      // Keeps LSL <= T <= USL by moving the limits: with LSL 5, T 10 and USL 12, typing T = 15
      // raises USL to 15.
      if (v >= 0) {
        value = v;
        data.targetAbsent[WorkingColumn()] = false;  // a typed target is the user's
        if (reg.v(P::USL) < reg.v(P::T)) reg.v(P::USL) = reg.v(P::T);
        if (reg.v(P::LSL) > reg.v(P::T)) reg.v(P::LSL) = reg.v(P::T);
      }
      break;
    case P::USL:
      // Lowers T to the new USL, then LSL to that T. If both limits then lie beyond ±1e36, USL is
      // pulled back to T so the two limits are never infinite together.
      if (v > 0) {
        value = v;
        if (reg.v(P::USL) < reg.v(P::T)) reg.v(P::T) = reg.v(P::USL);
        if (reg.v(P::LSL) > reg.v(P::T)) reg.v(P::LSL) = reg.v(P::T);
        if (reg.v(P::LSL) <= -1e36 && reg.v(P::USL) >= 1e36) reg.v(P::USL) = reg.v(P::T);
      }
      break;
    case P::LSL:
      // A finite LSL is accepted only at or below T. Any magnitude beyond 1e36, of either sign,
      // makes LSL -INFINITE_LIMIT, or T if USL is already beyond 1e36.
      if (v >= -1e36 && v <= 1e36 && v <= reg.v(P::T)) value = v;
      if (std::fabs(v) > 1e36) {
        value = -INFINITE_LIMIT;
        if (reg.v(P::USL) > 1e36) value = reg.v(P::T);
      }
      break;
    case P::sgm:
      // Keeps sgm and s consistent: with n = 5 and sgm = 2, s = 2·√(5/4) ≈ 2.236 and s2 = 5. If n
      // ≤ 1 or sgm is negative, both s and s2 are set to NO_VALUE.
      if (v >= 0 && n > 0) {
        value = v;
        reg.v(P::sgm2) = v * v;
      }
      if (reg.v(P::sgm) >= 0 && n > 1) {
        reg.v(P::s) = reg.v(P::sgm) * std::sqrt(static_cast<double>(n) / (n - 1));
        reg.v(P::s2) = reg.v(P::s) * reg.v(P::s);
      } else {
        reg.v(P::s) = reg.v(P::s2) = NO_VALUE;
      }
      break;
    case P::s:
      // The inverse conversion: with n = 5 and s = 2, sgm = 2·√(4/5) ≈ 1.789 and sgm2 = 3.2.
      if (v >= 0 && n > 1) {
        value = v;
        reg.v(P::s2) = v * v;
      }
      if (reg.v(P::s) >= 0 && n > 1) {
        reg.v(P::sgm) = reg.v(P::s) * std::sqrt(static_cast<double>(n - 1) / n);
        reg.v(P::sgm2) = reg.v(P::sgm) * reg.v(P::sgm);
      } else {
        reg.v(P::sgm) = reg.v(P::sgm2) = NO_VALUE;
      }
      break;
    case P::alfa:
      if (v >= 0) value = v;
      value = Clamp(value, 0.002, 0.1);
      break;
    case P::Ku:
      if (v >= -3) value = v;
      break;
    case P::p:
      if (v > 0) value = v;
      value = Clamp(value, 0.9, 0.995);
      break;
    case P::K:
      if (v > 0) value = v;
      value = Clamp(value, 1, 2);
      break;
    case P::C:
      if (v > 0) value = v;
      value = Clamp(value, 1, 2.5);
      break;
    case P::x:
      // Widens the range so that X1 <= x <= Xn.
      if (v >= 0) {
        value = v;
        if (reg.v(P::X1) > reg.v(P::x)) reg.v(P::X1) = reg.v(P::x);
        if (reg.v(P::Xn) < reg.v(P::x)) reg.v(P::Xn) = reg.v(P::x);
      }
      break;
    case P::X1:
      // A positive X1 above x is cut down to x. Xn below is handled the same way, raised to x.
      if (v > 0) {
        value = v;
        if (reg.v(P::X1) > reg.v(P::x)) reg.v(P::X1) = reg.v(P::x);
      }
      break;
    case P::Xn:
      if (v > 0) {
        value = v;
        if (reg.v(P::Xn) < reg.v(P::x)) reg.v(P::Xn) = reg.v(P::x);
      }
      break;
    case P::kDegree:
      // Clamped to 1..5 but not rounded, so 2.5 stays 2.5.
      if (v > 0) value = v;
      value = Clamp(value, 1, 5);
      break;
    case P::NC:
      // Never refused: any number is clamped into 0..1.
      value = Clamp(v, 0, 1);
      break;
    case P::kObs:
      // At least 10, but the cap at the registry's n is applied last. So with n = 8 the result is
      // 8.
      if (v > 0) value = v;
      if (value < 10) value = 10;
      if (value > reg.v(P::n)) value = reg.v(P::n);
      break;
    case P::i:
      // The new column must lie in 1..columnCount. 2.5 rounds half to even, to 2. The previous
      // active column is remembered in loadedColumn, and the value list is flagged for a refill.
      if (v > 0 && v <= data.columnCount && v != data.activeColumn && RoundHalfEven(v) >= 1) {
        data.loadedColumn = data.activeColumn;
        data.activeColumn = static_cast<int>(RoundHalfEven(v));
        col.listNeedsRefill = true;
      }
      break;
    case P::iy:
      if (v > 0 && v <= data.columnCount && v != data.secondColumn)
        data.secondColumn = static_cast<int>(RoundHalfEven(v));
      break;
    case P::kVars:
      // Lowering the column count also pulls the active column down inside the new range.
      if (v > 0 && v <= MAX_COLUMNS && RoundHalfEven(v) >= 1) {
        data.columnCount = static_cast<int>(RoundHalfEven(v));
        if (data.activeColumn > data.columnCount) data.activeColumn = data.columnCount;
      }
      break;
    case P::Cpm:
    case P::CpmStar:
    case P::CpmR:
    case P::A:
    case P::A1:
    case P::A2:
    case P::d:
    case P::d1:
    case P::d2:
      // The index and distance entries accept any non-negative value.
      if (v >= 0) value = v;
      break;
    default:
      value = v;
      break;
  }
}

// ----- value list -----

void App::SelectListLine(int line) {
  // List lines are numbered from 1, like X, and the editor shows the chosen value.
  if (line < 1 || line > static_cast<int>(view.listLines.size())) return;
  view.listSelection = line;
  view.edit3 = ElementText(col.X[line]);
}

// Shows the line the model has selected: whatever line the list widget
// remembers is not the user's choice.
void App::EnterValueList() {
  const int line = view.listSelection;
  if (line >= 1 && line <= col.count) view.edit3 = ElementText(col.X[line]);
}

void App::ValueEditorEnter() {
  // An empty editor gets back the selected value's text, or 0 when no line is selected, and an
  // error is shown.
  if (view.edit3.empty()) {
    const int line = view.listSelection;
    view.edit3 = ElementText(line >= 1 && line <= col.count ? col.X[line] : 0.0);
    ui.Focus(Control::ValueList);
    ShowError(msg::NoNumberKeepOld);
    return;
  }
  StoreEditedValue();
  ui.Focus(Control::ValueList);
}

void App::StoreEditedValue() {
  // Empty text is ignored here; ValueEditorEnter already reports it.
  if (view.edit3.empty()) return;
  const std::optional<double> v = ReadTypedNumber(view.edit3);
  if (!v) {
    ui.Focus(Control::ValueEditor);
    ShowError(msg::NoNumber);
    return;
  }
  // The list is rebuilt first so that the list-index writes below match the column.
  SyncValueList();
  const int n = col.n;
  // A selection outside 1..n moves to the last value. pos is 0 only for an empty column.
  if (n > 0 && (view.listSelection < 1 || view.listSelection > n)) view.listSelection = n;
  const int pos = n > 0 ? view.listSelection : 0;
  // Change never grows the column, so it is still allowed when 1000 values are stored. Both insert
  // modes are refused at that limit.
  if (view.editMode != EditMode::Change && n >= MAX_VALUES) {
    ShowError(msg::TooManyNumbers);
  } else {
    RecordUndoStep();
    if (view.editMode == EditMode::Change)
      Zmena(pos, *v);
    else if (view.editMode == EditMode::AddUnder)
      VkladPred(pos, *v);
    else
      VkladZa(pos, *v);
  }
  RefreshMainWindow(current);
}

// The editing steps below keep the list in step with the column line by
// line; should they ever differ, the list is rebuilt first.
void App::SyncValueList() {
  // Only the line count is compared; lines are not compared by content.
  if (static_cast<int>(view.listLines.size()) == col.count) return;
  // The selection and the typed text survive the rebuild; the selection is capped at the new
  // count.
  const int selection = view.listSelection;
  const std::string editorText = view.edit3;
  RebuildValueList();
  view.listSelection = std::min(selection, col.count);
  view.edit3 = editorText;
}

// Shifts from the end down to pos so that no value is overwritten. pos may be n+1, which appends.
// Example: with n = 3 and pos = 2, X4 = X3, X3 = X2, X2 = v, and n becomes 4. count is set to n,
// so any stored values beyond n are dropped.
void App::InsertValue(int pos, double v) {
  if (col.n >= MAX_VALUES || pos < 1 || pos > col.n + 1) return;
  for (int i = col.n; i >= pos; --i) col.X[i + 1] = col.X[i];
  col.X[pos] = v;
  col.n += 1;
  col.count = col.n;
}

// Shifts left over pos. X[n+1] is left stale, which is allowed by count.
void App::DeleteValue(int pos) {
  if (col.n == 0 || pos < 1 || pos > col.n) return;
  for (int i = pos; i < col.n; ++i) col.X[i] = col.X[i + 1];
  col.n -= 1;
  col.count = col.n;
}

// Replaces in place. An empty column instead gets its first value, and the selection is left at 0.
void App::Zmena(int pos, double v) {
  if (col.n == 0) {
    InsertValue(1, v);
    view.listLines.insert(view.listLines.begin(), ValueListLine(1));
    view.listSelection = 0;
    return;
  }
  col.X[pos] = v;
  view.listLines[pos - 1] = ValueListLine(pos);
  view.listSelection = pos;
}

// Inserts before pos. The previously selected value moves to pos+1 and stays selected, while the
// editor shows the new value. The lines after pos are rebuilt because each line is made from its
// index.
void App::VkladPred(int pos, double v) {
  if (col.n >= MAX_VALUES) return;
  if (col.count == 0) {
    InsertValue(1, v);
    view.listLines.insert(view.listLines.begin(), ValueListLine(1));
    view.listSelection = 1;
    view.edit3 = ElementText(col.X[1]);
    return;
  }
  InsertValue(pos, v);
  view.listLines.insert(view.listLines.begin() + (pos - 1), ValueListLine(pos));
  for (int i = pos + 1; i <= col.n; ++i) view.listLines[i - 1] = ValueListLine(i);
  view.listSelection = pos + 1;
  view.edit3 = ElementText(col.X[pos]);
}

// Inserts after pos. pos 0, used for an empty column, inserts at 1. The new value becomes the
// selection.
void App::VkladZa(int pos, double v) {
  if (col.n >= MAX_VALUES) return;
  InsertValue(pos + 1, v);
  view.listLines.insert(view.listLines.begin() + pos, ValueListLine(pos + 1));
  for (int i = pos + 2; i <= col.n; ++i) view.listLines[i - 1] = ValueListLine(i);
  view.listSelection = pos + 1;
}

void App::DeleteSelectedValue() {
  SyncValueList();
  const int pos = view.listSelection;
  if (col.n == 0 || pos < 1 || pos > col.n) return;
  RecordUndoStep();
  DeleteValue(pos);
  view.listLines.erase(view.listLines.begin() + (pos - 1));
  // The lines below the deleted one are renumbered.
  for (int i = pos; i <= col.n; ++i) view.listLines[i - 1] = ValueListLine(i);
  // After a delete the selection stays on the same position, now the next value, or falls back to
  // the previous one, or to 0 once the column is empty.
  if (pos <= col.n)
    view.listSelection = pos;
  else if (pos > 1)
    view.listSelection = pos - 1;
  else
    view.listSelection = 0;
  view.edit3 = view.listSelection > 0 ? ElementText(col.X[view.listSelection]) : "";
  RefreshMainWindow(current);
}

}  // namespace ketu
