/*
 * Computes binomial or Poisson attribute capability from the app's columns, with an optional
 * constant size typed into the size field, and shows the results table, the attribute chart and
 * the cumulative-rate graph. Compute is the one path for every change: it reads the size field,
 * clears both results and the last refusal, runs the model call, then renders the texts, the table
 * and both graphs. The graph views read model_ and Chart() each time they paint, so after a
 * computation they only need update(). Printing and saving build their page from whichever result
 * is held, and both buttons are enabled only while a result exists.
 */
#include "ui/attribute_window.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <limits>

#include "core/app.h"
#include "core/format.h"
#include "graphs/attribute_graphs.h"
#include "print/attribute_page_content.h"
#include "print/page_painter_qt.h"
#include "print/report_page_export.h"
#include "print/report_page_qt.h"
#include "report/assessment_texts.h"
#include "report/attribute_commands.h"
#include "report/attribute_table.h"
#include "report/attribute_texts.h"
#include "ui/report_window.h"

namespace ketu {

namespace {

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

// Empty or "-": the sizes of column 2. Anything else must read as a
// number; what does not is passed on as NaN, which the computation refuses
// as a size that is not positive.
std::optional<double> ConstantSize(std::string text) {
  // The normalized text only decides whether the field counts as empty. The number itself is read
  // from the text as typed.
  const std::string normal = NormalizeNumberText(text);
  if (normal.empty() || normal == "-") return std::nullopt;
  // A text that is not a number gives NaN rather than nullopt, so a mistyped size is never taken
  // for an empty field that would mean column 2.
  return ReadTypedNumber(text).value_or(std::numeric_limits<double>::quiet_NaN());
}

}  // namespace

// The two graph views get lambdas that look up the model and the held result at paint time, not at
// construction.
AttributeWindow::AttributeWindow(App& app, Perform perform)
    : QWidget(nullptr, Qt::Window), app_(app), perform_(std::move(perform)) {
  setObjectName("AttributeWindow");
  setFont(KetuFont(12));
  hint_ = new QLabel(this);
  hint_->setObjectName("ColumnsHint");
  sizeLabel_ = new QLabel(this);
  size_ = new QLineEdit(this);
  size_->setObjectName("ConstantSize");
  size_->setPlaceholderText(QStringLiteral("-"));
  size_->setMaximumWidth(120);
  results_ = new QTableWidget(0, 3, this);
  results_->setObjectName("AttributeResults");
  results_->verticalHeader()->hide();
  results_->verticalHeader()->setDefaultSectionSize(18);
  results_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  results_->setSelectionMode(QAbstractItemView::NoSelection);
  results_->setFocusPolicy(Qt::NoFocus);
  results_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  results_->horizontalHeader()->setStretchLastSection(true);
  // The centre-line name follows model_ at each call: p̄ for Binomial, ū for Poisson.
  const auto centerName = [this] { return std::string(model_ == AttributeModel::Binomial ? "p̄" : "ū"); };
  chart_ = new ReportGraphView(
      "AttributeChart",
      [this, centerName](Canvas& canvas, const GraphArea& area) {
        namespace t = attribute_text;
        const std::string title = app_.Tr(model_ == AttributeModel::Binomial ? t::PChart : t::UChart);
        // With no result held, the graph shows only its titled empty panel.
        if (const AttributeChart* chart = Chart())
          AttributeChartGraph(canvas, area, *chart, title, centerName());
        else
          DrawGraphPanel(canvas, area, title);
      },
      this);
  cumulative_ = new ReportGraphView(
      "CumulativeRate",
      [this, centerName](Canvas& canvas, const GraphArea& area) {
        namespace t = attribute_text;
        const std::string title = app_.Tr(model_ == AttributeModel::Binomial ? t::CumulativeP : t::CumulativeDpu);
        if (const AttributeChart* chart = Chart())
          CumulativeRateGraph(canvas, area, *chart, title, centerName());
        else
          DrawGraphPanel(canvas, area, title);
      },
      this);
  print_ = new QPushButton(this);
  print_->setObjectName("PrintPage");
  save_ = new QPushButton(this);
  save_->setObjectName("SavePage");

  auto* size = new QHBoxLayout;
  size->addWidget(sizeLabel_, 0);
  size->addWidget(size_, 0);
  size->addStretch(1);
  size->addWidget(print_, 0);
  size->addWidget(save_, 0);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(hint_, 0);
  layout->addLayout(size, 0);
  layout->addWidget(results_, 0);
  // Of the spare height, the chart gets three fifths and the cumulative graph two fifths. The
  // table takes none, because RenderResults fixes its height.
  layout->addWidget(chart_, 3);
  layout->addWidget(cumulative_, 2);
  resize(900, 860);

  // editingFinished fires on Return and also when the field loses focus. Only a text that differs
  // from the last one computed starts a new computation.
  connect(size_, &QLineEdit::editingFinished, this, [this] {
    if (size_->text().toStdString() != shownSize_) Compute(false);
  });
  connect(print_, &QPushButton::clicked, this, [this] { Print(); });
  connect(save_, &QPushButton::clicked, this, [this] { SaveAs(); });
}

void AttributeWindow::Show(AttributeModel model) {
  // The model is set before Compute, so the first computation and all the texts use it.
  model_ = model;
  Compute(false);
  show();
  raise();
  activateWindow();
}

void AttributeWindow::Refresh() { Compute(true); }

// A refusal's message box would take the focus from the size field, which
// would ask again: one computation at a time.
void AttributeWindow::Compute(bool quiet) {
  // Reentrancy guard. A nested call, for instance from focus returning while the error box is up,
  // returns at once and leaves the rendering to the outer call.
  if (computing_) return;
  computing_ = true;
  // The text is recorded before anything else, so an editingFinished that arrives during this call
  // sees it as already computed.
  shownSize_ = size_->text().toStdString();
  const std::optional<double> constant = ConstantSize(shownSize_);
  // Both results and the refusal are cleared, so afterwards at most one of binomial_ and poisson_
  // is held, and a result from the other model never lingers.
  binomial_.reset();
  poisson_.reset();
  refusal_.clear();
  // A refusal becomes the translated message in refusal_ and leaves `into` empty. Any other result
  // is moved into `into`.
  const auto keep = [this](auto result, auto& into) {
    if (const auto* refusal = std::get_if<AttributeRefusal>(&result))
      refusal_ = AttributeRefusalText(app_, *refusal);
    else
      into = std::get<0>(std::move(result));
  };
  // The refresh after a main-window action calls the model directly. A refusal then appears only
  // as the table's single line.
  if (quiet) {
    if (model_ == AttributeModel::Binomial)
      keep(BinomialOfColumns(app_, constant), binomial_);
    else
      keep(PoissonOfColumns(app_, constant), poisson_);
  } else {
    perform_([this, constant, &keep] {
      if (model_ == AttributeModel::Binomial)
        keep(BinomialOfColumns(app_, constant), binomial_);
      else
        keep(PoissonOfColumns(app_, constant), poisson_);
    });
    // Only a computation the user asked for raises the error box. It is followed by bringing the
    // main window back.
    if (!refusal_.empty()) {
      // As the model shows a refusal everywhere: a box, then the main window again.
      perform_([this] {
        app_.ui.ShowError(refusal_);
        app_.Activate();
      });
    }
  }
  // The texts are rendered first because they set the Print and Save buttons' enabled state from
  // HasResult.
  RenderTexts();
  RenderResults();
  chart_->update();
  cumulative_->update();
  // Cleared only after all rendering is done, so no nested computation can start in between.
  computing_ = false;
}

const AttributeChart* AttributeWindow::Chart() const {
  // Binomial is checked first, but since Compute clears both results, at most one is ever held.
  if (binomial_) return &binomial_->chart;
  if (poisson_) return &poisson_->chart;
  return nullptr;
}

void AttributeWindow::RenderTexts() {
  namespace t = attribute_text;
  const auto tr = [this](const Text& text) { return Q(app_.Tr(text)); };
  const Text& title = model_ == AttributeModel::Binomial ? t::BinomialTitle : t::PoissonTitle;
  setWindowTitle(QStringLiteral("Ketu: ") + tr(title));
  const bool binomial = model_ == AttributeModel::Binomial;
  hint_->setText(tr(binomial ? t::BinomialHint : t::PoissonHint));
  sizeLabel_->setText(tr(binomial ? t::ConstantSize : t::ConstantUnits) + QStringLiteral(":"));
  print_->setText(tr(assessment_text::PrintPage));
  save_->setText(tr(assessment_text::SavePage));
  print_->setEnabled(HasResult());
  save_->setEnabled(HasResult());
}

void AttributeWindow::RenderResults() {
  std::vector<AttributeLine> lines;
  // Without a result, the interval heading still needs a level, so it takes the app's report
  // confidence.
  double level = app_.report.confidence;
  if (binomial_) {
    lines = BinomialLines(*binomial_, app_.language);
    level = binomial_->level;
  } else if (poisson_) {
    lines = PoissonLines(*poisson_, app_.language);
    level = poisson_->level;
  } else {
    // With no result, the table has one line holding the refusal or the Nothing text, and its
    // value and interval cells stay empty.
    lines.push_back({refusal_.empty() ? app_.Tr(attribute_text::Nothing) : refusal_, "", ""});
  }
  results_->setHorizontalHeaderLabels({QString(), Q(app_.Tr(assessment_text::ValueHeading)),
                                       Q(AttributeIntervalHeading(level, app_.language))});
  results_->setRowCount(static_cast<int>(lines.size()));
  for (int r = 0; r < results_->rowCount(); ++r) {
    const AttributeLine& line = lines[static_cast<std::size_t>(r)];
    const std::string cells[] = {line.label, line.value, line.interval};
    for (int c = 0; c < 3; ++c) {
      auto* item = new QTableWidgetItem(Q(cells[c]));
      // The value column is right-aligned; labels and intervals are left-aligned.
      item->setTextAlignment(c == 1 ? (Qt::AlignRight | Qt::AlignVCenter) : (Qt::AlignLeft | Qt::AlignVCenter));
      results_->setItem(r, c, item);
    }
  }
  const int header = results_->horizontalHeader()->sizeHint().height();
  // The height fits the rows exactly, so the table never scrolls and the graphs get the rest. For
  // example, 5 rows at 18 pixels with a 24-pixel header give 5×18+24+4 = 118.
  results_->setFixedHeight(results_->rowCount() * results_->verticalHeader()->defaultSectionSize() + header + 4);
}

AttributePageContent AttributeWindow::Page() const {
  // Requires HasResult(): when binomial_ is empty, poisson_ is dereferenced. Both callers check
  // HasResult first.
  return binomial_ ? BuildBinomialPage(app_, *binomial_) : BuildPoissonPage(app_, *poisson_);
}

bool AttributeWindow::PrintPage(QPrinter& printer) {
  if (!HasResult()) return false;
  QPainter painter;
  // begin fails when the printer cannot be painted on; nothing is drawn then.
  if (!painter.begin(&printer)) return false;
  const AttributePageContent content = Page();
  // The page is painted into the printer's full device rectangle.
  PaintPage(painter, QRectF(0, 0, printer.width(), printer.height()),
            [&content](Canvas& canvas) { DrawAttributePage(canvas, content); });
  return painter.end();
}

bool AttributeWindow::SavePage(const std::string& path) {
  if (!HasResult()) return false;
  const AttributePageContent content = Page();
  // WritePage returns an empty text on success, otherwise the reason, which is shown with the
  // path.
  const std::string why =
      WritePage([&content](Canvas& canvas) { DrawAttributePage(canvas, content); }, content.title, path);
  if (why.empty()) return true;
  QMessageBox::warning(this, windowTitle(), Q(app_.Tr(assessment_text::PageNotSaved) + " " + path + ":\n" + why));
  return false;
}

void AttributeWindow::Print() {
  QPrinter printer(QPrinter::HighResolution);
  // Always A4 at high resolution. The print dialog may still change the printer's settings before
  // printing.
  printer.setPageSize(QPageSize(QPageSize::A4));
  QPrintDialog dialog(&printer, this);
  if (dialog.exec() == QDialog::Accepted) PrintPage(printer);
}

void AttributeWindow::SaveAs() {
  const QString path = QFileDialog::getSaveFileName(this, save_->text(), QString(),
                                                    Q(app_.Tr(assessment_text::PageFiles)));
  // An empty path means the dialog was cancelled.
  if (path.isEmpty()) return;
  std::string name = path.toStdString();
  // A name typed without an extension is saved as PDF.
  if (!PageFormatOf(name)) name += ".pdf";
  // SavePage shows its own warning on failure, so there is nothing left to do here.
  SavePage(name);
}

}  // namespace ketu
