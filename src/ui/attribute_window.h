// The attribute capability window: binomial (defectives in samples) or
// Poisson (defects on units) capability of the matrix's first two columns,
// or of column 1 with a constant sample size; the results with their
// intervals, the P or U chart, and the running proportion or rate that
// shows whether enough samples were taken; Print and Save as PDF/PNG/SVG
// of its page. It stays open beside the main window, which refreshes it
// after every action there.
#pragma once

#include <QWidget>
#include <functional>
#include <optional>
#include <string>

#include "capability/attribute_capability.h"

class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QTableWidget;

namespace ketu {

class App;
class ReportGraphView;
struct AttributePageContent;

enum class AttributeModel { Binomial, Poisson };

class AttributeWindow : public QWidget {
 public:
  // `perform` runs a model operation the way the main window runs its own.
  using Perform = std::function<void(const std::function<void()>&)>;
  AttributeWindow(App& app, Perform perform);

  // Shows `model` for the data as they stand.
  void Show(AttributeModel model);
  // Computes again (after an action in the main window) and repaints.
  void Refresh();
  AttributeModel Model() const { return model_; }
  bool HasResult() const { return binomial_.has_value() || poisson_.has_value(); }
  const std::optional<BinomialCapability>& Binomial() const { return binomial_; }
  const std::optional<PoissonCapability>& Poisson() const { return poisson_; }
  // The page of what the window shows, to `printer` or to `path` (PDF, PNG
  // or SVG by its extension); false with nothing to print or when saving fails.
  bool PrintPage(QPrinter& printer);
  bool SavePage(const std::string& path);

 private:
  // A computation the user asked for shows a refusal in a message box;
  // the refresh after an action in the main window shows it in the table.
  void Compute(bool quiet);
  void RenderTexts();
  void RenderResults();
  AttributePageContent Page() const;
  void Print();
  void SaveAs();
  const AttributeChart* Chart() const;

  App& app_;
  Perform perform_;
  AttributeModel model_ = AttributeModel::Binomial;
  std::optional<BinomialCapability> binomial_;
  std::optional<PoissonCapability> poisson_;
  bool computing_ = false;
  std::string shownSize_;
  std::string refusal_;  // the last refusal's message, shown in the table

  QLabel* hint_ = nullptr;
  QLabel* sizeLabel_ = nullptr;
  QLineEdit* size_ = nullptr;
  QTableWidget* results_ = nullptr;
  ReportGraphView* chart_ = nullptr;
  ReportGraphView* cumulative_ = nullptr;
  QPushButton* print_ = nullptr;
  QPushButton* save_ = nullptr;
};

}  // namespace ketu
