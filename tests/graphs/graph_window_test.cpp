// The graph window's drawing driven by the application: each menu command's
// graph routine, fed from the state its Computation left.
#include "graphs/graph_window.h"

#include <gtest/gtest.h>

#include <string>

#include "core/app.h"
#include "graphs/recording_canvas.h"
#include "support/silent_ui.h"

namespace ketu {
namespace {

using testing::DrawOp;
using testing::OpKind;
using testing::RecordingCanvas;
using testing::SilentUi;

// Draw runs the menu command's computation on the App, then draws that command's graph onto a
// fresh canvas and fresh labels.
struct Window {
  SilentUi ui;
  App app{ui, 3};
  RecordingCanvas canvas;
  GraphLabels labels;

  void Draw(const std::string& menu) {
    // A command the App does not accept stops this Draw before anything is drawn.
    ASSERT_TRUE(app.MenuCommand(menu)) << menu;
    // Replacing the canvas and labels on each Draw makes every count below come from the latest
    // graph alone.
    canvas = RecordingCanvas();
    canvas.frame = {};  // the window sets it
    labels = GraphLabels();
    DrawGraphWindow(app, canvas, labels);
  }
  std::size_t Count(OpKind kind) const { return canvas.Of(kind).size(); }
};

TEST(GraphWindow, ClearsTheImageAndSetsTheFrame) {
  Window w;
  // With no graph chosen, only the cleared border is drawn.
  w.app.graph = GraphKind::None;
  // With a 524 by 300 canvas, the frame runs from column 1 to 522 and from row 1 to 299.
  RecordingCanvas canvas(524, 300);
  canvas.frame = {0, 0, 0, 0};
  GraphLabels labels;
  DrawGraphWindow(w.app, canvas, labels);
  ASSERT_EQ(canvas.ops.size(), 1u);
  const DrawOp& border = canvas.ops[0];
  EXPECT_EQ(border.kind, OpKind::Rectangle);
  EXPECT_EQ(border.x1, 0);
  EXPECT_EQ(border.y1, 0);
  EXPECT_EQ(border.x2, 524);
  EXPECT_EQ(border.y2, 300);
  EXPECT_EQ(border.pen, (Pen{colour::Black, PenStyle::Solid}));
  EXPECT_EQ(border.brush, (Brush{colour::White, BrushStyle::Solid}));
  EXPECT_EQ(canvas.frame.left, 1);
  EXPECT_EQ(canvas.frame.right, 522);
  EXPECT_EQ(canvas.frame.top, 1);
  EXPECT_EQ(canvas.frame.bottom, 299);
  EXPECT_EQ(labels.label[6].left, 20);
  EXPECT_EQ(labels.label[6].top, 8);
}

TEST(GraphWindow, HistogramOfTheBuiltInData) {
  Window w;
  w.Draw("TolSym");
  EXPECT_EQ(w.labels.label[6].text, "Univariate PCI:  Histogram");
  // Border plus the bars; limits, target and both natural limits labelled.
  EXPECT_GT(w.Count(OpKind::Rectangle), 6u);
  for (const char* text : {"LSL", "USL", "T", "Xp-3s", "Xp+3s"}) EXPECT_TRUE(w.canvas.HasText(text)) << text;
  EXPECT_GT(w.canvas.CountPixelOps(colour::Green), 0);
  EXPECT_GT(w.canvas.CountPixelOps(colour::Red), 0);
}

TEST(GraphWindow, EveryGraphRoutineFromItsComputation) {
  Window w;
  w.app.MenuCommand("Jazyk1");  // English
  w.Draw("TestNormalitySouboruSW");
  EXPECT_EQ(w.labels.label[6].text, "Univariate PCI, normality: Q-Q graph");
  // The Q-Q graph draws one point for each of the 25 values.
  EXPECT_EQ(w.Count(OpKind::Ellipse), 25u);

  w.Draw("TestOdlehlychHodnot");
  EXPECT_EQ(w.labels.label[6].text, "Univariate PCI:  Outliers");
  EXPECT_EQ(w.Count(OpKind::Ellipse), 25u);

  w.Draw("CastagliolovaMetoda1");
  EXPECT_EQ(w.labels.label[6].text, "Castagliola`s method");
  EXPECT_TRUE(w.canvas.HasText("K = 5"));
  EXPECT_GT(w.Count(OpKind::Ellipse), 10u);

  w.Draw("MultiOdlehleHodnoty");
  EXPECT_EQ(w.labels.label[6].text, "Multivariate PCI:  Outliers");
  EXPECT_EQ(w.Count(OpKind::Rectangle), 3u);  // border, tolerances, process
  EXPECT_EQ(w.Count(OpKind::Ellipse), 25u);
  EXPECT_EQ(w.labels.label[4].text, "x[2]");
}

TEST(GraphWindow, OneValueGivesGraphUndefined) {
  Window w;
  // Column 1 is cut to a single value and stored, so each computation below works from one value.
  w.app.col.count = w.app.col.n = 1;
  w.app.StoreColumn(1);
  for (const char* menu : {"TestNormalitySouboruSW", "TestOdlehlychHodnot", "CastagliolovaMetoda1"}) {
    w.Draw(menu);
    EXPECT_TRUE(w.canvas.HasText("Graph undefined")) << menu;
  }
  // The histogram still shows limits, target and mean.
  w.Draw("TolSym");
  EXPECT_FALSE(w.canvas.HasText("Graph undefined"));
  // The histogram's four full-height lines are LSL, USL, T and the mean.
  EXPECT_EQ(w.canvas.FullHeightLines().size(), 4u);
}

}  // namespace
}  // namespace ketu
