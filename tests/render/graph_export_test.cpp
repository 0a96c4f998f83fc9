// The QPainter canvas draws what the recording canvas records, and the PNG
// export writes the graph window's content.
#include <gtest/gtest.h>

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <string>

#include "core/app.h"
#include "graphs/graph_export.h"
#include "graphs/qpainter_canvas_qt.h"
#include "support/silent_ui.h"

namespace ketu {
namespace {

// Text needs a Gui application; the tests run offscreen.
void EnsureApplication() {
  if (QCoreApplication::instance() != nullptr) return;
  static int argc = 1;
  static char name[] = "ketu_render_tests";
  static char* argv[] = {name, nullptr};
  static QGuiApplication application(argc, argv);
}

QImage WhiteImage(int width = 60, int height = 40) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

QRgb Rgb(int r, int g, int b) { return qRgb(r, g, b); }

TEST(GraphQPainterCanvas, RectangleExcludesItsRightAndBottomEdges) {
  EnsureApplication();
  QImage image = WhiteImage();
  {
    QPainterCanvas canvas(image);
    canvas.SetPen(colour::Black);
    canvas.SetBrush(colour::Aqua);
    canvas.Rectangle(10, 10, 20, 20);
    canvas.SetBrushStyle(BrushStyle::Clear);
    canvas.Rectangle(30, 10, 40, 20);
  }
  EXPECT_EQ(image.pixel(10, 10), Rgb(0, 0, 0));
  EXPECT_EQ(image.pixel(19, 19), Rgb(0, 0, 0));
  EXPECT_EQ(image.pixel(20, 20), Rgb(255, 255, 255));
  EXPECT_EQ(image.pixel(15, 15), Rgb(0, 255, 255));  // aqua: 0xFFFF00 with red in the low byte
  EXPECT_EQ(image.pixel(39, 19), Rgb(0, 0, 0));
  EXPECT_EQ(image.pixel(35, 15), Rgb(255, 255, 255));  // clear brush: not filled
}

TEST(GraphQPainterCanvas, PixelsColoursAndDottedLines) {
  EnsureApplication();
  QImage image = WhiteImage();
  {
    QPainterCanvas canvas(image);
    canvas.SetPixel(5, 5, colour::Red);
    canvas.SetPixel(6, 5, colour::Navy);
    canvas.SetPen(colour::Green, PenStyle::Dotted);
    canvas.MoveTo(0, 30);
    canvas.LineTo(50, 30);
  }
  EXPECT_EQ(image.pixel(5, 5), Rgb(255, 0, 0));
  EXPECT_EQ(image.pixel(6, 5), Rgb(0, 0, 128));
  int green = 0, white = 0;
  for (int x = 0; x < 40; ++x) (image.pixel(x, 30) == Rgb(0, 128, 0) ? green : white) += 1;
  EXPECT_GT(green, 10);
  EXPECT_GT(white, 10);
}

TEST(GraphQPainterCanvas, TextOnASolidBrush) {
  EnsureApplication();
  QImage image = WhiteImage(120, 40);
  {
    QPainterCanvas canvas(image);
    canvas.SetBrush(colour::Yellow);
    canvas.SetFontColour(colour::Blue);
    canvas.TextOut(2, 2, "LSL");
  }
  // The text's box is filled with the brush, the letters in the font colour.
  EXPECT_EQ(image.pixel(2, 2), Rgb(255, 255, 0));
  bool blue = false;
  for (int y = 2; y < 16; ++y)
    for (int x = 2; x < 30; ++x) blue = blue || (qBlue(image.pixel(x, y)) > 200 && qRed(image.pixel(x, y)) < 100);
  EXPECT_TRUE(blue);
}

using testing::SilentUi;

TEST(GraphPngExport, WritesTheWindowContentWithTheImageInPlace) {
  SilentUi ui;
  App app(ui, 1);
  ASSERT_TRUE(app.MenuCommand("TolSym"));
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string path = dir.filePath("h.png").toStdString();
  ASSERT_TRUE(WriteGraphPng(app, path));

  QImage png(QString::fromStdString(path));
  ASSERT_FALSE(png.isNull());
  EXPECT_EQ(png.width(), GRAPH_WINDOW_CLIENT_WIDTH);
  EXPECT_EQ(png.height(), GRAPH_WINDOW_CLIENT_HEIGHT);
  // The image's black border at (20, 36), its white inside, the window around.
  EXPECT_EQ(png.pixel(20, 36), Rgb(0, 0, 0));
  EXPECT_EQ(png.pixel(20 + 523, 36 + 299), Rgb(0, 0, 0));
  EXPECT_EQ(png.pixel(20 + 5, 36 + 150), Rgb(255, 255, 255));
  EXPECT_NE(png.pixel(5, 200), Rgb(255, 255, 255));
  // Aqua bars inside the image.
  int aqua = 0;
  for (int y = 36; y < 336; ++y)
    for (int x = 20; x < 544; ++x) aqua += png.pixel(x, y) == Rgb(0, 255, 255);
  EXPECT_GT(aqua, 1000);
  // The title in the label row above the image.
  int dark = 0;
  for (int y = 8; y < 30; ++y)
    for (int x = 20; x < 200; ++x) dark += qGray(png.pixel(x, y)) < 100;
  EXPECT_GT(dark, 50);
}

TEST(GraphPngExport, UnwritablePathFails) {
  SilentUi ui;
  App app(ui, 1);
  EXPECT_FALSE(WriteGraphPng(app, "/nonexistent-directory/h.png"));
}

}  // namespace
}  // namespace ketu
