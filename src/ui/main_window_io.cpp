// The main window's data exchange: import of dropped and recent files, the
// clipboard in the value list and the result grid, the recent-files menu
// and the settings kept between runs.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QSettings>
#include <QTableWidget>
#include <QUrl>

#include "files/data_file.h"
#include "io/import_file.h"
#include "ui/graph_form.h"
#include "ui/main_window.h"

namespace ketu {

namespace {

// Caps the recent-files list at eight entries, both when a file is added and when the list is
// loaded from the settings.
constexpr int kRecentFiles = 8;

// What a dropped file is: opened, imported, or neither.
enum class DropKind { None, Open, Import };

// The Open test comes first, so a dropped or recent .TXT file is always opened, never imported,
// even though the import dialog also offers *.txt; an extension that is neither opened nor
// accepted by io::IsImportExtension gives None.
DropKind KindOf(const std::string& path) {
  const std::string extension = FileExtension(path);
  if (extension == ".KTD" || extension == ".TXT") return DropKind::Open;
  return io::IsImportExtension(extension) ? DropKind::Import : DropKind::None;
}

// The one local file a drag brings, or nothing.
std::string DroppedFile(const QMimeData* mime) {
  // No mime data, no URLs, or more than one URL gives an empty path; a single non-local URL also
  // gives an empty path.
  if (mime == nullptr || !mime->hasUrls() || mime->urls().size() != 1) return {};
  const QUrl url = mime->urls().front();
  return url.isLocalFile() ? url.toLocalFile().toStdString() : std::string();
}

}  // namespace

void MainWindow::ImportDataFile(const std::string& path) {
  // The path is preset in the port so that the file request made during app_.Import is answered
  // with it and no dialog opens.
  port_.ChooseNextOpenFile(path);
  bool imported = false;
  DoAction([this, &imported] { imported = app_.Import(); });
  // The recent list gains the path only when Import reports success, so a failed or refused import
  // is not remembered.
  if (imported) AddRecentFile(path);
}

void MainWindow::OpenOrImport(const std::string& path) {
  // Anything that is not an import kind, None included, goes to OpenDataFile.
  if (KindOf(path) == DropKind::Import)
    ImportDataFile(path);
  else
    OpenDataFile(path);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  // The drag is accepted only while the window is enabled and it carries exactly one local file of
  // a known kind; otherwise the proposed action is left unaccepted.
  if (isEnabled() && KindOf(DroppedFile(event->mimeData())) != DropKind::None) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
  const std::string path = DroppedFile(event->mimeData());
  // The kind is checked again from the drop's own mime data, and the drop is accepted only for a
  // known kind.
  if (KindOf(path) == DropKind::None) return;
  event->acceptProposedAction();
  OpenOrImport(path);
}

// Ctrl+C in the result grid copies it; Ctrl+V in the value list pastes.
bool MainWindow::ClipboardKey(QObject* watched, QEvent* event) {
  // Returning false for every other event leaves it to the caller to pass on; returning true below
  // consumes the key, so the widget's own copy or paste does not also run.
  if (event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  if (watched == grid_ && key->matches(QKeySequence::Copy)) {
    // The copied text comes from the model's grid text, not from the cells or the selection of the
    // widget.
    QApplication::clipboard()->setText(QString::fromStdString(app_.GridText()));
    return true;
  }
  if (watched == list_ && key->matches(QKeySequence::Paste)) {
    // The clipboard is read before the operation and captured by value, so the model receives the
    // text as it was when the key was pressed.
    const std::string text = QApplication::clipboard()->text().toStdString();
    DoAction([this, text] { app_.PasteIntoValueList(text); });
    return true;
  }
  return false;
}

void MainWindow::AddRecentFile(const std::string& path) {
  if (path.empty()) return;
  // Storing absolute paths makes one entry of a file reached through different relative names;
  // removeAll then prepend moves a reused file to the top, for example [a, b, c] with c reopened
  // becomes [c, a, b].
  const QString absolute = QFileInfo(QString::fromStdString(path)).absoluteFilePath();
  recentFiles_.removeAll(absolute);
  recentFiles_.prepend(absolute);
  while (recentFiles_.size() > kRecentFiles) recentFiles_.removeLast();
  // The list is written to the settings at once, not only when the window closes.
  if (settings_ != nullptr) settings_->setValue("recentFiles", recentFiles_);
  RenderRecentFiles();
}

void MainWindow::RenderRecentFiles() {
  QAction* submenu = MenuAction("RecentFiles");
  // Nothing is drawn if the submenu has not been built.
  if (submenu == nullptr || submenu->menu() == nullptr) return;
  QMenu* menu = submenu->menu();
  menu->clear();
  for (int i = 0; i < recentFiles_.size(); ++i) {
    const QString path = recentFiles_.at(i);
    // The "&" before the number gives each entry a keyboard mnemonic of 1 to 8.
    QAction* action = menu->addAction(QStringLiteral("&%1  %2").arg(i + 1).arg(path));
    action->setObjectName(QStringLiteral("RecentFile%1").arg(i + 1));
    // Each action captures its own path by value, so it keeps opening that file even after the
    // list is rebuilt.
    connect(action, &QAction::triggered, this, [this, path] { OpenOrImport(path.toStdString()); });
  }
  // An empty list shows one disabled placeholder item, so the submenu is never blank.
  if (recentFiles_.isEmpty()) menu->addAction(QString::fromStdString(Caption("RecentFilesNone")))->setEnabled(false);
}

void MainWindow::UseSettings(QSettings& settings) {
  settings_ = &settings;
  // The stored list is trimmed to the cap as well, in case the settings hold more entries than
  // kRecentFiles.
  recentFiles_ = settings.value("recentFiles").toStringList();
  while (recentFiles_.size() > kRecentFiles) recentFiles_.removeLast();
  // Any stored value other than "en", a missing one included, means not English.
  const bool english = settings.value("language").toString() == "en";
  // When a key is missing, the current model value is the default, so the range check below passes
  // it and it is set again unchanged.
  const int parameterDecimals = settings.value("parameterDecimals", app_.format.parameterDecimals).toInt();
  const int elementDecimals = settings.value("elementDecimals", app_.format.elementDecimals).toInt();
  DoAction([&] {
    // SwitchLanguage is called only when the stored language differs from the model's current one.
    if (english != (app_.language == Language::English)) app_.SwitchLanguage();
    // Only what the decimal-digits dialog offers: 0..9 or the exponent form, 0..6 or the exponent form.
    if ((parameterDecimals >= 0 && parameterDecimals <= 9) || parameterDecimals == EXPONENT_FORM)
      app_.SetParameterDecimals(parameterDecimals);
    if ((elementDecimals >= 0 && elementDecimals <= 6) || elementDecimals == EXPONENT_FORM)
      app_.SetElementDecimals(elementDecimals);
    // Activate runs last, inside the same operation, after the language and the decimals are set.
    app_.Activate();
  });
  // Window positions are restored only when the key exists, so a first run keeps the default
  // placement.
  if (settings.contains("mainWindow")) move(settings.value("mainWindow").toPoint());
  if (settings.contains("graphWindow")) graph_->move(settings.value("graphWindow").toPoint());
}

void MainWindow::SaveSettings() {
  // Without settings this is a no-op; otherwise sync flushes the values to storage at once.
  if (settings_ == nullptr) return;
  settings_->setValue("recentFiles", recentFiles_);
  settings_->setValue("language", app_.language == Language::English ? "en" : "cs");
  settings_->setValue("parameterDecimals", app_.format.parameterDecimals);
  settings_->setValue("elementDecimals", app_.format.elementDecimals);
  settings_->setValue("mainWindow", pos());
  settings_->setValue("graphWindow", graph_->pos());
  settings_->sync();
}

}  // namespace ketu
