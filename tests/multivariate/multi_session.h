// A session for the multivariate view tests: the shared session, with
// helpers that put columns in place and read the grid as the user sees it.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "core/app.h"
#include "support/app_session.h"

namespace ketu::multitest {

using test::Near;

struct Column {
  std::vector<double> values;
  double T = 0.0, LSL = 0.0, USL = 0.0;
};

// The built-in data set, as the program starts with it.
inline std::vector<Column> BuiltInColumns() {
  return {
      {{143, 200, 160, 181, 148, 178, 162, 215, 161, 141, 175, 187, 187, 186, 172, 182, 177, 204, 178, 196, 160, 183, 179,
        194, 181},
       170, 110, 240},
      {{34.2, 57.0, 47.5, 53.4, 47.8, 51.5, 45.9, 59.1, 48.8, 47.3, 57.3, 58.5, 58.2, 57.0, 49.4, 57.2, 50.6, 55.1, 50.9,
        57.9, 45.5, 53.9, 51.2, 57.5, 55.6},
       50, 20, 80},
      {{18.3, 16.0, 20.0, 14.1, 18.8, 16.8, 17.2, 21.5, 16.1, 14.1, 17.5, 14.7, 18.7, 18.6, 17.2, 18.2, 18.7, 20.4, 17.8,
        19.6, 16.0, 18.3, 17.9, 19.4, 17.1},
       17, 11, 24},
  };
}

// Columns 1..k of a matrix, for the pure routines.
inline DataMatrix Matrix(const std::vector<Column>& columns) {
  DataMatrix data;
  data.columnCount = static_cast<int>(columns.size());
  for (std::size_t j = 0; j < columns.size(); ++j) {
    const auto c = j + 1;
    data.count[c] = static_cast<int>(columns[j].values.size());
    for (std::size_t t = 0; t < columns[j].values.size(); ++t) data.values[c][t + 1] = columns[j].values[t];
    data.T[c] = columns[j].T;
    data.LSL[c] = columns[j].LSL;
    data.USL[c] = columns[j].USL;
  }
  data.activeColumn = 1;
  return data;
}

struct Session : test::AppSession {
  // Name and symbol of an entry as the grid shows them (a menu command may
  // rename rows after its refresh; the grid keeps what the refresh showed).
  const GridRow& Shown(int entry) {
    for (const GridRow& row : app.view.grid)
      if (row.entry == entry) return row;
    ADD_FAILURE() << "entry " << entry << " is not shown";
    static const GridRow none;
    return none;
  }
  const std::string& Name(int entry) { return Shown(entry).name; }
  const std::string& Symbol(int entry) { return Shown(entry).symbol; }

  // Replaces the data matrix by `columns` with column 1 active, as a file
  // read would leave it.
  void Data(const std::vector<Column>& columns) {
    app.MenuCommand("VektoryCpmCpk");  // leaves any tolerance view first
    app.data = Matrix(columns);
    app.LoadColumn(1);
    app.col.n = app.col.count;
    app.data.loadedColumn = 1;
  }
};

}  // namespace ketu::multitest
