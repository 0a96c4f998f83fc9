// The matrix view (TForm4): every column of the data side by side, read-only
// but for Ctrl+V, which pastes a block of columns from the active column on;
// its scroll bar picks the active column, which takes effect on closing.
#pragma once

#include <QPoint>
#include <QWidget>

class QLabel;
class QScrollBar;
class QTableWidget;
class QToolButton;

namespace ketu {

class App;

class MatrixView : public QWidget {
  Q_OBJECT
 public:
  explicit MatrixView(App& app);
  // Where the window's top-left corner goes when it is shown.
  void SetAnchor(QPoint anchor) { anchor_ = anchor; }
  void SetHintsVisible(bool visible);

 signals:
  void closed();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Fill();
  // The data as they are now, without storing the working copy again.
  void ShowData();
  void FillGrid(int columns, int rows);
  void ShowActiveColumn();

  App& app_;
  QLabel* label1_;
  QTableWidget* grid_;
  QLabel* corner_;
  QScrollBar* scrollBar_;
  QToolButton* button1_;
  QPoint anchor_{441, 11};
  bool filling_ = false;
};

}  // namespace ketu
