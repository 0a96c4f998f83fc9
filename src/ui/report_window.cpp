/*
 * Builds and runs a window that shows a capability report. It has a settings column, page-header
 * fields, Print and Save buttons, and three tabs: capability tables and graphs, distribution fits
 * and plots, and the assumption card with the method table. A user edit never changes the window
 * directly: a handler wraps a call on app_ in an operation and passes it through Apply to
 * perform_. Refresh then pulls the report and assessment back from app_ and re-renders every
 * widget. While Refresh runs, rendering_ makes the handlers ignore what it writes. The graph views
 * keep draw lambdas that read report_ and assessment_ at paint time, and printing and saving build
 * their page from the same two members.
 */
#include "ui/report_window.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <charconv>

#include "core/app.h"
#include "graphs/qpainter_canvas_qt.h"
#include "print/page_painter_qt.h"
#include "print/report_page_content.h"
#include "print/report_page_export.h"
#include "print/report_page_qt.h"
#include "report/assessment_table.h"
#include "report/assessment_texts.h"
#include "report/report_table.h"
#include "report/report_texts.h"

namespace ketu {

namespace {

// QString::fromStdString reads the bytes as UTF-8, so every model text reaches Qt through this one
// conversion.
QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

// A number as the user would type it again: the shortest text that reads
// back the same double; absent is empty.
std::string EditText(std::optional<double> v) {
  if (!v) return {};
  char buffer[32];
  // std::to_chars with no format or precision writes the shortest text that round-trips, so 0.1
  // shows as "0.1", not "0.1000000000000000055". If the result does not fit in 32 bytes, the field
  // is left empty, the same as an absent value.
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, *v);
  return ec == std::errc() ? std::string(buffer, end) : std::string();
}

// Fields are compared as std::string with the shown* texts, so the conversion is made the same way
// in every place.
std::string FieldText(const QLineEdit* edit) {
  return edit->text().toStdString();
}

// The object name does two jobs: for LSL, T and USL, BuildSettings also uses it as the
// untranslated caption. The "-" placeholder shows while the field is empty, which is how an absent
// value appears.
QLineEdit* NumberField(const char* name, QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setPlaceholderText(QStringLiteral("-"));
  edit->setMinimumWidth(60);
  return edit;
}

// The table starts with zero rows; the Render methods set the row count. The 18-pixel row height
// is the figure FitRows multiplies by, so changing it changes every fitted table height.
QTableWidget* Table(const char* name, int columns, QWidget* parent) {
  auto* table = new QTableWidget(0, columns, parent);
  table->setObjectName(name);
  table->verticalHeader()->hide();
  table->verticalHeader()->setDefaultSectionSize(18);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setSelectionMode(QAbstractItemView::NoSelection);
  table->setFocusPolicy(Qt::NoFocus);
  table->setWordWrap(false);
  table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  table->horizontalHeader()->setStretchLastSection(true);
  return table;
}

// Numbers align right, names and texts left.
QTableWidgetItem* SetCell(QTableWidget* table, int row, int column, const std::string& text, bool number) {
  // An existing item is reused, so a repeated Refresh rewrites texts instead of allocating a new
  // item per cell. setItem gives the table ownership of a new one.
  QTableWidgetItem* item = table->item(row, column);
  if (item == nullptr) {
    item = new QTableWidgetItem;
    table->setItem(row, column, item);
  }
  item->setTextAlignment((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
  item->setText(Q(text));
  return item;
}

// Every row shown: no scrolling to find a number.
void FitRows(QTableWidget* table) {
  // The height is rows × default row height + header height + 4. For example, 5 rows under a
  // 20-pixel header give 5·18 + 20 + 4 = 114. The summary table hides its header, so it counts 0
  // there.
  const int header = table->horizontalHeader()->isHidden() ? 0 : table->horizontalHeader()->sizeHint().height();
  table->setFixedHeight(table->rowCount() * table->verticalHeader()->defaultSectionSize() + header + 4);
}

}  // namespace

ReportGraphView::ReportGraphView(const char* name, Draw draw, QWidget* parent)
    : QWidget(parent), draw_(std::move(draw)) {
  setObjectName(name);
  setMinimumSize(320, 170);
}

// The QPainter is wrapped in a canvas the size of the widget, so the same Draw function can paint
// here or, through DrawOn, onto any other canvas.
void ReportGraphView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QPainterCanvas canvas(painter, width(), height());
  draw_(canvas, {0, 0, width(), height()});
}

// The order matters. BuildResults must run before BuildCapabilityTab, which lays out the tables
// and graphs it creates. The tabs are added at indexes 0, 1 and 2, which RenderTexts names by
// index. Connect runs last, once every widget it wires exists. All captions stay empty until the
// first Refresh.
ReportWindow::ReportWindow(App& app, Perform perform) : QWidget(nullptr, Qt::Window), app_(app), perform_(perform) {
  setObjectName("ReportWindow");
  setFont(KetuFont(12));
  BuildSettings();
  BuildResults();
  // The settings serve every tab: the limits are those of every index.
  tabs_ = new QTabWidget(this);
  tabs_->setObjectName("ReportTabs");
  tabs_->addTab(BuildCapabilityTab(), QString());
  tabs_->addTab(BuildDistributionsTab(), QString());
  tabs_->addTab(BuildAssessment(), QString());
  print_ = new QPushButton(this);
  print_->setObjectName("PrintPage");
  save_ = new QPushButton(this);
  save_->setObjectName("SavePage");
  // The settings box takes the spare height (stretch 1); the header box and the two buttons keep
  // their natural heights under it.
  auto* left = new QVBoxLayout;
  left->addWidget(settings_, 1);
  left->addWidget(header_, 0);
  left->addWidget(print_, 0);
  left->addWidget(save_, 0);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left, 0);
  layout->addWidget(tabs_, 1);
  resize(1280, 940);
  Connect();
}

void ReportWindow::BuildSettings() {
  settings_ = new QGroupBox(this);
  settings_->setObjectName("Settings");
  size_ = new QSpinBox(settings_);
  size_->setObjectName("SubgroupSize");
  method_ = new QComboBox(settings_);
  method_->setObjectName("WithinMethod");
  method_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  lsl_ = NumberField("LSL", settings_);
  target_ = NumberField("T", settings_);
  usl_ = NumberField("USL", settings_);
  confidence_ = NumberField("Confidence", settings_);
  planned_ = NumberField("PlannedCpk", settings_);
  bound_ = NumberField("RequiredBound", settings_);

  auto* limits = new QHBoxLayout;
  // Each limit gets a column with its object name as caption. These captions are never translated,
  // unlike the labels that RenderTexts fills.
  for (QLineEdit* edit : {lsl_, target_, usl_}) {
    auto* column = new QVBoxLayout;
    auto* name = new QLabel(edit->objectName(), settings_);
    name->setAlignment(Qt::AlignHCenter);
    column->addWidget(name);
    column->addWidget(edit);
    limits->addLayout(column);
  }
  // The labels are created empty and named; RenderTexts gives them their translated text on each
  // Refresh.
  const auto label = [this](const char* name) {
    auto* l = new QLabel(settings_);
    l->setObjectName(name);
    return l;
  };
  sizeLabel_ = label("SubgroupSizeLabel");
  methodLabel_ = label("WithinMethodLabel");
  limitsLabel_ = label("LimitsLabel");
  confidenceLabel_ = label("ConfidenceLabel");
  plannedLabel_ = label("PlannedCpkLabel");
  boundLabel_ = label("RequiredBoundLabel");
  auto* form = new QVBoxLayout(settings_);
  // Each caption is added above its field, so the form reads as caption, field, caption, field in
  // one column.
  for (auto [caption, field] : {std::pair<QLabel*, QWidget*>{sizeLabel_, size_}, {methodLabel_, method_}}) {
    form->addWidget(caption);
    form->addWidget(field);
  }
  form->addWidget(limitsLabel_);
  form->addLayout(limits);
  for (auto [caption, field] : {std::pair<QLabel*, QWidget*>{confidenceLabel_, confidence_},
                                {plannedLabel_, planned_},
                                {boundLabel_, bound_}}) {
    form->addWidget(caption);
    form->addWidget(field);
  }
  form->addStretch(1);
  // The settings box and the header box are both fixed at 270 pixels, so the left column keeps one
  // width.
  settings_->setFixedWidth(270);

  header_ = new QGroupBox(this);
  header_->setObjectName("PageHeader");
  header_->setFixedWidth(270);
  // Captions above their fields, as in the settings: a caption keeps its
  // room whatever the language.
  auto* fields = new QVBoxLayout(header_);
  // The enum value indexes headerLabels_ and headerFields_, which hold four entries each, so every
  // HeaderField must cast to 0..3.
  for (HeaderField field : kHeaderFields) {
    const int i = static_cast<int>(field);
    const std::string name(HeaderFieldName(field));
    headerLabels_[i] = new QLabel(header_);
    headerFields_[i] = new QLineEdit(header_);
    headerFields_[i]->setObjectName(Q("Header_" + name));
    // The length limit only stops typing past HEADER_FIELD_MAX_CHARS. It does not check text that
    // RenderSettings writes from the model.
    headerFields_[i]->setMaxLength(static_cast<int>(HEADER_FIELD_MAX_CHARS));
    fields->addWidget(headerLabels_[i]);
    fields->addWidget(headerFields_[i]);
  }
}

QWidget* ReportWindow::BuildAssessment() {
  auto* page = new QWidget(this);
  // Titles take the label's own font with bold set, so they follow the window's 12-point font.
  const auto title = [page](const char* name) {
    auto* l = new QLabel(page);
    l->setObjectName(name);
    QFont bold = l->font();
    bold.setBold(true);
    l->setFont(bold);
    return l;
  };
  cardTitle_ = title("CardTitle");
  cardHint_ = new QLabel(page);
  // Four columns, matching the four cells RenderAssessment writes for each card line; the method
  // table below has five for the same reason.
  card_ = Table("Card", 4, page);
  // A row is a link to its classic view: the pointer says so.
  card_->setCursor(Qt::PointingHandCursor);
  recommendation_ = title("Recommendation");
  methodsTitle_ = title("MethodsTitle");
  methods_ = Table("Methods", 5, page);
  // The names take the spare width; the numbers stay beside their names.
  for (QTableWidget* table : {card_, methods_}) {
    table->horizontalHeader()->setStretchLastSection(false);
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  }
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(cardTitle_);
  layout->addWidget(cardHint_);
  layout->addWidget(card_);
  layout->addWidget(recommendation_);
  layout->addSpacing(12);
  layout->addWidget(methodsTitle_);
  layout->addWidget(methods_);
  layout->addStretch(1);
  return page;
}

void ReportWindow::BuildResults() {
  // The summary has a label column and a value column, with its header hidden; the results table
  // has a label column, then within and overall.
  summary_ = Table("Summary", 2, this);
  summary_->horizontalHeader()->hide();
  table_ = Table("Results", 3, this);
  for (QTableWidget* t : {summary_, table_}) t->setMinimumWidth(470);
  histogram_ = new ReportGraphView(
      "Histogram",
      [this](Canvas& canvas, const GraphArea& area) {
        // This reads report_ when the widget paints, so it draws whatever the last Refresh stored;
        // before the first Refresh that is a default-constructed report.
        CapabilityHistogramGraph(canvas, area,
                                 {Values(), report_.mean, report_.within.sigma, report_.overall.sigma, report_.limits,
                                  app_.Tr(report_text::Histogram), app_.Tr(report_text::WithinCurve),
                                  app_.Tr(report_text::OverallCurve)});
      },
      this);
  // `which` picks the location or the spread chart from the report. The captureless lambdas passed
  // in convert to this function pointer. The title is indexed by the chart's kind, so ChartTitles
  // needs one entry per kind.
  const auto chart = [this](const char* name, const ControlChart& (*which)(const CapabilityReport&)) {
    return new ReportGraphView(
        name,
        [this, which](Canvas& canvas, const GraphArea& area) {
          const ControlChart& c = which(report_);
          const Text& title = report_text::ChartTitles[static_cast<int>(c.kind)];
          ControlChartGraph(canvas, area, c, app_.Tr(title), ChartCenterName(c.kind));
        },
        this);
  };
  location_ =
      chart("LocationChart", [](const CapabilityReport& r) -> const ControlChart& { return r.charts.location; });
  spread_ = chart("SpreadChart", [](const CapabilityReport& r) -> const ControlChart& { return r.charts.spread; });
}

// This relies on BuildResults having created table_, summary_, histogram_, location_ and spread_.
// Adding them to this page's layout reparents them from the window.
QWidget* ReportWindow::BuildCapabilityTab() {
  auto* page = new QWidget(this);
  page->setObjectName("CapabilityTab");
  auto* tables = new QVBoxLayout;
  tables->addWidget(table_, 0);
  tables->addWidget(summary_, 0);
  tables->addStretch(1);
  auto* top = new QHBoxLayout;
  top->addLayout(tables, 0);
  top->addWidget(histogram_, 1);
  auto* layout = new QVBoxLayout(page);
  layout->addLayout(top, 0);
  layout->addWidget(location_, 1);
  layout->addWidget(spread_, 1);
  return page;
}

QWidget* ReportWindow::BuildDistributionsTab() {
  auto* page = new QWidget(this);
  page->setObjectName("DistributionsTab");
  // The seven columns match the seven cells RenderDistributions writes for each row.
  fits_ = Table("Distributions", 7, page);
  // The parameters take the room: the numbers' columns fit their contents.
  fits_->horizontalHeader()->setStretchLastSection(false);
  fits_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  shownLabel_ = new QLabel(page);
  shown_ = new QComboBox(page);
  shown_->setObjectName("ShownDistribution");
  shown_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  boxCox_ = new QLabel(page);
  boxCox_->setObjectName("BoxCox");
  percentile_ = new QLabel(page);
  percentile_->setObjectName("Percentile");
  probabilityPlot_ = new ReportGraphView(
      "ProbabilityPlot",
      [this](Canvas& canvas, const GraphArea& area) {
        // With no family to show, the plot gets no fitted line and a title without a distribution
        // name.
        const std::optional<DistributionFamily> family = app_.ReportDistribution(report_, assessment_);
        std::string title = app_.Tr(report_text::ProbabilityPlot);
        std::optional<FittedDistribution> distribution;
        if (family) {
          title += ": " + DistributionTitle(*family, app_.language);
          distribution = report_.distributions.Of(*family).distribution;
        }
        ProbabilityPlotGraph(canvas, area, {Values(), distribution, report_.limits, title});
      },
      page);
  fittedHistogram_ = new ReportGraphView(
      "FittedHistogram",
      [this](Canvas& canvas, const GraphArea& area) {
        const std::string title = app_.Tr(report_text::FittedHistogram);
        const std::optional<DistributionFamily> family = app_.ReportDistribution(report_, assessment_);
        // With no family, the plain density histogram is drawn with no fitted curve. Otherwise the
        // family's fitted distribution is dereferenced and drawn over the values.
        if (!family) {
          DensityHistogramGraph(canvas, area, {Values(), std::nullopt, std::nullopt, {}, report_.limits, title});
          return;
        }
        FittedHistogramGraph(canvas, area, Values(), *report_.distributions.Of(*family).distribution, report_.limits,
                             title, DistributionTitle(*family, app_.language));
      },
      page);

  // The normal probability plot of the Johnson-transformed values against
  // the transformed limits: straight where the transformation worked.
  johnsonPlot_ = new ReportGraphView(
      "JohnsonPlot",
      [this](Canvas& canvas, const GraphArea& area) {
        std::string title = app_.Tr(report_text::JohnsonPlot);
        const std::optional<JohnsonResult>& johnson = assessment_.johnson;
        // Without a Johnson result, the plot gets no values and no limits, only its title.
        if (!johnson) {
          ProbabilityPlotGraph(canvas, area, {{}, std::nullopt, {}, title});
          return;
        }
        title += " " + std::string(JohnsonFamilyName(johnson->transformation.family));
        const JohnsonTransformedData d = TransformedData(johnson->transformation, Values(), report_.limits);
        DistributionParameters normal;
        normal.location = d.mean;
        normal.scale = d.sd;
        std::optional<FittedDistribution> distribution;
        // A zero standard deviation, as when every transformed value is equal, leaves out the
        // reference normal line instead of building one with no spread.
        if (d.sd > 0) distribution = FittedDistribution(DistributionFamily::Normal, normal);
        ProbabilityPlotGraph(canvas, area, {d.values, distribution, d.limits, title});
      },
      page);

  auto* choice = new QHBoxLayout;
  choice->addWidget(shownLabel_, 0);
  choice->addWidget(shown_, 0);
  choice->addSpacing(30);
  choice->addWidget(boxCox_, 1);
  auto* graphs = new QHBoxLayout;
  graphs->addWidget(probabilityPlot_, 1);
  graphs->addWidget(fittedHistogram_, 1);
  graphs->addWidget(johnsonPlot_, 1);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(fits_, 0);
  layout->addLayout(choice, 0);
  layout->addWidget(percentile_, 0);
  layout->addLayout(graphs, 1);
  return page;
}

// Element 0 of col.X is skipped, so the values run from X[1]. For example, n = 50 gives
// X[1]..X[50]. n is clamped to [0, MAX_VALUES], so a negative n gives an empty span.
std::span<const double> ReportWindow::Values() const {
  return {app_.col.X.data() + 1, static_cast<std::size_t>(std::clamp(report_.n, 0, MAX_VALUES))};
}

// Closing the window as QWidget's destructor does takes the focus from a
// field, whose editingFinished would then reach this half-destroyed window.
ReportWindow::~ReportWindow() {
  // disconnect(this) drops only the connections whose receiver is this window, so other receivers
  // of the same fields keep theirs.
  for (QLineEdit* edit : findChildren<QLineEdit*>()) edit->disconnect(this);
}

void ReportWindow::Connect() {
  // A new subgroup size is sent with an empty method, leaving the method to the model; each step
  // of the spin box sends its own operation.
  connect(size_, &QSpinBox::valueChanged, this,
          [this](int size) { Apply([this, size] { app_.SetReportSubgroups(std::to_string(size), std::string()); }); });
  connect(method_, &QComboBox::activated, this, [this](int index) {
    // The item data holds MethodName's untranslated name, so the model gets the same text whatever
    // the language.
    const std::string method = method_->itemData(index).toString().toStdString();
    Apply([this, method] { app_.SetReportSubgroups(std::to_string(size_->value()), method); });
  });
  for (QLineEdit* edit : {lsl_, target_, usl_})
    connect(edit, &QLineEdit::editingFinished, this, [this] { LimitsEdited(); });
  connect(confidence_, &QLineEdit::editingFinished, this, [this] {
    // Leaving the field with the text RenderSettings wrote does nothing; only a changed text
    // reaches the model.
    if (FieldText(confidence_) == shownConfidence_) return;
    const std::string level = FieldText(confidence_);
    Apply([this, level] { app_.SetReportConfidence(level); });
  });
  for (QLineEdit* edit : {planned_, bound_}) connect(edit, &QLineEdit::editingFinished, this, [this] { PlanEdited(); });
  connect(shown_, &QComboBox::activated, this, [this](int index) {
    // The item data is "auto" for the first entry, or the family's untranslated name.
    const std::string name = shown_->itemData(index).toString().toStdString();
    Apply([this, name] { app_.SetReportDistribution(name); });
  });
  for (HeaderField field : kHeaderFields) {
    QLineEdit* edit = headerFields_[static_cast<int>(field)];
    connect(edit, &QLineEdit::editingFinished, this, [this, field, edit] {
      // Header fields compare against the model's current text, not a shown* copy, since
      // RenderSettings writes them straight from it.
      if (FieldText(edit) == app_.reportHeader.Of(field)) return;
      const std::string text = FieldText(edit);
      Apply([this, field, text] { app_.SetReportHeaderField(field, text); });
    });
  }
  connect(card_, &QTableWidget::cellClicked, this, [this](int row, int) {
    // The clicked row is taken as an index into card.rows, so CardLines must give one line per
    // card row, in the same order.
    if (row < 0 || row >= static_cast<int>(assessment_.card.rows.size())) return;
    const AssumptionTest test = assessment_.card.rows[static_cast<std::size_t>(row)].test;
    Apply([this, test] { app_.OpenAssumptionView(test); });
  });
  connect(print_, &QPushButton::clicked, this, [this] { Print(); });
  connect(save_, &QPushButton::clicked, this, [this] { SaveAs(); });
}

void ReportWindow::PrintPage(QPrinter& printer) {
  QPainter painter;
  // If the painter cannot begin on the printer, nothing is printed and no message appears. The
  // page rectangle is the printer's size in device pixels, which is high resolution here.
  if (!painter.begin(&printer)) return;
  PaintReportPage(painter, QRectF(0, 0, printer.width(), printer.height()),
                  BuildReportPage(app_, report_, assessment_));
  painter.end();
}

void ReportWindow::Print() {
  QPrinter printer(QPrinter::HighResolution);
  // A4 is only the starting choice; the dialog may change the page size before printing.
  printer.setPageSize(QPageSize(QPageSize::A4));
  QPrintDialog dialog(&printer, this);
  if (dialog.exec() == QDialog::Accepted) PrintPage(printer);
}

bool ReportWindow::SavePage(const std::string& path) {
  // An empty string from WriteReportPage means success; any other text is the reason, shown after
  // the translated prefix and the path.
  const std::string why = WriteReportPage(BuildReportPage(app_, report_, assessment_), path);
  if (why.empty()) return true;
  QMessageBox::warning(this, windowTitle(),
                       Q(app_.Tr(assessment_text::PageNotSaved) + " " + path + ":\n" + why));
  return false;
}

void ReportWindow::SaveAs() {
  const QString path = QFileDialog::getSaveFileName(this, save_->text(), QString(),
                                                    Q(app_.Tr(assessment_text::PageFiles)));
  // An empty path means the dialog was cancelled.
  if (path.isEmpty()) return;
  std::string name = path.toStdString();
  // A name typed without an extension is saved as PDF.
  if (!PageFormatOf(name)) name += ".pdf";
  // The result is not used: SavePage has already shown any failure.
  SavePage(name);
}

void ReportWindow::LimitsEdited() {
  const std::string lsl = FieldText(lsl_), target = FieldText(target_), usl = FieldText(usl_);
  // The three texts are joined with "|" and compared with the shown ones. For example, "1|5|9"
  // left as it was does nothing. When one limit changes, all three are sent together.
  if (lsl + "|" + target + "|" + usl == shownLimits_) return;
  Apply([this, lsl, target, usl] { app_.SetReportLimits(lsl, target, usl); });
}

// A plan needs both numbers: while only one is typed, the other is still to come.
void ReportWindow::PlanEdited() {
  const std::string planned = FieldText(planned_), bound = FieldText(bound_);
  // For example, planned "1.33" with an empty bound waits. Both filled, or both emptied, is sent.
  if (planned + "|" + bound == shownPlan_ || planned.empty() != bound.empty()) return;
  Apply([this, planned, bound] { app_.SetReportPlan(planned, bound); });
}

// A message box the operation shows takes the focus from a field, which
// would report the same edit again: one operation at a time.
void ReportWindow::Apply(const std::function<void()>& operation) {
  // rendering_ drops signals raised while Refresh writes the widgets. applying_ drops a second
  // edit arriving while perform_ is still running the first.
  if (rendering_ || applying_) return;
  applying_ = true;
  perform_(operation);
  applying_ = false;
}

void ReportWindow::Refresh() {
  rendering_ = true;
  // The assessment is computed from the report just read, so the report must be fetched first.
  report_ = app_.Report();
  assessment_ = app_.Assess(report_);
  // Texts come first, then the settings and tables. The graphs are only scheduled for repaint, and
  // they read report_ and assessment_ when they paint.
  RenderTexts();
  RenderSettings();
  RenderResults();
  RenderDistributions();
  RenderAssessment();
  for (ReportGraphView* graph : {histogram_, location_, spread_, probabilityPlot_, fittedHistogram_, johnsonPlot_})
    graph->update();
  rendering_ = false;
}

void ReportWindow::RenderTexts() {
  const auto tr = [this](const Text& text) { return Q(app_.Tr(text)); };
  // Every caption is translated again on each call, so a change of language shows on the next
  // Refresh.
  setWindowTitle(QStringLiteral("Ketu: ") + tr(report_text::Title));
  settings_->setTitle(tr(report_text::Settings));
  sizeLabel_->setText(tr(report_text::SubgroupSize));
  methodLabel_->setText(tr(report_text::WithinMethod));
  limitsLabel_->setText(tr(report_text::Limits));
  confidenceLabel_->setText(tr(report_text::Confidence));
  plannedLabel_->setText(tr(report_text::PlannedCpk));
  boundLabel_->setText(tr(report_text::RequiredBound));
  table_->setHorizontalHeaderLabels({QString(), tr(report_text::Within), tr(report_text::Overall)});
  tabs_->setTabText(0, tr(report_text::Capability));
  tabs_->setTabText(1, tr(report_text::Distributions));
  // The seven headers line up with the seven cells of each row in RenderDistributions.
  fits_->setHorizontalHeaderLabels({tr(report_text::Distribution), tr(report_text::Parameters), QStringLiteral("A²"),
                                    QStringLiteral("p"), tr(report_text::LrtP), QStringLiteral("Ppk"),
                                    tr(report_text::PpmTotalShort)});
  shownLabel_->setText(tr(report_text::ShownDistribution));
  namespace a = assessment_text;
  tabs_->setTabText(2, tr(a::AssessmentTab));
  header_->setTitle(tr(a::PageHeader));
  for (HeaderField field : kHeaderFields)
    headerLabels_[static_cast<int>(field)]->setText(tr(a::HeaderFieldNames[static_cast<int>(field)]));
  cardTitle_->setText(tr(a::CardTitle));
  cardHint_->setText(tr(a::CardHint));
  card_->setHorizontalHeaderLabels(
      {tr(a::TestHeading), tr(a::StatisticHeading), tr(a::CriticalHeading), tr(a::VerdictHeading)});
  methodsTitle_->setText(tr(a::MethodsTitle));
  methods_->setHorizontalHeaderLabels({tr(a::MethodHeading), tr(a::IndexHeading), tr(a::ValueHeading),
                                       tr(a::IntervalHeading), tr(a::PpmHeading)});
  print_->setText(tr(a::PrintPage));
  save_->setText(tr(a::SavePage));
}

void ReportWindow::RenderSettings() {
  const ReportSettings& s = app_.report;
  // The blockers keep setRange, setValue and the refilling of the methods from raising signals
  // that would send the shown values back to the model.
  const QSignalBlocker blockSize(size_), blockMethod(method_);
  // With no values, the range is 1..1 and the spin box is disabled.
  size_->setRange(1, std::max(1, app_.col.count));
  size_->setValue(s.subgroupSize);
  size_->setEnabled(app_.col.count > 0);
  method_->clear();
  for (WithinMethod m : kWithinMethods) {
    // Only methods that fit the subgroup size are listed. If the stored method is not among them,
    // the current item stays the first one added.
    if (!MethodFitsSize(m, s.subgroupSize)) continue;
    method_->addItem(Q(app_.Tr(report_text::MethodNames[static_cast<int>(m)])),
                     QString::fromUtf8(MethodName(m).data(), static_cast<int>(MethodName(m).size())));
    if (m == s.method) method_->setCurrentIndex(method_->count() - 1);
  }
  const ToleranceLimits limits = app_.ReportLimits();
  lsl_->setText(Q(EditText(limits.LSL)));
  target_->setText(Q(EditText(limits.T)));
  usl_->setText(Q(EditText(limits.USL)));
  // The texts are stored after setText, exactly as shown, so LimitsEdited compares like with like.
  shownLimits_ = FieldText(lsl_) + "|" + FieldText(target_) + "|" + FieldText(usl_);
  confidence_->setText(Q(EditText(s.confidence)));
  shownConfidence_ = FieldText(confidence_);
  // With no plan, both fields are empty and shownPlan_ is "|".
  planned_->setText(s.plan ? Q(EditText(s.plan->plannedCpk)) : QString());
  bound_->setText(s.plan ? Q(EditText(s.plan->lowerBound)) : QString());
  shownPlan_ = FieldText(planned_) + "|" + FieldText(bound_);
  for (HeaderField field : kHeaderFields)
    headerFields_[static_cast<int>(field)]->setText(Q(app_.reportHeader.Of(field)));
}

void ReportWindow::RenderResults() {
  const std::vector<ReportLine> lines = SummaryLines(report_, app_.language);
  summary_->setRowCount(static_cast<int>(lines.size()));
  for (int r = 0; r < summary_->rowCount(); ++r) {
    // Both summary columns align left, values included; in the results table only the within and
    // overall columns align right.
    SetCell(summary_, r, 0, lines[static_cast<std::size_t>(r)].label, false);
    SetCell(summary_, r, 1, lines[static_cast<std::size_t>(r)].value, false);
  }
  FitRows(summary_);
  const std::vector<ReportTableRow> rows = CapabilityRows(report_, app_.language);
  table_->setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < table_->rowCount(); ++r) {
    const ReportTableRow& row = rows[static_cast<std::size_t>(r)];
    SetCell(table_, r, 0, row.label, false);
    SetCell(table_, r, 1, row.within, true);
    SetCell(table_, r, 2, row.overall, true);
  }
  FitRows(table_);
}

// The identification table with the shown distribution in bold, the choice
// (automatic first, then the fitted families in the table's order) and
// Box-Cox.
void ReportWindow::RenderDistributions() {
  const Language language = app_.language;
  const std::optional<DistributionFamily> shown = app_.ReportDistribution(report_, assessment_);
  std::vector<DistributionRow> rows = DistributionRows(report_, language);
  // The Johnson row is always appended last.
  rows.push_back(JohnsonRow(assessment_.johnson, language));
  fits_->setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < fits_->rowCount(); ++r) {
    const DistributionRow& row = rows[static_cast<std::size_t>(r)];
    const std::string* cells[] = {&row.name, &row.parameters, &row.ad, &row.p, &row.lrtP, &row.Ppk, &row.ppm};
    for (int column = 0; column < 7; ++column) {
      // Columns past the parameters hold numbers and align right.
      QTableWidgetItem* item = SetCell(fits_, r, column, *cells[column], column > 1);
      QFont font = item->font();
      // The last row, which is Johnson's, is never bold, even if its family equals the shown one.
      font.setBold(r < fits_->rowCount() - 1 && row.family == shown);
      item->setFont(font);
    }
  }
  FitRows(fits_);

  const QSignalBlocker block(shown_);
  shown_->clear();
  std::string automatic = app_.Tr(report_text::Automatic);
  if (const auto family = App::AutomaticReportDistribution(report_, assessment_)) {
    // The automatic entry names the family it would pick. It says "recommended" when the
    // assessment's recommendation matches that family's name, and lowest A² otherwise.
    const bool recommended = assessment_.recommendation && *assessment_.recommendation == DistributionName(*family);
    automatic += " (" + app_.Tr(recommended ? report_text::RecommendedFit : report_text::LowestAd) + ": " +
                 DistributionTitle(*family, language) + ")";
  }
  shown_->addItem(Q(automatic), QStringLiteral("auto"));
  // Only fits that produced a distribution are offered. If none matches the stored choice, the
  // current item stays automatic at index 0.
  for (const DistributionFit& fit : report_.distributions.table) {
    if (!fit.distribution) continue;
    const std::string_view name = DistributionName(fit.family);
    shown_->addItem(Q(DistributionTitle(fit.family, language)),
                    QString::fromUtf8(name.data(), static_cast<int>(name.size())));
    if (app_.report.distribution == fit.family) shown_->setCurrentIndex(shown_->count() - 1);
  }
  boxCox_->setText(Q(app_.Tr(report_text::BoxCox) + ": " + BoxCoxText(report_, language)));
  percentile_->setText(Q(app_.Tr(report_text::Percentile) + ": " + PercentileText(assessment_.percentile, language)));
}

void ReportWindow::RenderAssessment() {
  const std::vector<CardLine> lines = CardLines(assessment_.card, app_.language);
  card_->setRowCount(static_cast<int>(lines.size()));
  for (int r = 0; r < card_->rowCount(); ++r) {
    const CardLine& line = lines[static_cast<std::size_t>(r)];
    const std::string cells[] = {line.name, line.statistic, line.critical, line.verdict};
    // Only the statistic and critical-value columns align right.
    for (int c = 0; c < 4; ++c) SetCell(card_, r, c, cells[c], c == 1 || c == 2);
    QTableWidgetItem* verdict = card_->item(r, 3);
    verdict->setForeground(ToQColor(VerdictColour(line.outcome)));
    // The bold is taken from the table's font, not the item's, before it is set on the verdict
    // cell, which is coloured by its outcome.
    QFont bold = card_->font();
    bold.setBold(true);
    verdict->setFont(bold);
  }
  FitRows(card_);
  recommendation_->setText(
      Q(app_.Tr(assessment_text::Recommendation) + ": " + RecommendationText(assessment_.recommendation, app_.language)));
  const std::vector<MethodLine> methods = MethodLines(assessment_.methods, app_.language);
  methods_->setRowCount(static_cast<int>(methods.size()));
  for (int r = 0; r < methods_->rowCount(); ++r) {
    const MethodLine& line = methods[static_cast<std::size_t>(r)];
    const std::string cells[] = {line.method, line.index, line.value, line.interval, line.ppm};
    // Only the value and ppm columns align right; the index and the interval stay left.
    for (int c = 0; c < 5; ++c) SetCell(methods_, r, c, cells[c], c == 2 || c == 4);
  }
  FitRows(methods_);
}

}  // namespace ketu
