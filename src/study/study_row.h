// The numbers of one characteristic of a study, computed by the functions
// of the capability report, so that a row and the report of the same values
// agree to the last bit.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "capability/fits/families.h"
#include "capability/limits.h"
#include "study/study.h"

namespace ketu::study {

enum class Verdict { Meets, Fails, NoLimits };
enum class VerdictBasis { Normal, BestFit };

constexpr std::string_view VerdictName(Verdict verdict) {
  switch (verdict) {
    case Verdict::Meets: return "meets";
    case Verdict::Fails: return "fails";
    case Verdict::NoLimits: return "no-limits";
  }
  return "";
}

constexpr std::string_view VerdictBasisName(VerdictBasis basis) {
  return basis == VerdictBasis::Normal ? "normal" : "best-fit";
}

struct BestFit {
  DistributionFamily family{};
  std::optional<double> Ppk, ppmTotal;
};

// The point of the goal plot: mean shift and spread as fractions of the
// tolerance width.
struct GoalPoint {
  double x = 0, y = 0;
};

struct StudyRow {
  int n = 0;
  std::optional<double> mean, sd;
  std::optional<double> withinSigma, Cp, Cpk, withinPpmTotal;
  std::optional<double> Pp, Ppk, overallPpmTotal;
  std::optional<double> normalP;
  std::optional<BestFit> bestFit;
  std::optional<Verdict> verdict;
  std::optional<VerdictBasis> verdictBasis;
  // The Ppk the verdict rests on: the overall one or the best fit's.
  std::optional<double> verdictPpk;
  std::optional<GoalPoint> goalPoint;
};

StudyRow ComputeStudyRow(std::span<const double> values, const ToleranceLimits& limits,
                         const StudySettings& settings);

}  // namespace ketu::study
