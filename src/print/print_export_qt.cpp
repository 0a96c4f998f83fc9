// PDF output of the result table and of the graph, painted by the same
// functions the print preview and the graph window print with.
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <functional>

#include "core/app.h"
#include "graphs/gui_application_qt.h"
#include "graphs/qpainter_canvas_qt.h"
#include "print/graph_page.h"
#include "print/page_painter_qt.h"
#include "print/print_export.h"
#include "print/table_page.h"

namespace ketu {

namespace {

bool WritePdfPage(const std::string& path, QSize contentSize, const std::function<void(QPainter&)>& paint) {
  // Painting text with QPainter needs a Qt GUI application object to exist.
  EnsureGuiApplication();
  QPdfWriter writer(QString::fromStdString(path));
  writer.setCreator("Ketu");
  writer.setTitle("Ketu");
  // At 600 dpi the A4 page less its 15 mm margins is roughly 4250 × 6300 device pixels, and the
  // content is scaled into that.
  writer.setResolution(600);
  writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                                   QPageLayout::Millimeter));
  QPainter painter;
  // A failed begin, for example when the file cannot be opened, makes the export return false.
  if (!painter.begin(&writer)) return false;
  PaintScaledToPage(painter, QRect(0, 0, writer.width(), writer.height()), contentSize, paint);
  return painter.end();
}

}  // namespace

bool PrintTableToPdf(App& app, const std::string& path) {
  const TablePage page = BuildTablePage(app.view);
  return WritePdfPage(path, QSize(PREVIEW_CLIENT_WIDTH, PREVIEW_CLIENT_HEIGHT),
                      [&](QPainter& painter) { PaintPreviewClientArea(painter, page); });
}

bool PrintGraphToPdf(App& app, const std::string& path) {
  EnsureGuiApplication();
  GraphLabels labels;
  const QImage image = RenderGraphImage(app, labels);
  // The print layout turns the 592 × 360 client area into a 672 × 560 page, and that size is
  // scaled onto the PDF page.
  const GraphPage page = ShiftedGraphPage(NormalGraphPage(labels), true);
  return WritePdfPage(path, QSize(page.width, page.height),
                      [&](QPainter& painter) { PaintGraphPage(painter, image, page); });
}

}  // namespace ketu
