// The graph routines. Each one draws from a plain description of what it
// shows (filled from the application state by graph_window.cpp), so that it
// can be drawn and checked without the rest of the program.
#pragma once

#include <span>
#include <vector>

#include "core/registry.h"
#include "graphs/canvas.h"
#include "stats/matrix.h"
#include "stats/random.h"

namespace ketu {

// ----- histogram with the normal density -----

struct HistogramInput {
  std::span<const double> values;  // X[1..n] of the active column
  double mean = NO_VALUE, s = NO_VALUE;
  double T = 0, LSL = -INFINITE_LIMIT, USL = INFINITE_LIMIT;
};

// Density of N(mean, s^2) at v; 0 for s <= 1e-9 and far in the tails.
double NormalDensity(double v, double mean, double s);

// The classes and the plotting ranges.
struct HistogramLayout {
  int distinct = 0;      // m
  int b = 0;             // classes are b + 1
  bool bars = false;     // classes and density exist (s > 0 and a spread)
  double h = 0, lo = 0, hi = 0;
  std::vector<double> heights;  // [1..b+1], density scale
  double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
};
HistogramLayout LayOutHistogram(const HistogramInput& in);

void HistogramGraph(Canvas& canvas, GraphLabels& labels, const HistogramInput& in);

// ----- normal Q-Q plot -----

struct QQPlotInput {
  std::span<const double> values;
  double mean = NO_VALUE, s = NO_VALUE;
  double LSL = -INFINITE_LIMIT, USL = INFINITE_LIMIT;
  bool english = false;
};

void QQPlotGraph(Canvas& canvas, GraphLabels& labels, const QQPlotInput& in);

// ----- outliers -----

struct OutlierGraphInput {
  double mean = NO_VALUE, s = NO_VALUE, t = NO_VALUE;
  double xMin = NO_VALUE, xMax = NO_VALUE;  // `X[1]`, `X[n]`
  std::span<const double> values;           // empty unless drawn from the sample
  bool english = false;
};

// The vertical scatter draws on `rng`, one number per value.
void OutlierGraph(Canvas& canvas, GraphLabels& labels, const OutlierGraphInput& in, Random& rng);

// ----- Castagliola's logistic fits -----

struct CastagliolaGraphInput {
  std::span<const double> values;
  double k = 1;  // degree in use, rounded
  bool english = false;
};

void CastagliolaGraph(Canvas& canvas, GraphLabels& labels, const CastagliolaGraphInput& in);

// ----- multivariate outliers -----

struct MultiOutlierGraphInput {
  int k = 1;      // variables
  int a = 1;      // variable on the horizontal axis (the active one)
  int b = 2;      // variable on the vertical axis
  double n = 0, nMin = 0, nMax = 0;  // as the count rows show them
  bool regionAvailable = false;      // the latest run computed `MCp`
  std::span<const double> xa, xb;    // observations of variables a and b
  double LSLa = 0, Ta = 0, USLa = 0;
  double LSLb = 0, Tb = 0, USLb = 0;
  Vector10 mean{};        // MeanVector
  Matrix10 inverseCov{};  // InverseCovariance
  double LPRa = 0, UPRa = 0, LPRb = 0, UPRb = 0;  // process rectangle
  bool english = false;
};

void MultiOutlierGraph(Canvas& canvas, GraphLabels& labels, const MultiOutlierGraphInput& in);

}  // namespace ketu
