// The widget tests find controls by the object names the windows give
// them, and start from a shown, active main window.
#pragma once

#include <QDir>
#include <QTableWidget>
#include <QWidget>
#include <QtTest>
#include <memory>

#include "ui/main_window.h"

namespace ketu::testing {

// A missing control is a broken test, not a failed check: stop at once.
template <typename T>
T* Find(QWidget& window, const char* name) {
  T* widget = window.findChild<T*>(QString::fromUtf8(name));
  if (widget == nullptr) qFatal("no control %s", name);
  return widget;
}

// The result grid's row of a symbol ("Cpk"), or -1.
inline int RowOfSymbol(QTableWidget* grid, const QString& symbol) {
  for (int r = 0; r < grid->rowCount(); ++r)
    if (grid->item(r, 1) && grid->item(r, 1)->text().trimmed() == symbol) return r;
  return -1;
}

// A main window on the system's temporary folder, shown and active, so
// that typed keys and focus changes reach it as a user's would.
inline std::unique_ptr<MainWindow> ShownMainWindow(unsigned seed = 42) {
  auto window = std::make_unique<MainWindow>(seed, QDir::tempPath().toStdString());
  window->show();
  window->activateWindow();
  if (!QTest::qWaitForWindowActive(window.get())) qFatal("the main window did not become active");
  return window;
}

}  // namespace ketu::testing
