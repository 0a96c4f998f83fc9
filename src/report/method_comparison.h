// The method comparison: Cpk (or Ppk) and the expected nonconforming ppm
// of one column by every capability method the program has, side by side,
// each computed by the same function as the method's own view; and the
// recommendation that the assumption card and the fitted distributions
// lead to.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "report/assumption_card.h"
#include "capability/capability_report.h"
#include "stats/random.h"

namespace ketu {

enum class ComparedMethod { NormalWithin, NormalOverall, Clements, Castagliola, Bootstrap, BoxCox, BestFit };

inline constexpr int COMPARED_METHOD_COUNT = 7;

// The names the command line and the JSON use.
constexpr std::string_view MethodName(ComparedMethod method) {
  switch (method) {
    case ComparedMethod::NormalWithin: return "normal-within";
    case ComparedMethod::NormalOverall: return "normal-overall";
    case ComparedMethod::Clements: return "clements";
    case ComparedMethod::Castagliola: return "castagliola";
    case ComparedMethod::Bootstrap: return "bootstrap";
    case ComparedMethod::BoxCox: return "box-cox";
    case ComparedMethod::BestFit: return "best-fit";
  }
  return "";
}

// The bootstrap view's two intervals for Cpk at the level 1 - alfa:
// a) standard, mean -/+ z sd of the resampled Cpks; b) percentile.
struct BootstrapIntervals {
  double level = 0.95;
  Interval standard, percentile;
};

struct MethodRow {
  ComparedMethod method = ComparedMethod::NormalWithin;
  std::string_view index = "Cpk";  // "Cpk" for the within sigma and the classic methods, "Ppk" for the rest
  std::optional<double> value;
  std::optional<Interval> interval;  // the normal rows' interval at the report's confidence level
  std::optional<BootstrapIntervals> bootstrap;
  std::optional<double> ppm;  // expected total, where the method has a distribution to give it
  std::string distribution;   // best-fit: the family's name
  std::optional<int> degree;  // castagliola: the degree of the polynomial
  std::optional<double> lambda;  // box-cox: the maximising lambda
};

using MethodComparison = std::array<MethodRow, COMPARED_METHOD_COUNT>;

// The limits as the classic views read them from the registry: an absent
// limit is +-1e37 there, no limits at all three zeros.
struct ClassicLimits {
  double LSL = 0, T = 0, USL = 0;
};

// What the comparison takes from a fitted distribution or from Box-Cox.
struct FittedCapability {
  std::string name;  // the family (empty for Box-Cox)
  std::optional<double> Ppk, ppmTotal;
  std::optional<double> lambda;  // Box-Cox's
};

// `values` as stored, in recorded order; `report` the capability report of
// the same values. The bootstrap draws from `rng`.
MethodComparison CompareMethods(std::span<const double> values, const CapabilityReport& report,
                                const ClassicLimits& limits, const ClassicSettings& settings,
                                const std::optional<FittedCapability>& boxCox,
                                const std::optional<FittedCapability>& bestFit, Random& rng);

// One row of the identification table, in its order (ascending A²).
struct FitCandidate {
  std::string name;
  std::optional<double> ad, p;
};

// The best fitted distribution: the first row with an A² whose p-value,
// where the family has one, is at least alfa (`adequate`); when no row
// passes, the lowest A² (not adequate). Absent when no family has an A².
struct FitChoice {
  std::size_t row = 0;
  bool adequate = false;
};
std::optional<FitChoice> ChooseFit(std::span<const FitCandidate> table, double alfa);

// "normal" when every test of the card passes; otherwise the best fitted
// distribution when it is adequate; when none is, "box-cox" if the
// Box-Cox transformed values pass the Anderson-Darling test at alfa
// (`boxCoxP` its p-value), else the lowest A². Absent with nothing to
// recommend (no values).
std::optional<std::string> Recommend(const AssumptionCard& card, std::span<const FitCandidate> table, double alfa,
                                     std::optional<double> boxCoxP);

}  // namespace ketu
