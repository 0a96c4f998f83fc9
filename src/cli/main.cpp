// ketu-cli: the headless twin of the desktop program.
#include <cstdlib>
#include <iostream>

#include "cli/session.h"

#ifdef KETU_HAVE_RENDER
#include <QGuiApplication>

#include "graphs/graph_export.h"
#include "print/print_export.h"
#endif

namespace {

#ifdef KETU_HAVE_RENDER
// Text rendering needs an application object; it is made only when a step
// draws, and without a display it draws offscreen.
void EnsureGuiApplication() {
  static int argc = 1;
  static char name[] = "ketu-cli";
  static char* argv[] = {name, nullptr};
  if (QGuiApplication::instance() != nullptr) return;
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Never destroyed: tearing it down among the exit handlers, after parts of
  // Qt it still uses, crashes the process after the file is written.
  new QGuiApplication(argc, argv);
}

template <bool (*Render)(ketu::App&, const std::string&)>
bool WithGui(ketu::App& app, const std::string& path) {
  EnsureGuiApplication();
  return Render(app, path);
}
#endif

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  ketu::CliOptions options;
  if (std::optional<std::string> why = ketu::ParseCommandLine(args, options)) {
    std::cerr << "ketu-cli: " << *why << "\n"
              << "usage: ketu-cli [--json] [--seed N] [--script FILE] [STEP ...]\n";
    return ketu::EXIT_MALFORMED;
  }
  ketu::Renderers renderers;
#ifdef KETU_HAVE_RENDER
  renderers.graphPng = WithGui<ketu::WriteGraphPng>;
  renderers.tablePdf = WithGui<ketu::PrintTableToPdf>;
  renderers.graphPdf = WithGui<ketu::PrintGraphToPdf>;
#endif
  return ketu::RunCli(options, renderers, std::cout, std::cerr);
}
