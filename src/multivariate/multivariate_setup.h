// The steps every multivariate Computation shares: the setup of the data
// state, the count rows, the indices routine and the condition warning.
#pragma once

#include <array>
#include <initializer_list>
#include <string>

#include "core/texts.h"
#include "multivariate/multivariate_estimators.h"

namespace ketu {

class App;

inline constexpr const char* MULTIVARIATE_TITLE_PREFIX = "Multivariate PCI:  ";
inline constexpr const char* PLACEHOLDER_3 = " -- ";
inline constexpr const char* PLACEHOLDER_5 = " --- ";

// What the setup leaves for the Computation.
struct MultivariateState {
  int k = 1;  // variables
  int n = 0;  // observations of the active variable the estimators use
  int a = 1;  // active variable
  int b = 1;  // second variable for the graph
  CountRange counts;
};

// The second variable of the graph: at least 1, never the active one when
// there is another, never beyond k.
int SecondVariable(int b, int a, int k);

// Loads a newly chosen active column (storing the old one), fixes the second
// variable, writes `n[a]`, `i`, `iy`, `k` and the count rows, runs the sample
// statistics of the active variable and stores its `T`, `LSL`, `USL` into
// the matrix, so that each variable keeps its own target and limits.
MultivariateState MultivariateSetup(App& app);

// A multivariate ResultView: n[a], then n[min] and n[max] when the counts
// differ or two blank rows, then the 13 rows of the Computation.
std::array<int, 16> MultivariateRows(const App& app, std::initializer_list<int> rest);

// The indices routine on the current state: writes `MCpm(min)`, `MCpm`,
// `MCp`, `UPR`, `LPR`, the condition number into #100, and the results the
// outlier graph draws.
IndicesResult RunMultivariateIndices(App& app, const MultivariateState& state);

// Turns the condition number held in #100 into the row's name (a warning
// above 1000, otherwise nothing) and empties its value.
void ConditionWarning(App& app);

// A conclusion row: its name in the current language and its symbol.
void SetConclusion(App& app, int entry, const Text& name, const std::string& symbol);

}  // namespace ketu
