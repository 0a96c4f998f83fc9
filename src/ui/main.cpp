// ketu: the desktop program. An optional argument names a data file to open.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <chrono>

#include "ui/main_window.h"

namespace {

// The help files live in the current directory, or else next to the program.
std::string HelpDirectory() {
  const QString name = QStringLiteral("KetuCZ.hlp");
  for (const QString& dir : {QDir::currentPath(), QCoreApplication::applicationDirPath()})
    if (QFileInfo::exists(QDir(dir).filePath(name))) return dir.toStdString();
  return QDir::currentPath().toStdString();
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QApplication::setApplicationName("Ketu");
  const auto seed = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  ketu::MainWindow window(seed, HelpDirectory());
  window.show();
  const QStringList arguments = QApplication::arguments();
  if (arguments.size() > 1) window.OpenDataFile(arguments.at(1).toStdString());
  return application.exec();
}
