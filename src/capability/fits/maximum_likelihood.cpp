// The log families (lognormal, Weibull, log-logistic) are location-scale
// fits of L_i = ln(x_i - threshold), the Weibull's through the smallest
// extreme value; the gamma has its own equation. A 2-parameter log family is
// the same fit at threshold 0. Every fit at a threshold sees the values as
// y_i = g (1 + delta_i), g = x_(1) - threshold, delta_i = (x_i - x_(1)) / g,
// so that ln y_i = ln g + ln(1 + delta_i) keeps the small differences of
// values far from the threshold.
#include "capability/fits/maximum_likelihood.h"

#include <algorithm>
#include <cmath>
#include <variant>
#include <vector>

#include "capability/fits/gamma_fit.h"
#include "capability/fits/location_scale_fit.h"
#include "capability/fits/slope_search.h"

namespace ketu::fits {

namespace {

using Family = DistributionFamily;

// The threshold search runs over u = ln(g / range). Far below x_(1)
// (u > 0) a 3-parameter family tends to its 2-parameter limit: beyond a gap
// of 1e4 ranges it differs from it by far less than 1e-6 of the
// log-likelihood. From a gap of about four ranges on, the profile is the
// limit's log-likelihood plus a series in 1/g, which turns at most once:
// steps of a factor 12 in the gap follow it there, unit steps before.
constexpr double kFarthestGap = 1e4;
constexpr double kFarFrom = 1.5;
constexpr double kFarStep = 2.5;

// delta_i, ln(1 + delta_i) and w_i = 1/(1 + delta_i) - 1 at one gap g; the
// buffers live as long as the sample so that the profile searches allocate
// nothing.
class ThresholdSample {
 public:
  explicit ThresholdSample(std::span<const double> sorted)
      : n_(sorted.size()), smallest_(sorted.front()), above_(n_), delta_(n_), logs_(n_), weights_(n_) {
    for (std::size_t i = 0; i < n_; ++i) above_[i] = sorted[i] - smallest_;
    range_ = above_.back();
    for (double d : above_)
      if (d > 0) {
        firstGap_ = d;
        break;
      }
  }

  void SetGap(double g) {
    gap_ = g;
    logSum_ = 0;
    weightSum_ = 0;
    // Where the values spread over at least the gap, their logarithms spread
    // over ln 2 or more and ln(1 + delta), exact to 1e-16 absolute, is all
    // the fits need, at half the cost of log1p; log1p keeps the digits of
    // the small logarithms of a gap far beyond the range.
    const bool wide = range_ >= g;
    for (std::size_t i = 0; i < n_; ++i) {
      const double delta = above_[i] / g;
      delta_[i] = delta;
      logs_[i] = wide ? std::log(1 + delta) : std::log1p(delta);
      logSum_ += logs_[i];
      weights_[i] = -delta / (1 + delta);
      weightSum_ += weights_[i];
    }
    logMoments_.mean = logSum_ / static_cast<double>(n_);
    double squares = 0;
    for (double l : logs_) squares += (l - logMoments_.mean) * (l - logMoments_.mean);
    logMoments_.sd = std::sqrt(squares / static_cast<double>(n_));
  }

  double Count() const { return static_cast<double>(n_); }
  double Smallest() const { return smallest_; }
  double Range() const { return range_; }
  double FirstGap() const { return firstGap_; }
  double Gap() const { return gap_; }
  std::span<const double> Delta() const { return delta_; }
  std::span<const double> Logs() const { return logs_; }
  const Moments& LogMoments() const { return logMoments_; }
  std::span<const double> Weights() const { return weights_; }
  double LogSum() const { return logSum_; }
  double WeightSum() const { return weightSum_; }

 private:
  std::size_t n_;
  double smallest_, range_ = 0, firstGap_ = 0, gap_ = 0, logSum_ = 0, weightSum_ = 0;
  Moments logMoments_;
  std::vector<double> above_, delta_, logs_, weights_;
};

// u = ln(g / range) on the profile axis.
double GapAt(const ThresholdSample& sample, double u) { return sample.Range() * std::exp(u); }

// A rough point of a profile serves only to bracket the maximum.
enum class Precision { Exact, Rough };

// The profile log-likelihood of one family over u. Every point evaluated is
// kept with its fit: the nearest ones start the next inner fit, and the
// maximum's parameters are read back from it.
template <class Fit>
class ThresholdProfile : public SlopedCurve {
 public:
  explicit ThresholdProfile(ThresholdSample& sample) : sample_(sample) {}

  std::optional<SlopePoint> At(double u) override {
    sample_.SetGap(GapAt(sample_, u));
    return AtCurrentGap(u, Precision::Exact);
  }

  // At the gap the sample is set to, which the profiles share.
  std::optional<SlopePoint> AtCurrentGap(double u, Precision precision) {
    const auto fit = InnerFit(u, precision);
    if (!fit) return std::nullopt;
    const SlopePoint point = Point(u, *fit);
    if (!std::isfinite(point.value) || !std::isfinite(point.slope)) return std::nullopt;
    points_.push_back({u, sample_.Gap(), *fit, precision});
    return point;
  }

  // The family's parameters at a point evaluated before; a rough point is
  // evaluated again exactly.
  std::optional<FamilyFit> FamilyFitAt(const SlopePoint& point, double threshold) {
    for (const Recorded& r : points_) {
      if (r.u != point.x) continue;
      if (r.precision == Precision::Rough) {
        const auto exact = At(point.x);
        if (!exact) return std::nullopt;
        const Recorded& last = points_.back();
        return FamilyFit{Parameters(last.gap, last.fit, threshold), exact->value};
      }
      return FamilyFit{Parameters(r.gap, r.fit, threshold), point.value};
    }
    return std::nullopt;
  }

  // Where to start the first inner fit.
  void Seed(const Fit& fit) { seed_ = fit; }

  double ThresholdAt(const SlopePoint& point) const { return sample_.Smallest() - GapAt(sample_, point.x); }

 protected:
  struct Recorded {
    double u, gap;
    Fit fit;
    Precision precision;
  };

  virtual std::optional<Fit> InnerFit(double u, Precision precision) = 0;
  // The log-likelihood and its slope dl/du at the sample's current gap.
  virtual SlopePoint Point(double u, const Fit& fit) const = 0;
  virtual DistributionParameters Parameters(double g, const Fit& fit, double threshold) const = 0;

  // The two recorded points nearest u, the nearest first; null where there
  // are fewer.
  std::pair<const Recorded*, const Recorded*> NearestTwo(double u) const {
    const Recorded *first = nullptr, *second = nullptr;
    for (const Recorded& r : points_) {
      const double distance = std::fabs(r.u - u);
      if (first == nullptr || distance < std::fabs(first->u - u)) {
        second = first;
        first = &r;
      } else if (second == nullptr || distance < std::fabs(second->u - u)) {
        second = &r;
      }
    }
    return {first, second};
  }

  ThresholdSample& sample_;
  std::optional<Fit> seed_;

 private:
  std::vector<Recorded> points_;
};

class LogLocationScaleProfile : public ThresholdProfile<LocationScaleFit> {
 public:
  LogLocationScaleProfile(ThresholdSample& sample, LocationScaleShape shape)
      : ThresholdProfile(sample), shape_(shape) {}

 protected:
  // Started on the line through the two nearest fits in standard units,
  // where the fit moves smoothly with u; Newton then needs two or three
  // passes. A rough fit stops two steps earlier, about 1e-4 off.
  std::optional<LocationScaleFit> InnerFit(double u, Precision precision) override {
    const auto [nearest, next] = NearestTwo(u);
    std::optional<LocationScaleFit> start = seed_;
    if (nearest) start = nearest->fit;
    if (nearest && next && next->u != nearest->u) {
      const double t = (u - nearest->u) / (next->u - nearest->u);
      const LocationScaleFit &a = nearest->fit, &b = next->fit;
      const double scale = a.standardScale + t * (b.standardScale - a.standardScale);
      if (scale > 0) {
        start->standardLocation = a.standardLocation + t * (b.standardLocation - a.standardLocation);
        start->standardScale = scale;
      }
    }
    return FitLocationScale(shape_, sample_.Logs(), sample_.LogMoments(), sample_.Weights(), start ? &*start : nullptr,
                            precision == Precision::Rough ? 1e-2 : EXACT_FINAL_STEP);
  }

  SlopePoint Point(double u, const LocationScaleFit& fit) const override {
    const double n = sample_.Count();
    // d l/du = (1/scale) sum phi'(z_i) v_i - sum v_i with v_i = dL_i/du =
    // 1/(1 + delta_i); sum phi'(z_i) = 0 at the fit turns it into the
    // weighted score over w_i = v_i - 1.
    return {u, fit.logLikelihood - n * std::log(sample_.Gap()) - sample_.LogSum(),
            fit.weightedScore / fit.scale - n - sample_.WeightSum()};
  }

  DistributionParameters Parameters(double g, const LocationScaleFit& fit, double threshold) const override {
    DistributionParameters p;
    if (shape_ == LocationScaleShape::SmallestExtreme) {  // Weibull
      p.shape = 1 / fit.scale;
      p.scale = g * std::exp(fit.location);
    } else {
      p.location = std::log(g) + fit.location;
      p.scale = fit.scale;
    }
    p.threshold = threshold;
    return p;
  }

 private:
  LocationScaleShape shape_;
};

class GammaProfile : public ThresholdProfile<GammaFit> {
 public:
  using ThresholdProfile::ThresholdProfile;

 protected:
  // The bracketed shape equation needs no start.
  std::optional<GammaFit> InnerFit(double, Precision) override {
    return FitGamma(sample_.Gap(), sample_.Delta(), sample_.Logs());
  }

  SlopePoint Point(double u, const GammaFit& fit) const override { return {u, fit.logLikelihood, fit.profileSlope}; }

  DistributionParameters Parameters(double, const GammaFit& fit, double threshold) const override {
    DistributionParameters p;
    p.shape = fit.shape;
    p.scale = fit.scale;
    p.threshold = threshold;
    return p;
  }
};

std::vector<double> ThresholdGrid(double uLow, double uHigh) {
  std::vector<double> grid;
  auto fill = [&grid](double from, double to, double step) {
    const int cells = std::max(1, static_cast<int>(std::ceil((to - from) / step)));
    for (int j = 0; j < cells; ++j) grid.push_back(from + j * ((to - from) / cells));
  };
  const double split = std::clamp(kFarFrom, uLow, uHigh);
  if (split > uLow) fill(uLow, split, 1);
  if (uHigh > split) fill(split, uHigh, kFarStep);
  grid.push_back(uHigh);
  return grid;
}

// The highest local maximum of a profile evaluated on the grid. Where the
// profile still rises towards x_(1) at the grid's lower end the search
// follows it in doubling steps down to uFloor: with values spread over
// decades a maximum can lie far below the first gap. Nothing when the best
// is not above the limit family's log-likelihood by more than 1e-6 of it
// (rounding alone can make a flat approach to the limit look like a
// maximum).
template <class Profile>
std::optional<FamilyFit> ThresholdMaximum(Profile& profile, std::vector<SlopePoint> grid, double uFloor,
                                          const std::optional<FamilyFit>& limit) {
  for (double step = 1; !grid.empty() && grid.front().slope < 0 && grid.front().x > uFloor; step *= 2) {
    const auto point = profile.At(std::max(uFloor, grid.front().x - step));
    if (!point) break;
    grid.insert(grid.begin(), *point);
  }
  // 1e-11 in u is 1e-11 relative in x_(1) - threshold, the slope being
  // exact to about that.
  const auto best = HighestInteriorMaximum(profile, grid, 1e-11);
  if (!best) return std::nullopt;
  if (limit && !(best->value - limit->logLikelihood > 1e-6 * std::fabs(limit->logLikelihood))) return std::nullopt;
  return profile.FamilyFitAt(*best, profile.ThresholdAt(*best));
}

std::optional<FamilyFit> AsFamilyFit(const std::optional<LocationScaleFit>& fit) {
  if (!fit) return std::nullopt;
  DistributionParameters p;
  p.location = fit->location;
  p.scale = fit->scale;
  return FamilyFit{p, fit->logLikelihood};
}

// beta = mean, l = -n ln beta - sum x / beta = -n ln beta - n.
std::optional<FamilyFit> FitExponential(std::span<const double> sorted) {
  double sum = 0;
  for (double x : sorted) sum += x;
  const double n = static_cast<double>(sorted.size());
  DistributionParameters p;
  p.scale = sum / n;
  if (!(p.scale > 0)) return std::nullopt;
  return FamilyFit{p, -n * std::log(p.scale) - n};
}

// beta = n (mean - x_(1)) / (n - 1), threshold = x_(1) - beta / n; then
// sum (x - threshold) / beta = n as for the exponential.
std::optional<FamilyFit> FitExponential2(const ThresholdSample& sample, std::span<const double> sorted) {
  const double n = sample.Count();
  double sum = 0;  // of x_i - x_(1)
  for (double x : sorted) sum += x - sample.Smallest();
  DistributionParameters p;
  p.scale = n * (sum / n) / (n - 1);
  if (!(p.scale > 0)) return std::nullopt;
  p.threshold = sample.Smallest() - p.scale / n;
  return FamilyFit{p, -n * std::log(p.scale) - n};
}

// The limit families' fits to the values, the starts of the profiles'
// first inner fits: at the far end of the grid the logarithms are the
// values moved and scaled to within 1e-4.
struct LimitFits {
  std::optional<LocationScaleFit> sev, logistic;
};

// The four profiles over the threshold share one grid, so that the
// values' logarithms at each grid point are taken once for all of them; the
// 2-parameter log families are their points at threshold 0.
void FitLogAndGammaFamilies(ThresholdSample& sample, bool positive, const LimitFits& limits, FamilyFits& fits) {
  LogLocationScaleProfile lognormal(sample, LocationScaleShape::Normal);
  LogLocationScaleProfile weibull(sample, LocationScaleShape::SmallestExtreme);
  LogLocationScaleProfile loglogistic(sample, LocationScaleShape::Logistic);
  GammaProfile gamma(sample);
  if (limits.sev) weibull.Seed(*limits.sev);
  if (limits.logistic) loglogistic.Seed(*limits.logistic);
  struct Search {
    Family twoParameter, threeParameter, limit;
    std::variant<LogLocationScaleProfile*, GammaProfile*> profile;
    std::vector<SlopePoint> grid;
  };
  Search searches[] = {{Family::Lognormal, Family::Lognormal3, Family::Normal, &lognormal, {}},
                       {Family::Weibull, Family::Weibull3, Family::Sev, &weibull, {}},
                       {Family::Gamma, Family::Gamma3, Family::Normal, &gamma, {}},
                       {Family::Loglogistic, Family::Loglogistic3, Family::Logistic, &loglogistic, {}}};

  // Below the first gap between distinct values the profile mostly follows
  // the smallest values towards x_(1); the search goes further down only
  // where it still rises there. A threshold closer to x_(1) than 1e-10 of
  // the values' magnitude would not survive being written down.
  const double range = sample.Range();
  const double uHigh = std::log(kFarthestGap);
  const double uFloor = std::min(std::log(1e-10 * std::max(std::fabs(sample.Smallest()), range) / range), uHigh - 2);
  const double uLow = std::clamp(std::log(sample.FirstGap() / range) - 1.5, uFloor, uHigh - 1);
  // From the far end, where the seeds fit.
  const std::vector<double> grid = ThresholdGrid(uLow, uHigh);
  for (auto u = grid.rbegin(); u != grid.rend(); ++u) {
    sample.SetGap(GapAt(sample, *u));
    for (Search& search : searches) {
      const auto point =
          std::visit([u](auto* profile) { return profile->AtCurrentGap(*u, Precision::Rough); }, search.profile);
      if (point) search.grid.insert(search.grid.begin(), *point);
    }
  }
  if (positive) {
    // Threshold 0: g = x_(1) itself rather than range * exp(u), which rounds.
    const double u = std::log(sample.Smallest() / range);
    sample.SetGap(sample.Smallest());
    for (Search& search : searches)
      std::visit(
          [&](auto* profile) {
            if (const auto point = profile->AtCurrentGap(u, Precision::Exact))
              fits[static_cast<int>(search.twoParameter)] = profile->FamilyFitAt(*point, 0);
          },
          search.profile);
  }
  for (Search& search : searches)
    std::visit(
        [&](auto* profile) {
          fits[static_cast<int>(search.threeParameter)] =
              ThresholdMaximum(*profile, std::move(search.grid), uFloor, fits[static_cast<int>(search.limit)]);
        },
        search.profile);
}

}  // namespace

FamilyFits FitAllFamilies(std::span<const double> sorted) {
  FamilyFits fits;
  auto set = [&fits](Family family, std::optional<FamilyFit> fit) { fits[static_cast<int>(family)] = fit; };
  if (sorted.empty()) return fits;
  const bool positive = sorted.front() > 0;
  if (positive) set(Family::Exponential, FitExponential(sorted));
  if (sorted.size() < 2 || sorted.front() == sorted.back()) return fits;

  const Moments moments = MomentsOf(sorted);
  auto fit = [&](LocationScaleShape shape) { return FitLocationScale(shape, sorted, moments, {}, nullptr); };
  LimitFits limits;
  limits.sev = fit(LocationScaleShape::SmallestExtreme);
  limits.logistic = fit(LocationScaleShape::Logistic);
  set(Family::Normal, AsFamilyFit(fit(LocationScaleShape::Normal)));
  set(Family::Sev, AsFamilyFit(limits.sev));
  set(Family::Lev, AsFamilyFit(fit(LocationScaleShape::LargestExtreme)));
  set(Family::Logistic, AsFamilyFit(limits.logistic));

  ThresholdSample sample(sorted);
  set(Family::Exponential2, FitExponential2(sample, sorted));
  FitLogAndGammaFamilies(sample, positive, limits, fits);
  return fits;
}

}  // namespace ketu::fits
