/*
 * Draws the graph window's image: it fills the canvas white inside a black border, sets the
 * plotting frame just inside that border, then switches on app.graph to one graph routine. Each
 * routine gets an input struct built here from the app's current state: statistics read through
 * app.V, the active column, the data matrix and the multivariate results. The inputs are rebuilt
 * on every draw, so the graph follows the latest computation, and GraphKind::None leaves the blank
 * framed image.
 */
#include "graphs/graph_window.h"

#include <algorithm>
#include <span>

#include "core/app.h"
#include "graphs/graph_routines.h"

namespace ketu {

namespace {

HistogramInput HistogramInputOf(App& app) {
  return {app.col.values(), app.V(P::x), app.V(P::s), app.V(P::T), app.V(P::LSL), app.V(P::USL)};
}

QQPlotInput QQPlotInputOf(App& app) {
  return {app.col.values(), app.V(P::x), app.V(P::s), app.V(P::LSL), app.V(P::USL),
          app.language == Language::English};
}

OutlierGraphInput OutlierGraphInputOf(App& app) {
  OutlierGraphInput in;
  in.mean = app.V(P::x);
  in.s = app.V(P::s);
  in.t = app.V(P::t);
  in.xMin = app.V(P::X1);
  in.xMax = app.V(P::Xn);
  // Typed statistics have no values to show.
  if (app.Sample()) in.values = app.col.values();
  in.english = app.language == Language::English;
  return in;
}

CastagliolaGraphInput CastagliolaGraphInputOf(App& app) {
  return {app.col.values(), app.V(P::kDegree), app.language == Language::English};
}

// The first n stored values of a column, as a view into the matrix, or an empty view for a column
// outside 1..MAX_COLUMNS.
std::span<const double> ColumnValues(const DataMatrix& data, int column, int n) {
  if (column < 1 || column > MAX_COLUMNS) return {};
  // The count is never more than the column holds or than MAX_VALUES, and never negative: n = 30
  // with 25 stored gives 25, and n = -1 gives 0.
  const int count = std::clamp(std::min(n, data.count[column]), 0, MAX_VALUES);
  // The view starts at element 1, so element 0 is never part of it.
  return {data.values[column].data() + 1, static_cast<std::size_t>(count)};
}

MultiOutlierGraphInput MultiOutlierGraphInputOf(App& app) {
  const MultivariateResults& multi = app.multi;
  const DataMatrix& data = app.data;
  MultiOutlierGraphInput in;
  in.k = multi.p;
  in.a = multi.a;
  in.b = multi.b;
  in.n = app.V(P::n);
  in.nMin = app.V(P::nMin);
  in.nMax = app.V(P::nMax);
  in.english = app.language == Language::English;
  // `MCp` exists only when the latest run found the process region.
  in.regionAvailable = app.V(P::MCp) != NO_VALUE;
  // With either column index out of range, the input is returned with only the fields above set;
  // the columns, limits and region keep their defaults.
  if (in.a < 1 || in.a > MAX_COLUMNS || in.b < 1 || in.b > MAX_COLUMNS) return in;
  in.xa = ColumnValues(data, in.a, multi.n);
  in.xb = ColumnValues(data, in.b, multi.n);
  in.LSLa = data.LSL[in.a];
  in.Ta = data.T[in.a];
  in.USLa = data.USL[in.a];
  in.LSLb = data.LSL[in.b];
  in.Tb = data.T[in.b];
  in.USLb = data.USL[in.b];
  in.mean = multi.mean;
  in.inverseCov = multi.inverseCov;
  in.LPRa = multi.rectangleLow[in.a];
  in.UPRa = multi.rectangleHigh[in.a];
  in.LPRb = multi.rectangleLow[in.b];
  in.UPRb = multi.rectangleHigh[in.b];
  return in;
}

}  // namespace

void DrawGraphWindow(App& app, Canvas& canvas, GraphLabels& labels) {
  labels.label[6].left = 20;
  const int width = canvas.Width(), height = canvas.Height();
  canvas.SetPen(colour::Black, PenStyle::Solid);
  canvas.SetBrush(colour::White, BrushStyle::Solid);
  canvas.SetFontColour(colour::WindowText);
  canvas.Rectangle(0, 0, width, height);
  // For the 524 x 300 image this gives columns 1..522 and rows 1..299.
  canvas.frame = {1, width - 2, 1, height - 1};

  switch (app.graph) {
    case GraphKind::Histogram:
      HistogramGraph(canvas, labels, HistogramInputOf(app));
      break;
    case GraphKind::QQPlot:
      QQPlotGraph(canvas, labels, QQPlotInputOf(app));
      break;
    case GraphKind::Outliers:
      // Only the outlier graph takes the app's random generator.
      OutlierGraph(canvas, labels, OutlierGraphInputOf(app), app.rng);
      break;
    case GraphKind::Castagliola:
      CastagliolaGraph(canvas, labels, CastagliolaGraphInputOf(app));
      break;
    case GraphKind::MultiOutliers:
      MultiOutlierGraph(canvas, labels, MultiOutlierGraphInputOf(app));
      break;
    case GraphKind::None:
      break;
  }
}

}  // namespace ketu
