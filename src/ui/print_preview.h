// The print preview (TForm5): the result table as a page, printed through
// the printer dialogs.
#pragma once

#include <QImage>
#include <QMainWindow>
#include <memory>

#include "print/table_page.h"

class QLabel;
class QPrinter;

namespace ketu {

class App;

class PrintPreview : public QMainWindow {
  Q_OBJECT
 public:
  explicit PrintPreview(App& app);
  ~PrintPreview() override;
  const QImage& PageImage() const { return image_; }
  // Prints the client area with the page, scaled to the printer's page.
  void PrintTo(QPrinter& printer);

 signals:
  void closed();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void DrawPage();
  void Print();

  App& app_;
  QWidget* client_;
  QLabel* image1_;
  TablePage page_;
  QImage image_;
  std::unique_ptr<QPrinter> printer_;
};

}  // namespace ketu
