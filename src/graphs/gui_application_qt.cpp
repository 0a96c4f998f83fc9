#include "graphs/gui_application_qt.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace ketu {

// Text needs a font database, which needs a Gui application. The command-line
// program has none of its own and no display: it gets an offscreen one. It is
// never destroyed: destroyed among the static objects at exit, after parts of
// Qt it relies on, it would crash the program on its way out. The application
// keeps argc and argv for its whole life, hence the statics.
void EnsureGuiApplication() {
  if (QCoreApplication::instance() != nullptr) return;
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "ketu-cli";
  static char* argv[] = {name, nullptr};
  new QGuiApplication(argc, argv);
}

}  // namespace ketu
