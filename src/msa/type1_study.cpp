#include "msa/type1_study.h"

#include <cmath>

#include "msa/msa_p_values.h"

namespace ketu::msa {

namespace {

// A quantity that overflowed (values near the largest double) is not
// defined rather than infinite.
std::optional<double> Finite(double v) {
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<double> SampleSd(std::span<const double> values, double mean) {
  if (values.size() < 2) return std::nullopt;
  double sum = 0;
  for (const double x : values) sum += (x - mean) * (x - mean);
  return Finite(std::sqrt(sum / static_cast<double>(values.size() - 1)));
}

BiasTest BiasTestOf(long long n, double sd, double bias) {
  BiasTest test;
  if (n < 2) return test;
  test.df = n - 1;
  if (sd == 0) return test;
  test.t = Finite(std::fabs(bias) * std::sqrt(static_cast<double>(n)) / sd);
  if (test.t) test.p = StudentTwoSidedP(*test.df, *test.t);
  return test;
}

void JudgeAgainstTolerance(Type1Study& s) {
  if (!s.tolerance || !s.sd || !s.bias) return;
  const double K = s.settings.K, L = s.settings.L, tol = *s.tolerance, sd = *s.sd;
  // The share of the tolerance left for the spread once the bias has taken its part.
  const double margin = K / 200 * tol - std::fabs(*s.bias);
  s.pctVarRepeatability = Finite(100 * L * sd / tol);
  if (margin > 0) s.pctVarRepeatabilityBias = Finite(100 * (L / 2) * sd / (100 / K * margin));
  if (sd == 0) return;
  s.Cg = Finite((K / 100 * tol) / (L * sd));
  s.Cgk = Finite(margin / (L / 2 * sd));
}

}  // namespace

std::optional<Refusal> CheckType1Settings(double reference, const Type1Settings& settings) {
  if (!std::isfinite(reference) || std::fabs(reference) >= kLargestValue) return Refusal{Problem::ReferenceOutOfRange};
  if (!(settings.K > 0 && settings.K <= 100)) return Refusal{Problem::PercentOfToleranceOutOfRange};
  if (!(settings.L > 0 && std::isfinite(settings.L))) return Refusal{Problem::SpreadNotPositive};
  return std::nullopt;
}

Type1Study ComputeType1Study(std::span<const double> values, double reference, const GaugeLimits& limits,
                             const Type1Settings& settings) {
  Type1Study s;
  s.n = static_cast<long long>(values.size());
  s.reference = reference;
  s.limits = limits;
  s.tolerance = ToleranceOf(limits);
  s.settings = settings;
  if (values.empty()) return s;
  s.mean = Finite(CorrectedMean(values));
  if (!s.mean) return s;
  s.sd = SampleSd(values, *s.mean);
  // The mean difference from the reference rather than the rounded mean
  // minus it: a small bias keeps its digits, and with it t and a tiny p.
  if (std::isfinite(reference)) s.bias = Finite(MeanDeviation(values, reference));
  if (!s.sd || !s.bias) return s;
  s.biasTest = BiasTestOf(s.n, *s.sd, *s.bias);
  if (CheckType1Settings(reference, settings)) return s;
  s.studyVariation = Finite(settings.L * *s.sd);
  JudgeAgainstTolerance(s);
  return s;
}

std::optional<bool> Type1Capable(const Type1Study& study) {
  if (!study.Cg || !study.Cgk) return std::nullopt;
  return *study.Cg >= kType1CapableIndex && *study.Cgk >= kType1CapableIndex;
}

}  // namespace ketu::msa
