// The report page painted with QPainter: on screen, on a printer and into
// PDF, PNG and SVG files, always through DrawReportPage.
#include "print/report_page_qt.h"

#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSvgGenerator>

#include "graphs/gui_application_qt.h"
#include "graphs/qpainter_canvas_qt.h"
#include "print/report_page_export.h"

namespace ketu {

namespace {

// The PNG file: twice the page units, about 190 pixels to the inch.
constexpr int kPngScale = 2;

// A4 at 600 dots per inch is about 4961 dots wide, so PaintPage scales the 794 page units by about
// 6.25.
bool PaintPdf(const PageDrawing& draw, const std::string& title, QIODevice& device) {
  QPdfWriter writer(&device);
  writer.setCreator("Ketu");
  writer.setTitle(QString::fromStdString(title));
  writer.setResolution(600);
  // The page keeps its own margins.
  writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
  QPainter painter;
  // A failed begin returns false, and WritePage then reports that the page could not be drawn.
  if (!painter.begin(&writer)) return false;
  PaintPage(painter, QRectF(0, 0, writer.width(), writer.height()), draw);
  return painter.end();
}

bool PaintPng(const PageDrawing& draw, QIODevice& device) {
  // At scale 2 the image is 1588 x 2246 pixels.
  return PageImage(draw, kPngScale).save(&device, "PNG");
}

bool PaintSvg(const PageDrawing& draw, const std::string& title, QIODevice& device) {
  QSvgGenerator generator;
  generator.setOutputDevice(&device);
  // Size and view box both equal the page units, so one page unit is one SVG unit.
  generator.setSize(QSize(REPORT_PAGE_WIDTH, REPORT_PAGE_HEIGHT));
  generator.setViewBox(QRect(0, 0, REPORT_PAGE_WIDTH, REPORT_PAGE_HEIGHT));
  generator.setResolution(96);
  generator.setTitle(QString::fromStdString(title));
  QPainter painter;
  if (!painter.begin(&generator)) return false;
  PaintPage(painter, QRectF(0, 0, REPORT_PAGE_WIDTH, REPORT_PAGE_HEIGHT), draw);
  return painter.end();
}

}  // namespace

void PaintReportPage(QPainter& painter, const QRectF& target, const ReportPageContent& content) {
  PaintPage(painter, target, [&content](Canvas& canvas) { DrawReportPage(canvas, content); });
}

QImage ReportPageImage(const ReportPageContent& content, double scale) {
  return PageImage([&content](Canvas& canvas) { DrawReportPage(canvas, content); }, scale);
}

void PaintPage(QPainter& painter, const QRectF& target, const PageDrawing& draw) {
  // The smaller ratio keeps the page's proportions: a 397 x 1123 target gives 0.5 from the width,
  // and the page sits at the target's top-left corner, not centred.
  const double scale = std::min(target.width() / REPORT_PAGE_WIDTH, target.height() / REPORT_PAGE_HEIGHT);
  // save and restore leave the caller's transform as it was.
  painter.save();
  painter.translate(target.topLeft());
  painter.scale(scale, scale);
  {
    QPainterCanvas canvas(painter, REPORT_PAGE_WIDTH, REPORT_PAGE_HEIGHT);
    draw(canvas);
  }
  painter.restore();
}

QImage PageImage(const PageDrawing& draw, double scale) {
  EnsureGuiApplication();
  // The sizes are truncated: at 1.5 the image is 1191 x 1684.
  QImage image(static_cast<int>(REPORT_PAGE_WIDTH * scale), static_cast<int>(REPORT_PAGE_HEIGHT * scale),
               QImage::Format_RGB32);
  // A Format_RGB32 image starts with undefined pixels, so it is filled white first.
  image.fill(Qt::white);
  QPainter painter(&image);
  PaintPage(painter, QRectF(0, 0, image.width(), image.height()), draw);
  return image;
}

std::string WriteReportPage(const ReportPageContent& content, const std::string& path) {
  return WritePage([&content](Canvas& canvas) { DrawReportPage(canvas, content); }, content.title, path);
}

std::string WritePage(const PageDrawing& draw, const std::string& title, const std::string& path) {
  EnsureGuiApplication();
  const std::optional<PageFormat> format = PageFormatOf(path);
  // Checked before anything is opened, so a wrong extension creates no file.
  if (!format) return "the name must end in .pdf, .png or .svg";
  QSaveFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::WriteOnly)) return file.errorString().toStdString();
  bool painted = false;
  switch (*format) {
    case PageFormat::Pdf: painted = PaintPdf(draw, title, file); break;
    case PageFormat::Png: painted = PaintPng(draw, file); break;
    case PageFormat::Svg: painted = PaintSvg(draw, title, file); break;
  }
  // A device error is preferred as the reason over the generic message.
  if (!painted || file.error() != QFileDevice::NoError) {
    const std::string why = file.error() != QFileDevice::NoError ? file.errorString().toStdString()
                                                                 : std::string("the page could not be drawn");
    // Discards the temporary file, leaving any file already at path untouched.
    file.cancelWriting();
    return why;
  }
  // The final replace can still fail, for example when the folder is not writable.
  if (!file.commit()) return file.errorString().toStdString();
  return {};
}

}  // namespace ketu
