/*
 * Builds the main window's fixed-position controls and its menu tree, then forwards every user
 * action to the model in app_ and redraws all widgets from app_.view. Each model call runs through
 * Do, which counts nesting in modelDepth_ and calls Render afterwards. FromUser drops widget
 * signals raised while the model is running or while Render sets widget state, so a repaint never
 * feeds back into the model. Object names are also the keys for captions in app_.captions, for
 * hints in kHints and for menu actions in actions_. Showing the graph, matrix, preview or digits
 * window disables this window until that window's closed signal re-enables it and reactivates the
 * model.
 */
#include "ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include "print/page_painter_qt.h"
#include "ui/digits_dialog.h"
#include "ui/fit_text.h"
#include "ui/glyphs.h"
#include "ui/graph_form.h"
#include "ui/grid_cell_delegate.h"
#include "ui/help_viewer.h"
#include "ui/matrix_view.h"
#include "ui/print_preview.h"
#include "ui/attribute_window.h"
#include "ui/report_window.h"

namespace ketu {

namespace {

// Every control is placed with absolute geometry inside a client area of this fixed size.
constexpr int kClientWidth = 536;
constexpr int kClientHeight = 375;
constexpr int kEditHeight = 21;
constexpr int kButtonWidth = 89;
constexpr int kButtonHeight = 25;
// Widths of the name, symbol, equals, value and input columns, in the order of the cells array in
// RenderGrid; together 300 pixels inside the 304-pixel grid.
constexpr int kGridColumnWidths[5] = {150, 40, 10, 90, 10};

// The hints exist in Czech only; in English none is shown.
const std::map<std::string, QString> kHints{
    {"Edit2", QStringLiteral("K editaci aktuálního parametru")},
    {"ButtonEdit2", QStringLiteral("Potvrdí \"novou\" hodnotu aktuálního parametru")},
    {"ButtonGraf", QStringLiteral("Zobrazí graf")},
    {"RadioGroup2", QStringLiteral("K přepínání mezi režimy výpočtu \"Soubor\" a \"Statistiky\"")},
    {"ListBox1", QStringLiteral("Pro volbu aktivního prvku z aktuálního sloupce")},
    {"Edit3", QStringLiteral("K editaci prvku souboru")},
    {"RadioGroupEdit", QStringLiteral("Určuje, kam se uloží editovaný prvek souboru do aktivního sloupce dat")},
    {"ButtonEdit", QStringLiteral("Uloží editovanou hodnotu do aktivního sloupce souboru")},
    {"ButtonDelete", QStringLiteral("Odstraní aktuální položku z aktivního sloupce")},
    {"ButtonMatice", QStringLiteral("Zobrazí celý soubor")},
};
// Kept apart from kHints because Print1 is a menu action, which findChild on the central widget
// cannot reach.
const QString kPrintHint = QStringLiteral("Tiskne jen základní tabulku");

// Both the main Return key and the keypad Enter count as Enter.
bool IsEnterKey(QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const int key = static_cast<QKeyEvent*>(event)->key();
  return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Focus the user moved by mouse or keyboard; the model's own focus requests,
// window activation and closing menus are no user entering a control.
bool IsUsersFocusMove(QEvent* event) {
  // The cast is valid only for focus events; the one caller checks for FocusIn before calling.
  switch (static_cast<QFocusEvent*>(event)->reason()) {
    case Qt::MouseFocusReason:
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason: return true;
    default: return false;
  }
}

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// One menu entry: its name is at once the object name, the key in actions_ and the caption key;
// children make it a submenu.
struct MainWindow::MenuNode {
  MenuNode(const char* item, std::vector<MenuNode> items = {}) : name(item), children(std::move(items)) {}
  std::string name;  // "-": a separator
  std::vector<MenuNode> children;
};

// The focus and help handlers are installed before any widget exists, but their lambdas
// dereference the widgets and help_ only when called. The build order matters: Render at the end
// uses the auxiliary windows and actions_.at("Zpet1"), which must already exist.
MainWindow::MainWindow(std::uint64_t seed, const std::string& helpDirectory)
    : app_(port_, seed, helpDirectory) {
  setObjectName("TForm1");
  port_.SetOwner(this);
  port_.SetFocusHandler([this](Control control) { FocusControl(control); });
  port_.SetHelpHandler([this](const std::string& file, const std::string& topic) { help_->Open(file, topic); });
  setFont(KetuFont(11));
  auto* client = new QWidget(this);
  client->setObjectName("ClientArea");
  client->setFixedSize(kClientWidth, kClientHeight);
  setCentralWidget(client);
  BuildControls(client);
  BuildMenu();
  CreateAuxiliaryWindows();
  ConnectSignals();
  // Not resizable, no maximize box.
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  // Lets the window's size follow the fixed-size client area, so the window cannot be resized.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  move(1, 1);
  setAcceptDrops(true);
  Render();
}

MainWindow::~MainWindow() = default;

// ----- building -----

void MainWindow::BuildControls(QWidget* client) {
  edit1_ = new QLineEdit(client);
  edit1_->setObjectName("Edit1");
  edit1_->setGeometry(8, 11, 304, kEditHeight);
  edit1_->setReadOnly(true);
  // The filtered controls (edit1_, grid_, edit4_, list_) are handled in eventFilter.
  edit1_->installEventFilter(this);

  grid_ = new QTableWidget(0, 5, client);
  grid_->setObjectName("StringGrid1");
  // The height here is only initial; RenderGrid sets it from view.gridHeight on each render.
  grid_->setGeometry(8, 32, 304, 21);
  grid_->horizontalHeader()->hide();
  grid_->verticalHeader()->hide();
  // Rows are a fixed 16 pixels; a minimum of 1 keeps the header from enlarging them.
  grid_->verticalHeader()->setMinimumSectionSize(1);
  grid_->verticalHeader()->setDefaultSectionSize(16);
  grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  for (int c = 0; c < 5; ++c) grid_->setColumnWidth(c, kGridColumnWidths[c]);
  grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  // Cells are never edited in place; the parameter is edited in edit2_.
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setWordWrap(false);
  grid_->setTextElideMode(Qt::ElideNone);
  // Tab leaves the grid instead of walking through its cells.
  grid_->setTabKeyNavigation(false);
  // The grid is the delegate's parent, so the delegate lives as long as the grid.
  grid_->setItemDelegate(new GridCellDelegate(grid_));
  grid_->installEventFilter(this);

  edit2_ = new QLineEdit(client);
  edit2_->setObjectName("Edit2");
  edit2_->setGeometry(224, 312, 121, kEditHeight);

  edit4_ = new QLineEdit(client);
  edit4_->setObjectName("Edit4");
  edit4_->setGeometry(328, 11, 105, kEditHeight);
  edit4_->setReadOnly(true);
  edit4_->setFont(KetuFont(11, true));
  edit4_->installEventFilter(this);

  list_ = new QListWidget(client);
  list_->setObjectName("ListBox1");
  list_->setGeometry(328, 32, 105, 273);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list_->installEventFilter(this);

  edit3_ = new QLineEdit(client);
  edit3_->setObjectName("Edit3");
  edit3_->setGeometry(352, 312, 81, kEditHeight);

  BuildButtons(client);
  BuildRadioGroups(client);
  BuildLabels(client);
}

void MainWindow::BuildButtons(QWidget* client) {
  auto button = [client](const char* name, Glyph glyph, int left, int top) {
    auto* b = new QPushButton(client);
    b->setObjectName(name);
    b->setGeometry(left, top, kButtonWidth, kButtonHeight);
    b->setIcon(GlyphIcon(glyph));
    b->setIconSize(QSize(16, 16));
    // Without auto-default, Enter in an editor reaches its returnPressed handler instead of
    // clicking a button.
    b->setAutoDefault(false);
    return b;
  };
  // RenderCaptions reads each button's caption by this object name, and kHints uses the same
  // names.
  buttonEdit2_ = button("ButtonEdit2", Glyph::Confirm, 128, 312);
  buttonGraf_ = button("ButtonGraf", Glyph::Graph, 128, 344);
  buttonEdit_ = button("ButtonEdit", Glyph::Edit, 440, 312);
  buttonDelete_ = button("ButtonDelete", Glyph::Delete, 440, 200);
  buttonMatice_ = button("ButtonMatice", Glyph::Matrix, 440, 344);

  button1_ = new QToolButton(client);
  button1_->setObjectName("Button1");
  button1_->setGeometry(512, 8, 17, 17);
  button1_->setFont(KetuFont(11, true));

  // A speed button without an action; it would lie over the right end of the
  // value list's caption, so it stays hidden.
  speedButton4_ = new QToolButton(client);
  speedButton4_->setObjectName("SpeedButton4");
  speedButton4_->setGeometry(408, 16, 25, 17);
  speedButton4_->hide();
}

void MainWindow::BuildRadioGroups(QWidget* client) {
  radioGroup2_ = new QGroupBox(client);
  radioGroup2_->setObjectName("RadioGroup2");
  radioGroup2_->setGeometry(8, 312, 97, 57);
  modeSample_ = new QRadioButton(radioGroup2_);
  modeSample_->setObjectName("RadioGroup2.0");
  modeSample_->setGeometry(8, 16, 85, 17);
  modeStatistics_ = new QRadioButton(radioGroup2_);
  modeStatistics_->setObjectName("RadioGroup2.1");
  modeStatistics_->setGeometry(8, 35, 85, 17);

  radioGroupEdit_ = new QGroupBox(client);
  radioGroupEdit_->setObjectName("RadioGroupEdit");
  radioGroupEdit_->setGeometry(440, 232, 89, 73);
  // The index i of each edit-mode button is the EditMode value: ConnectSignals casts it to
  // EditMode and RenderEditors checks editModes_[editMode].
  for (int i = 0; i < 3; ++i) {
    editModes_[i] = new QRadioButton(radioGroupEdit_);
    editModes_[i]->setObjectName(QStringLiteral("RadioGroupEdit.%1").arg(i));
    editModes_[i]->setGeometry(8, 16 + 18 * i, 77, 17);
  }
}

void MainWindow::BuildLabels(QWidget* client) {
  auto label = [client](const char* name, int left, int top, const QFont& font) {
    auto* l = new QLabel(client);
    l->setObjectName(name);
    l->setFont(font);
    l->move(left, top);
    return l;
  };
  // Label1 to Label3 are not kept in members; RenderCaptions finds them by object name.
  label("Label1", 448, 48, KetuFont(16, true));
  label("Label2", 448, 72, KetuFont(23, true, true));
  label("Label3", 472, 104, KetuFont(11, true));
  label6_ = label("Label6", 328, 336, KetuFont(11));
  label8_ = label("Label8", 408, 336, KetuFont(11));
  label7_ = label("Label7", 328, 352, KetuFont(11));
  label9_ = label("Label9", 408, 352, KetuFont(11));
}

void MainWindow::BuildMenu() {
  menuBar()->setObjectName("MainMenu1");
  const std::vector<MenuNode> tree{
      {"File1",
       {{"NewXi"}, {"NewAll"}, {"-"}, {"Open"}, {"Save"}, {"SaveAs"}, {"-"}, {"Import"}, {"ExportCsv"},
        {"RecentFiles", {{"-"}}}, {"-"}, {"Print1"}, {"-"}, {"Exit"}}},
      {"Upravy1", {{"Zpet1"}, {"Znovu1"}}},
      {"UniPCI",
       {{"UniTest",
         {{"TestStabilityProcesu"},
          {"TestNormalitySouboruSK"},
          {"TestNormalitySouboruAD"},
          {"TestNormalitySouboruSW"},
          {"TestOdlehlychHodnot"},
          {"TestCentrovaniProcesu"},
          {"TestNezavislostiDat"}}},
        {"UniTestIndexu", {{"TestCpmMiJeT1"}, {"TestMiNeT"}, {"TestCpmMiJeT2"}, {"TestCpmH"}}},
        {"-"},
        {"PCIproN",
         {{"TolSym"}, {"TolNeSym"}, {"TolUSL_inf"}, {"TolLSL_inf"}, {"TolUSL_T"}, {"TolLSL_T"}, {"TolLSL_T_0"}}},
        {"PCIproNoN",
         {{"ClementsovaMetoda1"},
          {"CastagliolovaMetoda1"},
          {"IntervalovyOdhadCpk1"},
          {"KusovaVyroba1"},
          {"CppCpt"},
          {"Atributy"}}},
        {"-"},
        {"ZtratoveFunkce", {{"ZtrFunN_tolS"}, {"ZtrFunN_tolN"}, {"ZtrFunS_tol"}, {"ZtrFunL_tol"}}},
        {"-"},
        {"CiselneCharakteristiky"}}},
      {"MultiPCI",
       {{"TestStabilityProcesu2"},
        {"TestMultiNormality"},
        {"TestCentrovaniProcesuMulti"},
        {"-"},
        {"MultiMCpm"},
        {"MultiOdlehleHodnoty"},
        {"VektoryCpmCpk"}}},
      {"Report1", {{"ReportCapability"}, {"BinomialCapability"}, {"PoissonCapability"}}},
      {"Options1", {{"PocetCifer"}, {"Jazyk1"}}},
      {"Help1", {{"AktualniVypocet"}}},
  };
  // Each menu's own action is stored in actions_ as well, so RenderCaptions also sets menu titles;
  // menus_ keeps every menu for RenderHints.
  for (const MenuNode& top : tree) {
    QMenu* menu = menuBar()->addMenu(QString());
    menu->setObjectName(Q(top.name));
    menu->menuAction()->setObjectName(Q(top.name));
    menu->setFont(KetuFont(11));
    actions_[top.name] = menu->menuAction();
    menus_.push_back(menu);
    AddMenuNodes(menu, top.children);
  }
  // Shortcuts are set only after the tree is built, because the actions exist only from then on.
  actions_["Zpet1"]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  actions_["Znovu1"]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y));
  actions_["ReportCapability"]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
}

void MainWindow::AddMenuNodes(QMenu* menu, const std::vector<MenuNode>& nodes) {
  for (const MenuNode& node : nodes) {
    // RecentFiles has a single separator child only so that it is built as a submenu rather than
    // as a leaf action.
    if (node.name == "-") {
      menu->addSeparator();
    } else if (!node.children.empty()) {
      QMenu* sub = menu->addMenu(QString());
      sub->setObjectName(Q(node.name));
      sub->menuAction()->setObjectName(Q(node.name));
      sub->setFont(KetuFont(11));
      actions_[node.name] = sub->menuAction();
      menus_.push_back(sub);
      AddMenuNodes(sub, node.children);
    } else {
      QAction* action = menu->addAction(QString());
      action->setObjectName(Q(node.name));
      actions_[node.name] = action;
      // The name is copied into the lambda because the tree of nodes is a local of BuildMenu and
      // is gone when an item is chosen.
      const std::string name = node.name;
      connect(action, &QAction::triggered, this, [this, name] { MenuItemChosen(name); });
    }
  }
}

void MainWindow::CreateAuxiliaryWindows() {
  // In the order the program has always created them; all are hidden until
  // a command shows them.
  help_ = std::make_unique<HelpViewer>();
  preview_ = std::make_unique<PrintPreview>(app_);
  graph_ = std::make_unique<GraphWindow>(app_);
  digits_ = std::make_unique<DigitsDialog>(app_);
  matrix_ = std::make_unique<MatrixView>(app_);
  // The report and attribute windows run their model operations through Do, so this window
  // re-renders after them. They have no closed connection, and their Show paths do not disable
  // this window.
  report_ = std::make_unique<ReportWindow>(app_, [this](const std::function<void()>& operation) { Do(operation); });
  attribute_ =
      std::make_unique<AttributeWindow>(app_, [this](const std::function<void()>& operation) { Do(operation); });
  auto closed = [this] { AuxiliaryClosed(); };
  connect(preview_.get(), &PrintPreview::closed, this, closed);
  connect(graph_.get(), &GraphWindow::closed, this, closed);
  connect(digits_.get(), &DigitsDialog::closed, this, closed);
  connect(matrix_.get(), &MatrixView::closed, this, closed);
}

void MainWindow::ConnectSignals() {
  connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
    // Row -1 (no current cell) and the model's own current row are ignored, so setCurrentCell in
    // RenderGrid does not select the row again.
    if (row < 0 || row == app_.view.gridCurrentRow) return;
    FromUser([this, row] { app_.SelectGridRow(row); });
  });
  connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] {
    if (edit2_->isVisible()) edit2_->setFocus();
  });
  // textEdited fires only for typing, not for setText in RenderEditors, and it bypasses Do, so a
  // keystroke causes no repaint.
  connect(edit2_, &QLineEdit::textEdited, this,
          [this](const QString& text) { app_.SetParameterEditorText(text.toStdString()); });
  // The field's text is sent once more right before confirming, so the model confirms exactly what
  // the field shows.
  auto confirmParameter = [this] {
    const std::string text = edit2_->text().toStdString();
    Do([this, text] {
      app_.SetParameterEditorText(text);
      app_.ConfirmParameterEdit();
    });
  };
  connect(edit2_, &QLineEdit::returnPressed, this, confirmParameter);
  connect(buttonEdit2_, &QPushButton::clicked, this, confirmParameter);

  // Selections, not current rows: entering an unselected list by Tab makes
  // its first line current without the user choosing it.
  connect(list_, &QListWidget::itemSelectionChanged, this, [this] {
    const QList<QListWidgetItem*> chosen = list_->selectedItems();
    const int line = chosen.isEmpty() ? 0 : list_->row(chosen.front()) + 1;
    // No line is unselected by the user's choice: the repaint selects the model's again.
    FromUser([this, line] {
      if (line > 0) app_.SelectListLine(line);
    });
  });
  // Clicking the selected line again shows its value again.
  connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    // itemClicked fires even when the selection does not change, so clicking the selected line
    // reaches the model too.
    const int line = list_->row(item) + 1;
    FromUser([this, line] { app_.SelectListLine(line); });
  });
  connect(list_, &QListWidget::itemDoubleClicked, this, [this] { edit3_->setFocus(); });
  connect(edit3_, &QLineEdit::textEdited, this,
          [this](const QString& text) { app_.SetValueEditorText(text.toStdString()); });
  connect(edit3_, &QLineEdit::returnPressed, this, [this] {
    const std::string text = edit3_->text().toStdString();
    Do([this, text] {
      app_.SetValueEditorText(text);
      app_.ValueEditorEnter();
    });
  });
  connect(buttonEdit_, &QPushButton::clicked, this, [this] {
    const std::string text = edit3_->text().toStdString();
    Do([this, text] {
      app_.SetValueEditorText(text);
      app_.StoreEditedValue();
    });
  });
  connect(buttonDelete_, &QPushButton::clicked, this, [this] { Do([this] { app_.DeleteSelectedValue(); }); });
  for (int i = 0; i < 3; ++i) {
    // toggled fires for the button turned off as well, so only the one turned on calls the model;
    // the setChecked in RenderEditors is dropped by FromUser because rendering_ is set.
    connect(editModes_[i], &QRadioButton::toggled, this, [this, i](bool on) {
      if (on) FromUser([this, i] { app_.SetEditMode(static_cast<EditMode>(i)); });
    });
  }
  // clicked, not toggled: the setChecked in RenderEnabling emits no clicked, so only a user's
  // click reaches the model, and it goes through Do without the FromUser filter.
  connect(modeSample_, &QRadioButton::clicked, this,
          [this] { Do([this] { app_.ModeSwitchClicked(CalcMode::Sample); }); });
  connect(modeStatistics_, &QRadioButton::clicked, this,
          [this] { Do([this] { app_.ModeSwitchClicked(CalcMode::Statistics); }); });
  connect(buttonGraf_, &QPushButton::clicked, this, [this] { ShowGraphWindow(); });
  connect(buttonMatice_, &QPushButton::clicked, this, [this] { ShowMatrixView(); });
  connect(button1_, &QToolButton::clicked, this, [this] { Do([this] { app_.Help(); }); });
}

// ----- actions -----

template <typename F>
void MainWindow::Do(F&& operation) {
  // Render follows every Do, nested ones included, so a Do inside an operation also repaints
  // before the outer one returns.
  ++modelDepth_;
  operation();
  --modelDepth_;
  Render();
}

template <typename F>
void MainWindow::FromUser(F&& operation) {
  // Signals raised while the model runs or while Render sets widget state are side effects, not
  // user actions, and are dropped.
  if (modelDepth_ > 0 || rendering_) return;
  Do(std::forward<F>(operation));
}

// A std::function entry point to Do for callers outside this class.
void MainWindow::DoAction(const std::function<void()>& operation) { Do(operation); }

void MainWindow::MenuItemChosen(const std::string& name) {
  if (name == "NewXi") return Do([this] { app_.NewXi(); });
  if (name == "NewAll") return Do([this] { app_.NewAll(); });
  if (name == "Open") {
    Do([this] { app_.Open(); });
    // After opening, the model's current file name goes into the recent files list.
    return AddRecentFile(app_.currentFileName);
  }
  if (name == "Import") {
    bool imported = false;
    Do([this, &imported] { imported = app_.Import(); });
    // An import adds the file the port last returned from a file choice, and only when the import
    // reported success.
    if (imported) AddRecentFile(port_.LastChosenFile());
    return;
  }
  if (name == "ExportCsv") return Do([this] { app_.ExportCsv(); });
  if (name == "Save") return Do([this] { app_.Save(); });
  if (name == "SaveAs") return Do([this] { app_.SaveAs(); });
  if (name == "Zpet1") return Do([this] { app_.Undo(); });
  if (name == "Znovu1") return Do([this] { app_.Redo(); });
  // These commands open windows instead of running a model call, so they bypass Do.
  if (name == "Print1") return ShowPrintPreview();
  if (name == "ReportCapability") return ShowReportWindow();
  if (name == "BinomialCapability") return attribute_->Show(AttributeModel::Binomial);
  if (name == "PoissonCapability") return attribute_->Show(AttributeModel::Poisson);
  if (name == "Exit") {
    close();
    return;
  }
  if (name == "PocetCifer") return ShowDigitsDialog();
  if (name == "AktualniVypocet") return Do([this] { app_.Help(); });
  // Any other item goes to the model by its name; capturing name by reference is sound because Do
  // runs the operation before returning.
  Do([this, &name] { app_.MenuCommand(name); });
}

void MainWindow::OpenDataFile(const std::string& path) {
  // The path is handed to port_ before the same app_.Open call the Open menu item makes.
  port_.ChooseNextOpenFile(path);
  Do([this] { app_.Open(); });
  AddRecentFile(path);
}

void MainWindow::FocusControl(Control control) {
  switch (control) {
    case Control::Grid: grid_->setFocus(); break;
    case Control::ParameterEditor: edit2_->setFocus(); break;
    case Control::ValueList: list_->setFocus(); break;
    case Control::ValueEditor: edit3_->setFocus(); break;
  }
}

void MainWindow::ShowGraphWindow() {
  if (!app_.view.graphEnabled) return;
  ShowAuxiliary(graph_.get());
}

void MainWindow::ShowMatrixView() {
  if (!app_.view.dataEditingEnabled) return;
  // The matrix view is anchored 440 pixels right and 10 down from this window's frame corner.
  matrix_->SetAnchor(frameGeometry().topLeft() + QPoint(440, 10));
  ShowAuxiliary(matrix_.get());
}

void MainWindow::ShowPrintPreview() { ShowAuxiliary(preview_.get()); }

void MainWindow::ShowReportWindow() {
  report_->Refresh();
  report_->show();
  report_->raise();
  report_->activateWindow();
}

void MainWindow::ShowDigitsDialog() { ShowAuxiliary(digits_.get()); }

void MainWindow::ShowAuxiliary(QWidget* window) {
  // The auxiliary windows are modeless, but the main window waits for them.
  setEnabled(false);
  window->show();
  window->raise();
  window->activateWindow();
}

void MainWindow::AuxiliaryClosed() {
  setEnabled(true);
  // The window is reactivated first; the model's Activate then refreshes, and Do repaints.
  activateWindow();
  // The main window's activation refreshes everything.
  Do([this] { app_.Activate(); });
}

QAction* MainWindow::MenuAction(const std::string& name) const {
  auto it = actions_.find(name);
  return it == actions_.end() ? nullptr : it->second;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  // ClipboardKey is asked first; when it returns true the event is consumed.
  if (ClipboardKey(watched, event)) return true;
  if ((watched == edit1_ || watched == edit4_) && event->type() == QEvent::FocusIn) {
    // Entering the title line or the list caption moves on to the grid.
    QTimer::singleShot(0, grid_, [this] { grid_->setFocus(); });
    return false;
  }
  if (watched == grid_ && IsEnterKey(event)) {
    if (edit2_->isVisible()) edit2_->setFocus();
    // Enter in the grid is consumed even when the parameter editor is hidden.
    return true;
  }
  if (watched == list_ && IsEnterKey(event)) {
    edit3_->setFocus();
    return true;
  }
  // FocusControl calls setFocus with Qt's default OtherFocusReason, so focus requested by the
  // model never calls EnterValueList.
  if (watched == list_ && event->type() == QEvent::FocusIn && IsUsersFocusMove(event))
    FromUser([this] { app_.EnterValueList(); });
  return QMainWindow::eventFilter(watched, event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // Unsaved data are offered for saving first; a close while another
  // question is open is refused.
  bool mayClose = false;
  // With a model operation still running, mayClose stays false and the close is refused.
  if (modelDepth_ == 0) Do([this, &mayClose] { mayClose = app_.AskToSaveChanges(); });
  if (!mayClose) {
    event->ignore();
    return;
  }
  SaveSettings();
  // Closing the main window ends the program, whatever else is open.
  help_->close();
  report_->close();
  attribute_->close();
  event->accept();
  // quit is queued so the accepted close finishes before the event loop ends.
  QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

// ----- rendering -----

std::string MainWindow::Caption(const std::string& name) const {
  // A name without a caption gives an empty text.
  auto it = app_.captions.find(name);
  return it == app_.captions.end() ? std::string() : it->second;
}

void MainWindow::Render() {
  // rendering_ makes FromUser drop the signals that the setText and setChecked calls below emit.
  rendering_ = true;
  RenderCaptions();
  RenderTitle();
  RenderGrid();
  RenderEditors();
  RenderValueList();
  RenderEnabling();
  RenderHints();
  graph_->Relabel();
  digits_->Relabel();
  RenderRecentFiles();
  matrix_->SetHintsVisible(app_.view.hintsVisible);
  // Every action here may change what the report shows: a value, the
  // column, the language.
  if (report_->isVisible()) report_->Refresh();
  if (attribute_->isVisible()) attribute_->Refresh();
  rendering_ = false;
}

void MainWindow::RenderTitle() {
  const QString title = Q(app_.view.titleText);
  edit1_->setFont(FontFitting(KetuFont(11, app_.view.titleBold), title, TextWidthOf(*edit1_)));
  edit1_->setText(title);
  edit1_->setCursorPosition(0);
}

void MainWindow::RenderGrid() {
  const MainView& view = app_.view;
  const int rows = static_cast<int>(view.grid.size());
  grid_->setRowCount(rows);
  grid_->setGeometry(8, 32, 304, view.gridHeight);
  for (int r = 0; r < rows; ++r) {
    const GridRow& row = view.grid[r];
    const std::string* cells[5] = {&row.name, &row.symbol, &row.equals, &row.value, &row.input};
    for (int c = 0; c < 5; ++c) {
      QTableWidgetItem* item = grid_->item(r, c);
      // Items are created on first use of a row and reused afterwards; only their texts change.
      if (item == nullptr) {
        item = new QTableWidgetItem;
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        grid_->setItem(r, c, item);
      }
      item->setText(Q(*cells[c]));
    }
  }
  // This emits currentCellChanged, which returns early because rendering_ is set or the row is
  // already the model's.
  if (rows > 0) grid_->setCurrentCell(view.gridCurrentRow, 0);
}

void MainWindow::RenderEditors() {
  const MainView& view = app_.view;
  // Text is set only when it differs, so a repaint does not reset the cursor or text the user is
  // typing.
  if (edit2_->text() != Q(view.edit2)) edit2_->setText(Q(view.edit2));
  edit2_->setVisible(view.edit2Visible);
  buttonEdit2_->setVisible(view.edit2Visible);
  if (edit3_->text() != Q(view.edit3)) edit3_->setText(Q(view.edit3));
  editModes_[static_cast<int>(view.editMode)]->setChecked(true);
}

void MainWindow::RenderValueList() {
  const MainView& view = app_.view;
  const int lines = static_cast<int>(view.listLines.size());
  // The list is rebuilt only when count or any text differs; five equal lines keep their items and
  // scroll position.
  bool same = list_->count() == lines;
  for (int i = 0; same && i < lines; ++i) same = list_->item(i)->text() == Q(view.listLines[i]);
  if (!same) {
    list_->clear();
    for (const std::string& line : view.listLines) list_->addItem(Q(line));
  }
  // Scrolled only when the selection moves: a repaint between a user's
  // scrolling and his click must not move the line under the mouse.
  const int row = view.listSelection >= 1 && view.listSelection <= lines ? view.listSelection - 1 : -1;
  // Nothing to do when the current row already matches and, if there is one, it is selected.
  if (list_->currentRow() == row && (row < 0 || list_->item(row)->isSelected())) return;
  list_->setCurrentRow(row);
  if (row >= 0) list_->scrollToItem(list_->currentItem());
}

void MainWindow::RenderEnabling() {
  const MainView& view = app_.view;
  buttonGraf_->setEnabled(view.graphEnabled);
  actions_.at("Zpet1")->setEnabled(view.undoEnabled);
  actions_.at("Znovu1")->setEnabled(view.redoEnabled);
  // All data-editing controls are enabled or disabled together.
  for (QWidget* w : std::initializer_list<QWidget*>{radioGroupEdit_, edit3_, edit4_, list_, buttonEdit_,
                                                     buttonDelete_, buttonMatice_})
    w->setEnabled(view.dataEditingEnabled);
  radioGroup2_->setEnabled(view.modeSwitchEnabled);
  (view.modeShownSample ? modeSample_ : modeStatistics_)->setChecked(true);
  label8_->setText(Q(view.label8));
  label8_->adjustSize();
  label9_->setText(Q(view.label9));
  label9_->adjustSize();
}

void MainWindow::RenderCaptions() {
  setWindowTitle(Q(Caption("TForm1")));
  // Every action, menu titles included, takes its caption by its name.
  for (const auto& [name, action] : actions_) action->setText(Q(Caption(name)));
  radioGroup2_->setTitle(Q(Caption("RadioGroup2")));
  modeSample_->setText(Q(Caption("RadioGroup2.0")));
  modeStatistics_->setText(Q(Caption("RadioGroup2.1")));
  radioGroupEdit_->setTitle(Q(Caption("RadioGroupEdit")));
  for (int i = 0; i < 3; ++i) editModes_[i]->setText(Q(Caption("RadioGroupEdit." + std::to_string(i))));
  for (QPushButton* b : {buttonEdit2_, buttonGraf_, buttonEdit_, buttonDelete_, buttonMatice_})
    b->setText(Q(Caption(b->objectName().toStdString())));
  button1_->setText(Q(Caption("Button1")));
  edit4_->setText(Q(Caption("Edit4")));
  edit4_->setCursorPosition(0);
  for (const char* name : {"Label1", "Label2", "Label3", "Label6", "Label7"}) {
    // The labels exist from BuildLabels, so findChild does not return null for these names.
    auto* label = centralWidget()->findChild<QLabel*>(name);
    label->setText(Q(Caption(name)));
    label->adjustSize();
  }
}

void MainWindow::RenderHints() {
  const bool visible = app_.view.hintsVisible;
  for (const auto& [name, hint] : kHints) {
    // Hints are looked up by object name; a name that matches no widget is skipped.
    auto* widget = centralWidget()->findChild<QWidget*>(Q(name));
    if (widget != nullptr) widget->setToolTip(visible ? hint : QString());
  }
  if (QAction* print = MenuAction("Print1")) print->setToolTip(visible ? kPrintHint : QString());
  // Menu tooltips show only while hints are visible.
  for (QMenu* menu : menus_) menu->setToolTipsVisible(visible);
}

}  // namespace ketu
