// The graph window's content as a PNG file.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>

#include "graphs/graph_export.h"
#include "graphs/qpainter_canvas_qt.h"

namespace ketu {

namespace {

// Text needs a font database, which needs a Gui application; without a
// display it runs offscreen.
void EnsureGuiApplication() {
  if (QCoreApplication::instance() != nullptr) return;
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "ketu";
  static char* argv[] = {name, nullptr};
  static QGuiApplication application(argc, argv);
}

}  // namespace

bool WriteGraphPng(App& app, const std::string& path) {
  EnsureGuiApplication();
  GraphLabels labels;
  const QImage graph = RenderGraphImage(app, labels);
  QImage window(GRAPH_WINDOW_CLIENT_WIDTH, GRAPH_WINDOW_CLIENT_HEIGHT, QImage::Format_RGB32);
  {
    QPainter painter(&window);
    PaintGraphWindowContent(painter, graph, labels);
  }
  return window.save(QString::fromStdString(path), "PNG");
}

}  // namespace ketu
