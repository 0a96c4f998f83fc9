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
#include "capability/empirical_percentile.h"
#include "capability/johnson.h"
#include "stats/random.h"

namespace ketu {

enum class ComparedMethod {
  NormalWithin,
  NormalOverall,
  Clements,
  Castagliola,
  Bootstrap,
  BoxCox,
  Johnson,
  Percentile,
  BestFit
};

inline constexpr int COMPARED_METHOD_COUNT = 9;

// The names the command line and the JSON use.
constexpr std::string_view MethodName(ComparedMethod method) {
  switch (method) {
    case ComparedMethod::NormalWithin: return "normal-within";
    case ComparedMethod::NormalOverall: return "normal-overall";
    case ComparedMethod::Clements: return "clements";
    case ComparedMethod::Castagliola: return "castagliola";
    case ComparedMethod::Bootstrap: return "bootstrap";
    case ComparedMethod::BoxCox: return "box-cox";
    case ComparedMethod::Johnson: return "johnson";
    case ComparedMethod::Percentile: return "percentile";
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

// Why a row has no value though the column has values: a classic method's
// (no limit, too few values to resample, resampled Cpk not finite), the
// percentile method's (fewer than 740 values), Johnson's (no z gives a
// transformation, or the one found is not accepted).
enum class MissingReason { None, NoLimits, TooFewValues, NotFinite, FewerThan740, NoTransformation, NotAccepted };

// The names the JSON uses; empty for None.
constexpr std::string_view ReasonName(MissingReason reason) {
  switch (reason) {
    case MissingReason::None: return "";
    case MissingReason::NoLimits: return "no-limits";
    case MissingReason::TooFewValues: return "too-few-values";
    case MissingReason::NotFinite: return "not-finite";
    case MissingReason::FewerThan740: return "fewer-than-740";
    case MissingReason::NoTransformation: return "no-transformation";
    case MissingReason::NotAccepted: return "not-accepted";
  }
  return "";
}

struct MethodRow {
  ComparedMethod method = ComparedMethod::NormalWithin;
  std::string_view index = "Cpk";  // "Cpk" for the within sigma and the classic methods, "Ppk" for the rest
  std::optional<double> value;
  std::optional<Interval> interval;  // the normal rows' interval at the report's confidence level
  std::optional<BootstrapIntervals> bootstrap;
  std::optional<double> ppm;  // expected total, where the method has a distribution to give it
  std::string distribution;   // best-fit: the family's name; johnson: SB, SL or SU
  std::optional<int> degree;  // castagliola: the degree of the polynomial
  std::optional<double> lambda;  // box-cox: the maximising lambda
  MissingReason missing = MissingReason::None;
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

// The rows of the Johnson transformation (Ppk and the expected ppm of its
// normal) and of the percentile method (Ppk; no model, so no expected
// ppm); CompareMethods leaves them empty.
MethodRow JohnsonMethodRow(const std::optional<JohnsonResult>& johnson);
MethodRow PercentileMethodRow(const std::optional<EmpiricalPercentileCapability>& percentile);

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
// (`boxCoxP` its p-value), else "johnson" when the Johnson transformation
// was accepted, else the lowest A². Absent with nothing to recommend (no
// values).
std::optional<std::string> Recommend(const AssumptionCard& card, std::span<const FitCandidate> table, double alfa,
                                     std::optional<double> boxCoxP, bool johnsonAccepted);

}  // namespace ketu
