/*
 * Shows the model's current view as a printed table page in a fixed-size white client area, and
 * prints it. Each time the window is shown, the page and its image are rebuilt from app_.view, so
 * the preview follows the latest results. Print runs the page-setup dialog and then the print
 * dialog on one printer kept for the window's lifetime, and it closes the window whatever the
 * answers were. PrintTo paints the page kept from the last showing, scaled from the client-area
 * size to the printer's page.
 */
#include "ui/print_preview.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include "core/app.h"
#include "print/page_painter_qt.h"

namespace ketu {

PrintPreview::PrintPreview(App& app) : app_(app), client_(new QWidget(this)), image1_(new QLabel(client_)) {
  setObjectName("TForm5");
  setWindowTitle(QStringLiteral("Ketu: Ukázka tisku"));
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  setFont(KetuFont(11));
  client_->setObjectName("ClientArea");
  client_->setFixedSize(PREVIEW_CLIENT_WIDTH, PREVIEW_CLIENT_HEIGHT);
  client_->setAutoFillBackground(true);
  QPalette palette = client_->palette();
  palette.setColor(QPalette::Window, Qt::white);
  client_->setPalette(palette);
  setCentralWidget(client_);
  // The fixed-size constraint keeps the window at the client area plus the menu bar.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  image1_->setObjectName("Image1");
  image1_->setGeometry(PREVIEW_IMAGE_LEFT, PREVIEW_IMAGE_TOP, TABLE_IMAGE_WIDTH, TABLE_IMAGE_HEIGHT);

  // The menu is Czech in both languages.
  menuBar()->setFont(KetuFont(11));
  QAction* print = menuBar()->addAction(QStringLiteral("Tisk     "));
  print->setObjectName("Tisk1");
  QAction* cancel = menuBar()->addAction(QStringLiteral("Zrušení tisku"));
  cancel->setObjectName("ZruseniTisku1");
  QAction* help = menuBar()->addAction(QStringLiteral("    Nápověda"));
  help->setObjectName("Help");
  connect(print, &QAction::triggered, this, [this] { Print(); });
  connect(cancel, &QAction::triggered, this, [this] { close(); });
  connect(help, &QAction::triggered, this, [this] { app_.OpenHelpAt("tisk_tabulky"); });
}

PrintPreview::~PrintPreview() = default;

void PrintPreview::showEvent(QShowEvent* event) {
  // page_ is stored, not only drawn, because PrintTo paints from it later.
  QMainWindow::showEvent(event);
  DrawPage();
}

void PrintPreview::DrawPage() {
  page_ = BuildTablePage(app_.view);
  image_ = TablePageImage(page_);
  image1_->setPixmap(QPixmap::fromImage(image_));
}

void PrintPreview::Print() {
  // The printer is created once and reused, so the choices made in the dialogs carry over to later
  // prints in the same run.
  if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  QPageSetupDialog setup(printer_.get(), this);
  if (setup.exec() == QDialog::Accepted) {
    QPrintDialog dialog(printer_.get(), this);
    if (dialog.exec() == QDialog::Accepted) PrintTo(*printer_);
  }
  // The window closes even when either dialog is cancelled.
  close();
}

void PrintPreview::PrintTo(QPrinter& printer) {
  QPainter painter;
  // If the painter cannot start on the printer, nothing is printed and no message is shown.
  if (!painter.begin(&printer)) return;
  PaintScaledToPage(painter, QRect(0, 0, printer.width(), printer.height()),
                    QSize(PREVIEW_CLIENT_WIDTH, PREVIEW_CLIENT_HEIGHT),
                    [this](QPainter& p) { PaintPreviewClientArea(p, page_); });
  painter.end();
}

void PrintPreview::closeEvent(QCloseEvent* event) {
  event->accept();
  emit closed();
}

}  // namespace ketu
