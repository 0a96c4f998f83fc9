// The File menu: new data, open, save and save as.
#include "core/app.h"
#include "core/format.h"
#include "files/data_file.h"

namespace ketu {

void App::ClearAllData() {
  view.listLines.clear();
  view.listSelection = 0;
  view.edit3 = "0.0";
  col.n = 0;
  col.count = 0;
  col.X.fill(0.0);
  for (int k = 1; k <= MAX_COLUMNS; ++k) {
    data.count[k] = 0;
    data.LSL[k] = data.T[k] = data.USL[k] = 0.0;
    data.targetAbsent[k] = false;
    data.values[k].fill(0.0);
    data.names[k].clear();
  }
  data.columnCount = 1;
  data.activeColumn = 1;
  RefreshMainWindow(current);
}

// Both ask before they delete, then offer to save what changed (Cancel, or
// a save that did not happen, keeps the data); both can be undone.
void App::NewXi() {
  const Answer first = ui.Ask(Tr(msg::DeleteAllXi));
  Activate();
  if (first != Answer::Yes || !AskToSaveChanges()) return;
  RecordUndoStep();
  ClearAllData();
}

void App::NewAll() {
  const Answer first = ui.Ask(Tr(msg::DeleteAllData));
  Activate();
  if (first != Answer::Yes || !AskToSaveChanges()) return;
  RecordUndoStep();
  RegisterParameters(RegisterMode::Reset);
  ClearAllData();
}

void App::Open() {
  if (!AskToSaveChanges()) return;
  const std::optional<std::string> chosen = ui.ChooseFileToOpen();
  if (!chosen) return;
  currentFileName = *chosen;
  const std::string extension = FileExtension(currentFileName);
  RegisterParameters(RegisterMode::Reset);
  ClearAllData();

  const ReadReport report = ReadDataFile(currentFileName, extension, data);
  // Whatever was read, column 1 becomes the active column.
  data.loadedColumn = 0;
  data.activeColumn = 1;
  LoadColumn(1);
  if (mode == CalcMode::Sample) col.n = col.count;
  StartNewHistory();

  if (report.outcome == ReadOutcome::Structural) {
    ShowErrorText(report.message);
    return;
  }
  if (report.outcome == ReadOutcome::ReadError) ShowErrorText(report.message);
  if (report.tooManyRows) ShowErrorText("Příliš mnoho dat");  // file messages are Czech in both languages

  askNameOnSave = true;
  view.listLines.clear();
  for (int i = 1; i <= col.count; ++i) view.listLines.push_back(ValueListLine(i));
  if (col.count > 0) {
    view.listSelection = col.count;
    view.edit3 = ElementText(col.X[col.count]);
  } else {
    view.listSelection = 0;
  }
  RefreshMainWindow(current);
}

void App::Save() {
  if (currentFileName.empty() || askNameOnSave) {
    SaveAs();
    return;
  }
  WriteTo(currentFileName);
}

void App::SaveAs() {
  const std::optional<std::string> chosen = ui.ChooseFileToSave();
  if (!chosen) return;
  currentFileName = *chosen;
  if (FileExtension(currentFileName) == ".TXT") {
    ShowError(msg::TxtCannotBeUsed);
    return;
  }
  // Only a file actually written stops the next Save from asking for a name.
  if (WriteTo(currentFileName)) askNameOnSave = false;
}

bool App::WriteTo(const std::string& fileName) {
  StoreColumn(data.activeColumn);
  const std::string text = NativeFileText(data, col.count, format);
  if (const std::optional<std::string> fault = WriteFileSafely(fileName, text)) {
    ShowErrorText(*fault);
    return false;
  }
  lastSaved_ = data;
  return true;
}

}  // namespace ketu
