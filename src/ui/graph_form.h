// The graph window (TForm2): the current computation's graph with its six
// labels, a menu to print it and to open the help on printing.
#pragma once

#include <QImage>
#include <QMainWindow>
#include <array>
#include <memory>
#include <string>

#include "graphs/canvas.h"
#include "print/graph_page.h"

class QAction;
class QLabel;
class QMenu;
class QPrinter;

namespace ketu {

class App;

class GraphWindow : public QMainWindow {
  Q_OBJECT
 public:
  explicit GraphWindow(App& app);
  ~GraphWindow() override;

  // Menu captions in the current language.
  void Relabel();
  const QImage& Image() const { return image_; }
  const GraphLabels& Labels() const { return labels_; }
  bool InPrintLayout() const { return printLayout_; }
  // Grows the window and moves everything right and down on white, so that
  // the printed page gets a margin; false moves it all back.
  void SetPrintLayout(bool on);
  // Prints the client area, scaled to the page.
  void PrintTo(QPrinter& printer);
  // Writes what the window shows to `path`: PNG, SVG or PDF by its
  // extension (PNG when it has none of these). False when it failed.
  bool SaveTo(const std::string& path);

 signals:
  void closed();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void Activate();
  void PlaceLabels();
  void Print();
  void SaveAs();
  void MoveContent(int dx, int dy);

  App& app_;
  QWidget* client_;
  QLabel* image1_;
  std::array<QLabel*, 7> label_{};  // [1..6]
  QMenu* file1_;
  QAction* print1_;
  QAction* saveAs_;
  QAction* exit1_;
  QAction* help1_;
  QImage image_;
  GraphLabels labels_;
  GraphPage page_;
  bool printLayout_ = false;
  QColor savedBackground_;
  std::unique_ptr<QPrinter> printer_;
};

}  // namespace ketu
