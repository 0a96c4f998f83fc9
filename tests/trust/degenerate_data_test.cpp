// Data at the edges: no values, one, two, three, all equal, a 1e300
// outlier, a spread of 1e-12, infinite limits, five columns of unequal
// length. Every computation and every graph must cope: nothing crashes,
// the sanitized build reports nothing, and no text anywhere reads nan or inf.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "checks.h"
#include "files/data_file.h"
#include "graphs/graph_routines.h"
#include "test_support.h"
#include "trust/trust_support.h"

namespace ketu::trust {
namespace {

// The three limits in the order the case table writes them. The default {0, 5, 10} in Degenerate
// centres T on Sample25, whose mean is 5.02.
struct Limits {
  double LSL, T, USL;
};

// One parameterised case. Its name labels the test through CaseName and PrintTo. Each inner vector
// is one column, and NativeFile copies the same limits into every column.
struct Degenerate {
  std::string name;
  std::vector<std::vector<double>> columns;  // k = columns.size()
  Limits limits{0, 5, 10};
};

// Returns n evenly spaced values, for example Ramp(3, 1, 0.5) gives 1, 1.5, 2. Each value is
// computed as start + step * i rather than by accumulating, and n = 0 gives an empty vector.
std::vector<double> Ramp(int n, double start, double step) {
  std::vector<double> v(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) v[static_cast<std::size_t>(i)] = start + step * i;
  return v;
}

// 25 values that look like a normal sample around 5.
std::vector<double> Sample25(double shift = 0) {
  // The values sum to 125.5, so the mean is 5.02. They run from 3.6 to 6.4, inside the default
  // limits.
  std::vector<double> v = {4.1, 5.3, 4.8, 5.9, 5.0, 4.4, 5.6, 4.9, 5.2, 3.8, 6.1, 5.1, 4.7,
                           5.4, 4.6, 5.8, 4.3, 5.5, 5.0, 4.9, 6.4, 3.6, 5.2, 4.8, 5.1};
  for (double& x : v) x += shift;
  return v;
}

// Sample25 moved to 1 and multiplied by `scale`.
std::vector<double> Scaled(std::vector<double> v, double scale) {
  // Dividing by 5 first maps 5 to scale, so the scale cases' limits 0.7, 1 and 1.3 times scale
  // match 3.5, 5 and 6.5 unscaled. The sample's 3.6 to 6.4 stays inside them.
  for (double& x : v) x = x / 5 * scale;
  return v;
}

// Appends one extra value to a copy, so With(Sample25(), 1e300) holds 26 values with the outlier
// last.
std::vector<double> With(std::vector<double> v, double extra) {
  v.push_back(extra);
  return v;
}

// A case without a third member keeps the limits {0, 5, 10}. The vector doubled is Sample25 times
// two, with mean 10.04, and is used for the collinear five-column case.
std::vector<Degenerate> Cases() {
  const std::vector<double> equal(25, 3.0);
  std::vector<double> doubled = Sample25();
  for (double& x : doubled) x *= 2;
  return {
      {"n0", {{}}},
      {"n1", {{5}}},
      {"n2", {{5, 7}}},
      {"n3", {{5, 7, 6}}},
      {"all_equal", {equal}},
      {"all_zero", {std::vector<double>(25, 0.0)}},
      {"outlier_1e300", {With(Sample25(), 1e300)}},
      {"outlier_minus_1e300", {With(Sample25(), -1e300)}},
      {"largest_doubles", {{-1.7976931348623157e308, 0, 1.7976931348623157e308, 1, 2}}},
      {"spread_1e_12", {Ramp(25, 1, 1e-12)}},
      {"spread_1e_12_at_1e6", {Ramp(25, 1e6, 1e-12 * 1e6)}},
      {"subnormal_values", {Ramp(25, 0, 1e-310)}},
      // Everything at one scale, limits included: results must not depend on
      // whether the unit is a metre or a light year.
      {"scale_1e_200", {Scaled(Sample25(), 1e-200)}, {0.7e-200, 1e-200, 1.3e-200}},
      {"scale_1e200", {Scaled(Sample25(), 1e200)}, {0.7e200, 1e200, 1.3e200}},
      {"infinite_limits", {Sample25()}, {-1e37, 5, 1e37}},
      {"infinite_upper_limit", {Sample25()}, {0, 5, 1e37}},
      {"infinite_lower_limit", {Sample25()}, {-1e37, 5, 10}},
      {"limits_beyond_infinite", {Sample25()}, {-1e38, 5, 1e38}},
      {"limits_equal", {Sample25()}, {5, 5, 5}},
      {"limits_inverted", {Sample25()}, {10, 5, 0}},
      {"limits_no_value", {Sample25()}, {NO_VALUE, NO_VALUE, NO_VALUE}},
      {"target_far_outside", {Sample25()}, {0, 1e300, 10}},
      {"k2_unequal", {Sample25(), {5, 6, 4}}},
      {"k3_unequal_one_empty", {Sample25(), Sample25(1), {}}},
      {"k4_unequal_one_single", {Sample25(), {5}, Sample25(2), {4, 6}}},
      {"k5_unequal", {Sample25(), Ramp(24, 4, 0.1), {7}, {}, Sample25(-1)}},
      {"k5_equal_counts_collinear", {Sample25(), doubled, Sample25(1), doubled, Sample25()}},
      {"k5_all_equal", {equal, equal, equal, equal, equal}},
      {"k5_outlier_1e300", {Sample25(), With(Sample25(), 1e300), Sample25(), Sample25(), Sample25()}},
      {"k2_n2", {{5, 7}, {1, 2}}},
      {"k3_n3", {{5, 7, 6}, {1, 2, 2}, {0, 0, 1}}},
      {"k2_infinite_limits", {Sample25(), Sample25(1)}, {-1e37, 5, 1e37}},
      {"k2_spread_1e_12", {Ramp(25, 1, 1e-12), Ramp(25, 2, 1e-12)}},
  };
}

// Fills a DataMatrix whose column and value indexes start at 1, so value i of column j goes to
// values[j][i + 1]. Every column receives the case's limits, and an empty column such as the one
// in n0 keeps count 0.
std::string NativeFile(const Degenerate& c) {
  auto data = std::make_unique<DataMatrix>();
  data->columnCount = static_cast<int>(c.columns.size());
  for (int j = 1; j <= data->columnCount; ++j) {
    const auto& column = c.columns[static_cast<std::size_t>(j - 1)];
    data->count[j] = static_cast<int>(column.size());
    for (std::size_t i = 0; i < column.size(); ++i) data->values[j][i + 1] = column[i];
    data->LSL[j] = c.limits.LSL;
    data->T[j] = c.limits.T;
    data->USL[j] = c.limits.USL;
  }
  return NativeFileText(*data, data->count[1], FormatSettings{});
}

class TrustDegenerateData : public ::testing::TestWithParam<Degenerate> {};

// Every menu item in both modes, both languages and three display
// settings, on every active column.
TEST_P(TrustDegenerateData, EveryComputationAndGraphStaysFinite) {
  // Each case writes its native file into a fresh scratch folder and opens it through the session,
  // then requires that opening raised no error message.
  const Degenerate& c = GetParam();
  ScratchFolder folder;
  const std::string path = folder.File("data.ktd");
  WriteBytes(path, NativeFile(c));
  Session session;
  App& app = *session.app;
  session.Open(path);
  ASSERT_EQ(session.ui.errors, std::vector<std::string>{});
  KETU_EXPECT_SOUND(fuzz::AppFault(app), "after opening");

  // Three display settings for parameter and element decimals: 6 and 3, 0 and 0, and exponent form
  // for both.
  struct Display {
    int parameters, elements;
  } const displays[] = {{6, 3}, {0, 0}, {EXPONENT_FORM, EXPONENT_FORM}};
  const int columns = static_cast<int>(c.columns.size());
  // The step max(columns - 1, 1) visits only the first and last columns. For k = 5 it steps 4,
  // visiting 1 then 5; for k = 2 it visits 1 and 2; for k = 1 only column 1.
  for (int column = 1; column <= columns; column += std::max(columns - 1, 1)) {
    // Another column is made active the way a user does it: the matrix view is opened, scrolled to
    // that column and closed, then the app is activated.
    if (column != app.data.activeColumn) {
      app.MatrixViewOpened();
      app.MatrixViewScrolled(column);
      app.MatrixViewClosed();
      app.Activate();
    }
    for (const Display& display : displays) {
      // The language is switched once per display pass, so consecutive passes run in different
      // languages.
      app.SwitchLanguage();
      app.SetParameterDecimals(display.parameters);
      app.SetElementDecimals(display.elements);
      app.Activate();
      for (std::string_view item : fuzz::MenuItems()) {
        // The context names the menu item, the column and the parameter decimals, so a failure
        // points at the exact combination.
        const std::string context = std::string(item) + " on column " + std::to_string(column) + ", decimals " +
                                    std::to_string(display.parameters);
        app.MenuCommand(std::string(item));
        KETU_EXPECT_SOUND(fuzz::AppFault(app), context);
        KETU_EXPECT_SOUND(fuzz::ComputationFault(app), context);
        KETU_EXPECT_SOUND(fuzz::DrawnTextFault(app), context);
        // When the mode switch is disabled the Statistics run is skipped. Otherwise the mode is
        // switched back to Sample so the next item starts from the same mode.
        if (!app.view.modeSwitchEnabled) continue;
        app.ModeSwitchClicked(CalcMode::Statistics);
        KETU_EXPECT_SOUND(fuzz::AppFault(app), context + " in Statistics mode");
        KETU_EXPECT_SOUND(fuzz::ComputationFault(app), context + " in Statistics mode");
        KETU_EXPECT_SOUND(fuzz::DrawnTextFault(app), context + " in Statistics mode");
        app.ModeSwitchClicked(CalcMode::Sample);
      }
    }
  }
  // Any error box raised anywhere in the loops accumulates in session.ui.errors and fails here.
  EXPECT_EQ(session.ui.errors, std::vector<std::string>{});
}

// Makes gtest print a case by its name instead of by its contents.
void PrintTo(const Degenerate& c, std::ostream* os) { *os << c.name; }

INSTANTIATE_TEST_SUITE_P(Data, TrustDegenerateData, ::testing::ValuesIn(Cases()),
                         test::CaseName());

// ----- the graph routines on their own, with inputs no session produces
// today but a later change might -----

struct Moments {
  // Moments of a value set, with NO_VALUE standing for a quantity that cannot be computed.
  double mean, s;
};

// Fewer than two values give no s, and an empty set gives no mean either. Otherwise this is a
// two-pass computation in long double: the mean, then squared deviations over n - 1. For {5, 7}
// the mean is 6, the squares sum to 2 and s is sqrt(2).
Moments MomentsOf(const std::vector<double>& v) {
  if (v.size() < 2) return {v.empty() ? NO_VALUE : v[0], NO_VALUE};
  long double sum = 0, squares = 0;
  for (double x : v) sum += x;
  const long double mean = sum / v.size();
  for (double x : v) squares += (x - mean) * (x - mean);
  return {static_cast<double>(mean), static_cast<double>(std::sqrt(squares / (v.size() - 1)))};
}

// Named value sets for the graph routines alone, ranging from empty to the largest finite doubles
// and subnormal steps.
std::vector<std::pair<std::string, std::vector<double>>> ValueSets() {
  return {
      {"none", {}},
      {"one", {5}},
      {"two", {5, 7}},
      {"three", {5, 7, 6}},
      {"equal", std::vector<double>(25, 3.0)},
      {"outlier", With(Sample25(), 1e300)},
      {"largest", {-1.7976931348623157e308, 0, 1.7976931348623157e308}},
      {"spread", Ramp(25, 1, 1e-12)},
      {"subnormal", Ramp(25, 0, 1e-310)},
      {"sample", Sample25()},
  };
}

struct GraphCase {
  std::string name;
  std::vector<double> values;
};

std::vector<GraphCase> GraphCases() {
  std::vector<GraphCase> cases;
  for (auto& [name, values] : ValueSets()) cases.push_back({name, values});
  return cases;
}

// Returns the first text that reads as non-finite: the canvas texts in drawing order, then labels
// 1 to 6. It returns nullopt when every text is finite.
fuzz::Fault TextFault(const fuzz::TextCanvas& canvas, const GraphLabels& labels) {
  for (const std::string& text : canvas.texts)
    if (fuzz::HasNonFiniteText(text)) return "graph text \"" + text + "\"";
  for (int i = 1; i <= 6; ++i)
    if (fuzz::HasNonFiniteText(labels.label[i].text)) return "label " + std::to_string(i) + " \"" + labels.label[i].text + "\"";
  return std::nullopt;
}

class TrustDegenerateGraphs : public ::testing::TestWithParam<GraphCase> {};

TEST_P(TrustDegenerateGraphs, EveryRoutineDrawsFiniteTexts) {
  const std::vector<double>& v = GetParam().values;
  const std::span<const double> values(v);
  const Moments m = MomentsOf(v);
  // The set's own moments, then both absent, zero s, absent s, huge values and a tiny s, so each
  // routine also meets moments that do not fit its values.
  const Moments moments[] = {m, {NO_VALUE, NO_VALUE}, {m.mean, 0}, {m.mean, NO_VALUE}, {1e300, 1e300}, {0, 1e-300}};
  const Limits limitSets[] = {{0, 5, 10}, {-1e37, 5, 1e37}, {10, 5, 0}, {5, 5, 5}, {-1e300, 0, 1e300}};
  // An empty set has no extremes, so low and high become NO_VALUE rather than dereferencing an
  // empty range.
  const auto [low, high] = v.empty() ? std::pair{NO_VALUE, NO_VALUE}
                                     : std::pair{*std::min_element(v.begin(), v.end()), *std::max_element(v.begin(), v.end())};
  // There are 6 moments, 5 limit sets and 2 languages, giving 60 combinations. Each draws 10
  // graphs: histogram, Q-Q, three outlier, three Castagliola and two multivariate, so 600 drawings
  // per value set.
  for (const Moments& c : moments) {
    for (const Limits& limits : limitSets) {
      for (bool english : {false, true}) {
        const std::string context = "mean " + test::Digits17(c.mean) + ", s " + test::Digits17(c.s) + ", limits " +
                                    test::Digits17(limits.LSL) + " " + test::Digits17(limits.T) + " " +
                                    test::Digits17(limits.USL) + (english ? ", English" : "");
        {
          // Every routine gets a fresh canvas and labels, so a fault is blamed only on the routine
          // that drew it.
          fuzz::TextCanvas canvas;
          GraphLabels labels;
          HistogramGraph(canvas, labels, {values, c.mean, c.s, limits.T, limits.LSL, limits.USL});
          KETU_EXPECT_SOUND(TextFault(canvas, labels), "histogram, " + context);
        }
        {
          fuzz::TextCanvas canvas;
          GraphLabels labels;
          QQPlotGraph(canvas, labels, {values, c.mean, c.s, limits.LSL, limits.USL, english});
          KETU_EXPECT_SOUND(TextFault(canvas, labels), "Q-Q plot, " + context);
        }
        for (double t : {NO_VALUE, 2.5, 1e300}) {
          fuzz::TextCanvas canvas;
          GraphLabels labels;
          // The generator is reseeded with 7 for each drawing, so a failing outlier graph repeats
          // exactly.
          Random rng(7);
          OutlierGraph(canvas, labels, {c.mean, c.s, t, low, high, values, english}, rng);
          KETU_EXPECT_SOUND(TextFault(canvas, labels), "outliers, " + context);
        }
        for (double k : {1.0, 3.0, 5.0}) {
          fuzz::TextCanvas canvas;
          GraphLabels labels;
          CastagliolaGraph(canvas, labels, {values, k, english});
          KETU_EXPECT_SOUND(TextFault(canvas, labels), "Castagliola, " + context);
        }
        for (bool region : {false, true}) {
          // Both variables a and b get the same values and limits. n, nMin and nMax all equal the
          // value count.
          MultiOutlierGraphInput in;
          in.k = 2;
          in.a = 1;
          in.b = 2;
          in.n = in.nMin = in.nMax = static_cast<double>(v.size());
          in.regionAvailable = region;
          in.xa = values;
          in.xb = values;
          in.LSLa = in.LSLb = limits.LSL;
          in.Ta = in.Tb = limits.T;
          in.USLa = in.USLb = limits.USL;
          in.mean[1] = in.mean[2] = c.mean;
          // A missing s counts as zero variance, and zero variance puts 1e300 on the diagonal
          // instead of dividing by zero. For example s = 2 gives variance 4 and diagonal 0.25.
          const double variance = c.s == NO_VALUE ? 0.0 : c.s * c.s;
          in.inverseCov[1][1] = in.inverseCov[2][2] = variance == 0 ? 1e300 : 1 / variance;
          // LPR and UPR are set to this limit set's LSL and USL.
          in.LPRa = in.LPRb = limits.LSL;
          in.UPRa = in.UPRb = limits.USL;
          in.english = english;
          fuzz::TextCanvas canvas;
          GraphLabels labels;
          MultiOutlierGraph(canvas, labels, in);
          KETU_EXPECT_SOUND(TextFault(canvas, labels), "multivariate outliers, " + context);
        }
      }
    }
  }
}

void PrintTo(const GraphCase& c, std::ostream* os) { *os << c.name; }

// Cases are named after GraphCase::name through CaseName.
INSTANTIATE_TEST_SUITE_P(Inputs, TrustDegenerateGraphs, ::testing::ValuesIn(GraphCases()),
                         test::CaseName());

}  // namespace
}  // namespace ketu::trust
