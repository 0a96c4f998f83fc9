// The report page on a QPainter (Qt Gui only): the report window's preview,
// the printer and the file export share these.
#pragma once

#include <QImage>
#include <QPainter>
#include <QRectF>

#include "print/report_page.h"

namespace ketu {

// The page scaled uniformly into `target` (device coordinates of `painter`).
void PaintReportPage(QPainter& painter, const QRectF& target, const ReportPageContent& content);

// The page as an image of `scale` pixels per page unit.
QImage ReportPageImage(const ReportPageContent& content, double scale);

// The same for a page of any kind.
void PaintPage(QPainter& painter, const QRectF& target, const PageDrawing& draw);
QImage PageImage(const PageDrawing& draw, double scale);

}  // namespace ketu
