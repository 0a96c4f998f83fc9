/*
 * Holds fixed critical values for n = 3..20 and looks one up by n and by the column that alpha
 * falls to.
 */
#include "stats/grubbs_table.h"

#include <array>

namespace ketu {

namespace {

// Rows n = 3..20; columns alpha = 0.10, 0.075, 0.05, 0.025.
constexpr std::array<std::array<double, 4>, GrubbsTableLastN - GrubbsTableFirstN + 1> kGrubbsTable{{
    {1.15, 1.15, 1.15, 1.15},  // n = 3
    {1.42, 1.44, 1.46, 1.48},
    {1.60, 1.64, 1.67, 1.72},  // n = 5
    {1.73, 1.77, 1.82, 1.89},
    {1.83, 1.88, 1.94, 2.02},
    {1.91, 1.96, 2.03, 2.13},
    {1.98, 2.04, 2.11, 2.21},
    {2.03, 2.10, 2.18, 2.29},  // n = 10
    {2.09, 2.14, 2.23, 2.36},
    {2.13, 2.20, 2.29, 2.41},
    {2.17, 2.24, 2.33, 2.47},
    {2.21, 2.28, 2.37, 2.50},
    {2.25, 2.32, 2.41, 2.55},  // n = 15
    {2.28, 2.35, 2.44, 2.58},
    {2.31, 2.38, 2.48, 2.62},
    {2.34, 2.41, 2.50, 2.66},
    {2.36, 2.44, 2.53, 2.68},
    {2.38, 2.46, 2.56, 2.71},  // n = 20
}};

// Alpha 0.06, for example, falls to column 2, the 0.05 level, and 0.2 falls to column 0.
int GrubbsColumn(double alpha) {
  if (alpha >= 0.1) return 0;
  if (alpha >= 0.075) return 1;
  if (alpha >= 0.05) return 2;
  return 3;
}

}  // namespace

double GrubbsTableValue(int n, double alpha) {
  // Here .at throws std::out_of_range for n outside 3..20; GrubbsCriticalValue calls this only
  // when n lies in that range.
  return kGrubbsTable.at(static_cast<std::size_t>(n - GrubbsTableFirstN)).at(static_cast<std::size_t>(GrubbsColumn(alpha)));
}

}  // namespace ketu
