// ketu-cli: the headless twin of the desktop program.
#include <unistd.h>

#include <iostream>

#include "cli/session.h"

#ifdef KETU_HAVE_RENDER
#include "graphs/graph_export.h"
#include "print/print_export.h"
#include "print/report_page_content.h"
#include "print/report_page_export.h"
#endif

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  ketu::CliOptions options;
  // A returned reason means the arguments were rejected. It is printed with the usage line, and
  // the run ends with EXIT_MALFORMED before any other setup.
  if (std::optional<std::string> why = ketu::ParseCommandLine(args, options)) {
    std::cerr << "ketu-cli: " << *why << "\n"
              << "usage: ketu-cli [--json] [--seed N] [--script FILE] [STEP ...]\n";
    return ketu::EXIT_MALFORMED;
  }
  // Progress is enabled only when stderr is a terminal, so stderr that is piped or redirected does
  // not receive it.
  options.progress = isatty(STDERR_FILENO) != 0;
  ketu::Renderers renderers;
#ifdef KETU_HAVE_RENDER
  renderers.graphPng = ketu::WriteGraphPng;
  renderers.tablePdf = ketu::PrintTableToPdf;
  renderers.graphPdf = ketu::PrintGraphToPdf;
  renderers.reportPage = [](ketu::App& app, const std::string& path) {
    return ketu::WriteReportPage(ketu::CurrentReportPage(app), path);
  };
#endif
  return ketu::RunCli(options, renderers, std::cout, std::cerr);
}
