#include "nonnormal/bootstrap_resamples.h"

#include <cmath>
#include <vector>

namespace ketu {

void DrawResamplesOneByOne(std::span<const double> values, int m, Random& rng, std::span<ResampleMoments> out) {
  if (out.empty()) return;
  // The generator is a local copy, handed back at the end: drawn through the
  // reference, its state made a round trip through memory on every draw,
  // which put store-to-load forwarding on the critical path and made the
  // run up to eight times slower whenever the other processor of the core
  // was busy. The threshold of Random::Below is worked out once (n >= 1).
  Random local = rng;
  const auto n = static_cast<std::uint32_t>(values.size());
  const std::uint32_t threshold = static_cast<std::uint32_t>(-n) % n;
  const auto draw = [&local, n, threshold, values] {
    for (;;) {
      const std::uint64_t product = (local.Next() >> 32) * n;
      if (static_cast<std::uint32_t>(product) >= threshold) return values[product >> 32];
    }
  };
  // Both sums are chains of dependent additions; the deviations of one
  // resample are therefore summed in the same loop that draws and sums the
  // next one, so that the two chains and the generator overlap. Draws and
  // arithmetic are the same as one resample after the other.
  std::vector<double> current(static_cast<std::size_t>(m)), next(static_cast<std::size_t>(m));
  double sum = 0;
  for (double& v : current) {
    v = draw();
    sum += v;
  }
  for (std::size_t k = 0; k < out.size(); ++k) {
    const double mean = sum / m;
    double squares = 0;
    double nextSum = 0;
    if (k + 1 < out.size()) {
      for (int i = 0; i < m; ++i) {
        const double v = draw();
        next[i] = v;
        nextSum += v;
        const double d = current[i] - mean;
        squares += d * d;
      }
    } else {
      for (int i = 0; i < m; ++i) {
        const double d = current[i] - mean;
        squares += d * d;
      }
    }
    out[k] = {mean, std::sqrt(squares / (m - 1))};
    std::swap(current, next);
    sum = nextSum;
  }
  rng = local;
}

void DrawResamples(std::span<const double> values, int m, Random& rng, std::span<ResampleMoments> out) {
  if (!DrawResamplesFourAtATime(values, m, rng, out)) DrawResamplesOneByOne(values, m, rng, out);
}

}  // namespace ketu
