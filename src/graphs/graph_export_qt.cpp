// The graph window's content as a PNG or SVG file.
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgGenerator>

#include "graphs/graph_export.h"
#include "graphs/gui_application_qt.h"
#include "graphs/qpainter_canvas_qt.h"

namespace ketu {

bool WriteGraphPng(App& app, const std::string& path) {
  EnsureGuiApplication();
  GraphLabels labels;
  const QImage graph = RenderGraphImage(app, labels);
  // The window-sized image takes the rendered graph and the labels that RenderGraphImage filled,
  // placed as the window lays them out.
  QImage window(GRAPH_WINDOW_CLIENT_WIDTH, GRAPH_WINDOW_CLIENT_HEIGHT, QImage::Format_RGB32);
  {
    // The painter is scoped so it finishes painting the image before save reads it.
    QPainter painter(&window);
    PaintGraphWindowContent(painter, graph, labels);
  }
  return window.save(QString::fromStdString(path), "PNG");
}

}  // namespace ketu

namespace ketu {

bool WriteGraphSvg(App& app, const std::string& path) {
  EnsureGuiApplication();
  QSvgGenerator svg;
  svg.setFileName(QString::fromStdString(path));
  svg.setSize(QSize(GRAPH_WINDOW_CLIENT_WIDTH, GRAPH_WINDOW_CLIENT_HEIGHT));
  svg.setViewBox(QRect(0, 0, GRAPH_WINDOW_CLIENT_WIDTH, GRAPH_WINDOW_CLIENT_HEIGHT));
  svg.setTitle("Ketu");
  QPainter painter;
  // A painter that cannot begin on the generator gives false. Otherwise the result of ending the
  // painter is returned.
  if (!painter.begin(&svg)) return false;
  PaintGraphWindowVectors(painter, app);
  return painter.end();
}

}  // namespace ketu
