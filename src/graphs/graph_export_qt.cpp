// The graph window's content as a PNG file.
#include <QImage>
#include <QPainter>
#include <QString>

#include "graphs/graph_export.h"
#include "graphs/gui_application_qt.h"
#include "graphs/qpainter_canvas_qt.h"

namespace ketu {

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
