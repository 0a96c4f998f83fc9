// Critical values of the maximum normed residual (largest absolute deviation
// from the mean over the sample standard deviation) for small samples.
#pragma once

namespace ketu {

inline constexpr int GrubbsTableFirstN = 3;
inline constexpr int GrubbsTableLastN = 20;

// Entry for n in [GrubbsTableFirstN, GrubbsTableLastN], in the column of the
// tabulated level 0.10, 0.075, 0.05 or 0.025 that alpha falls to (no
// interpolation): alpha >= 0.1, [0.075, 0.1), [0.05, 0.075), below 0.05.
double GrubbsTableValue(int n, double alpha);

}  // namespace ketu
