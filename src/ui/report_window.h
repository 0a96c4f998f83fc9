// The capability report window: its settings and, on three tabs, the
// within/overall table, the histogram and the control charts of the active
// column; its fitted distributions with the probability plot and the
// histogram of the one shown; the assumption card, the recommendation and
// the method comparison. Below the settings, the page header's fields,
// Print and Save as PDF/PNG/SVG. Every change goes
// to the model through one operation; the window then shows the report the
// model computes. It stays open beside the main window, which refreshes it
// after every action there.
#pragma once

#include <QWidget>
#include <functional>
#include <span>
#include <string>

#include "graphs/report_graphs.h"
#include "capability/capability_report.h"
#include "report/report_assessment.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTabWidget;

namespace ketu {

class App;
class Canvas;

// A widget that draws one of the report's graphs over its whole area.
class ReportGraphView : public QWidget {
 public:
  using Draw = std::function<void(Canvas&, const GraphArea&)>;
  ReportGraphView(const char* name, Draw draw, QWidget* parent);
  // What the widget paints, onto any canvas.
  void DrawOn(Canvas& canvas, const GraphArea& area) const { draw_(canvas, area); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Draw draw_;
};

class ReportWindow : public QWidget {
 public:
  // `perform` runs a model operation the way the main window runs its own
  // (and repaints both windows afterwards).
  using Perform = std::function<void(const std::function<void()>&)>;
  ReportWindow(App& app, Perform perform);
  ~ReportWindow() override;

  // Shows the model's current settings and report.
  void Refresh();
  const CapabilityReport& Shown() const { return report_; }
  const ReportAssessment& ShownAssessment() const { return assessment_; }
  // The page of what the window shows: to `printer`, or to `path` (PDF,
  // PNG or SVG by its extension); a failure to save is shown in a message
  // box and leaves no file.
  void PrintPage(QPrinter& printer);
  bool SavePage(const std::string& path);

 private:
  void BuildSettings();
  void BuildResults();
  QWidget* BuildCapabilityTab();
  QWidget* BuildDistributionsTab();
  QWidget* BuildAssessment();
  void Connect();
  void RenderTexts();
  void RenderSettings();
  void RenderResults();
  void RenderDistributions();
  // The stored values the report was computed from.
  std::span<const double> Values() const;
  void RenderAssessment();
  void Print();
  void SaveAs();
  void Apply(const std::function<void()>& operation);
  void LimitsEdited();
  void PlanEdited();

  App& app_;
  Perform perform_;
  CapabilityReport report_;
  ReportAssessment assessment_;
  bool rendering_ = false;
  bool applying_ = false;
  // The texts the fields showed, so that leaving a field unchanged does nothing.
  std::string shownLimits_, shownConfidence_, shownPlan_;

  QGroupBox* settings_ = nullptr;
  QLabel* sizeLabel_ = nullptr;
  QLabel* methodLabel_ = nullptr;
  QLabel* limitsLabel_ = nullptr;
  QLabel* confidenceLabel_ = nullptr;
  QLabel* plannedLabel_ = nullptr;
  QLabel* boundLabel_ = nullptr;
  QSpinBox* size_ = nullptr;
  QComboBox* method_ = nullptr;
  QLineEdit* lsl_ = nullptr;
  QLineEdit* target_ = nullptr;
  QLineEdit* usl_ = nullptr;
  QLineEdit* confidence_ = nullptr;
  QLineEdit* planned_ = nullptr;
  QLineEdit* bound_ = nullptr;
  QTableWidget* summary_ = nullptr;
  QTableWidget* table_ = nullptr;
  ReportGraphView* histogram_ = nullptr;
  ReportGraphView* location_ = nullptr;
  ReportGraphView* spread_ = nullptr;
  QTabWidget* tabs_ = nullptr;
  QTableWidget* fits_ = nullptr;
  QLabel* shownLabel_ = nullptr;
  QComboBox* shown_ = nullptr;
  QLabel* boxCox_ = nullptr;
  ReportGraphView* probabilityPlot_ = nullptr;
  ReportGraphView* fittedHistogram_ = nullptr;
  ReportGraphView* johnsonPlot_ = nullptr;
  QLabel* percentile_ = nullptr;
  QGroupBox* header_ = nullptr;
  QLabel* headerLabels_[4] = {};
  QLineEdit* headerFields_[4] = {};
  QLabel* cardTitle_ = nullptr;
  QLabel* cardHint_ = nullptr;
  QTableWidget* card_ = nullptr;
  QLabel* recommendation_ = nullptr;
  QLabel* methodsTitle_ = nullptr;
  QTableWidget* methods_ = nullptr;
  QPushButton* print_ = nullptr;
  QPushButton* save_ = nullptr;
};

}  // namespace ketu
