// The layout rules every imported table follows, whatever file it came
// from: an optional header row of names, optional limits rows labelled in a
// first column, columns of values that may end at different rows.
#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "io/table.h"

namespace ketu::io {

// Reads a Text cell as a number (the file's decimal mark known); nullopt
// when it is none.
using NumberReader = std::function<std::optional<double>(std::string_view)>;

struct TableRules {
  // File > Import: columns of dates or times, and of sample numbers (1, 2,
  // ..., n beside other values), are left out; so are summary rows under
  // the data. A paste takes every column as it is.
  bool leaveOutNonMeasurements = false;
};

// The columns, names and limits the rows hold, or the first reason they do
// not fit (at most 5 columns of at most 1000 values, every value a finite
// number). Rows without any cell are skipped: they hold nothing to lose.
//
// Layout: the table's first column is the leftmost one holding anything (a
// sheet may start at B3). When some row's first cell is a limits label
// (LSL, T, USL or DMT, T, HMT, in any case), the first column holds only
// those labels and the values start in the second; the other rows leave
// that cell empty or number the samples 1, 2, ... (the header row may name
// it). The LSL/DMT, T and USL/HMT rows then must all be there, once each;
// an empty LSL or USL cell is a missing limit (stored as -1e37 or 1e37, as
// the program keeps an infinite limit), an empty T cell is refused. The
// first row that is no limits row is a header when one of its cells is a
// word (no number, no date).
ImportResult InterpretCells(const std::vector<CellRow>& rows, const NumberReader& readNumber,
                            const TableRules& rules = {});

// A first cell that makes its row a limits row.
bool IsLimitsLabel(const Cell& cell);

}  // namespace ketu::io
