// ketu: the desktop program. An optional argument names a data file to open.
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QSettings>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "ui/main_window.h"

namespace {

// The help files live in the current directory, or else next to the program.
std::string HelpDirectory() {
  const QString name = QStringLiteral("KetuCZ.hlp");
  for (const QString& dir : {QDir::currentPath(), QCoreApplication::applicationDirPath()})
    if (QFileInfo::exists(QDir(dir).filePath(name))) return dir.toStdString();
  return QDir::currentPath().toStdString();
}

// Start-up measurements (scripts/bench) need the moment the window is first
// painted, which no outside observer sees precisely: with KETU_STARTUP_PROBE
// set, the first paint event writes the wall clock and the processor time
// used so far to the standard error.
class FirstPaintProbe : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !reported_) {
      reported_ = true;
      timespec wall{}, cpu{};
      clock_gettime(CLOCK_REALTIME, &wall);
      clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
      std::fprintf(stderr, "ketu first paint: wall %lld ns, processor %lld ns\n",
                   static_cast<long long>(wall.tv_sec) * 1000000000LL + wall.tv_nsec,
                   static_cast<long long>(cpu.tv_sec) * 1000000000LL + cpu.tv_nsec);
      std::fflush(stderr);
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  bool reported_ = false;
};

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QApplication::setApplicationName("Ketu");
  QApplication::setOrganizationName("Ketu");
  FirstPaintProbe probe;
  if (std::getenv("KETU_STARTUP_PROBE") != nullptr) application.installEventFilter(&probe);
  const auto seed = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  ketu::MainWindow window(seed, HelpDirectory());
  // Recent files, language, decimals and window positions between runs.
  QSettings settings;
  window.UseSettings(settings);
  window.show();
  const QStringList arguments = QApplication::arguments();
  if (arguments.size() > 1) window.OpenDataFile(arguments.at(1).toStdString());
  return application.exec();
}
