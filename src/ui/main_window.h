// The main window (TForm1): a thin layer over the application model. Every
// user action becomes one model call, after which Render() repaints the
// whole window from the model's view state and captions.
#pragma once

#include <QMainWindow>
#include <QStringList>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/app.h"
#include "ui/qt_ui_port.h"

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QSettings;
class QTableWidget;
class QToolButton;

namespace ketu {

class DigitsDialog;
class GraphWindow;
class HelpViewer;
class MatrixView;
class PrintPreview;
class ReportWindow;
class AttributeWindow;

class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  MainWindow(std::uint64_t seed, const std::string& helpDirectory);
  ~MainWindow() override;

  App& Model() { return app_; }
  // Opens a data file as File > Open does, the name already chosen.
  void OpenDataFile(const std::string& path);
  // Imports a table as File > Import does, the name already chosen.
  void ImportDataFile(const std::string& path);
  // A dropped or recent file: .ktd and .txt open, tables import.
  void OpenOrImport(const std::string& path);
  // Keeps the recent files, the language, the decimal settings and the
  // window positions in `settings` from now on, starting from what it holds.
  // Without it (as in tests) nothing is kept between runs.
  void UseSettings(QSettings& settings);
  QStringList RecentFiles() const { return recentFiles_; }
  // Repaints every control from the model.
  void Render();

  // The auxiliary windows, created once at start.
  GraphWindow& Graph() { return *graph_; }
  MatrixView& Matrix() { return *matrix_; }
  PrintPreview& Preview() { return *preview_; }
  DigitsDialog& Digits() { return *digits_; }
  HelpViewer& Help() { return *help_; }
  ReportWindow& Report() { return *report_; }
  AttributeWindow& Attribute() { return *attribute_; }
  QAction* MenuAction(const std::string& name) const;

  // The buttons and menu items that open auxiliary windows.
  void ShowGraphWindow();
  void ShowMatrixView();
  void ShowPrintPreview();
  void ShowDigitsDialog();
  // The capability report stays open beside the main window.
  void ShowReportWindow();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  struct MenuNode;
  void BuildControls(QWidget* client);
  void BuildButtons(QWidget* client);
  void BuildRadioGroups(QWidget* client);
  void BuildLabels(QWidget* client);
  void BuildMenu();
  void AddMenuNodes(QMenu* menu, const std::vector<MenuNode>& nodes);
  void CreateAuxiliaryWindows();
  void ConnectSignals();
  void MenuItemChosen(const std::string& name);

  // Runs a model operation and repaints afterwards.
  template <typename F>
  void Do(F&& operation);
  // A widget signal that may be the user's choice (a line or row selected,
  // the list entered). While a model operation runs or the window repaints,
  // it is the widget reacting to the model instead (a focus the model asked
  // for, a row moved by a repaint): then it is dropped, and the repaint that
  // ends every operation shows the model's state again. The widget follows
  // the model; its own remembered state never flows back.
  template <typename F>
  void FromUser(F&& operation);
  void FocusControl(Control control);
  void ShowAuxiliary(QWidget* window);
  void AuxiliaryClosed();

  void RenderTitle();
  void RenderGrid();
  void RenderEditors();
  void RenderValueList();
  void RenderEnabling();
  void RenderCaptions();
  void RenderHints();
  std::string Caption(const std::string& name) const;

  // Import, export, the clipboard, recent files and settings (main_window_io.cpp).
  void DoAction(const std::function<void()>& operation);
  void AddRecentFile(const std::string& path);
  void RenderRecentFiles();
  void SaveSettings();
  bool ClipboardKey(QObject* watched, QEvent* event);

  QtUiPort port_;
  App app_;
  int modelDepth_ = 0;
  bool rendering_ = false;

  QLineEdit* edit1_ = nullptr;
  QTableWidget* grid_ = nullptr;
  QLineEdit* edit2_ = nullptr;
  QPushButton* buttonEdit2_ = nullptr;
  QPushButton* buttonGraf_ = nullptr;
  QGroupBox* radioGroup2_ = nullptr;
  QRadioButton* modeSample_ = nullptr;
  QRadioButton* modeStatistics_ = nullptr;
  QLineEdit* edit4_ = nullptr;
  QListWidget* list_ = nullptr;
  QLineEdit* edit3_ = nullptr;
  QGroupBox* radioGroupEdit_ = nullptr;
  QRadioButton* editModes_[3] = {};
  QPushButton* buttonEdit_ = nullptr;
  QPushButton* buttonDelete_ = nullptr;
  QPushButton* buttonMatice_ = nullptr;
  QToolButton* button1_ = nullptr;
  QToolButton* speedButton4_ = nullptr;
  QLabel* label6_ = nullptr;
  QLabel* label7_ = nullptr;
  QLabel* label8_ = nullptr;
  QLabel* label9_ = nullptr;
  std::map<std::string, QAction*> actions_;  // menu items and submenus by name
  std::vector<QMenu*> menus_;

  std::unique_ptr<HelpViewer> help_;
  std::unique_ptr<PrintPreview> preview_;
  std::unique_ptr<GraphWindow> graph_;
  std::unique_ptr<DigitsDialog> digits_;
  std::unique_ptr<MatrixView> matrix_;
  std::unique_ptr<ReportWindow> report_;
  std::unique_ptr<AttributeWindow> attribute_;

  QStringList recentFiles_;
  QSettings* settings_ = nullptr;
};

}  // namespace ketu
