// The resamples of the Cpk bootstrap: m values drawn with replacement, by
// positions uniform over 1..n taken in order from one generator, resample
// after resample; of each its mean and standard deviation (n - 1) as the
// sample statistics form them: the sum in drawing order divided by m, then
// the squared deviations from that mean in drawing order.
#pragma once

#include <span>

#include "stats/random.h"

namespace ketu {

struct ResampleMoments {
  double mean = 0;
  double s = 0;
};

// One resample after the other, the reference for the faster forms: fills
// `out` (one entry per resample) and leaves `rng` after the last draw.
void DrawResamplesOneByOne(std::span<const double> values, int m, Random& rng, std::span<ResampleMoments> out);

// The same draws, sums and generator state, four resamples at a time on the
// processor's 256-bit vectors: each lane starts its resample where the one
// before ends (the generator jumped ahead by m steps), so every lane's sums
// run in drawing order. False, with nothing drawn, where that cannot pay:
// no AVX2 on this processor, fewer than FOUR_LANE_MIN_M values per
// resample, or a count of resamples that is no multiple of four.
inline constexpr int FOUR_LANE_MIN_M = 128;
bool DrawResamplesFourAtATime(std::span<const double> values, int m, Random& rng, std::span<ResampleMoments> out);

// Four at a time where possible, else one by one.
void DrawResamples(std::span<const double> values, int m, Random& rng, std::span<ResampleMoments> out);

}  // namespace ketu
