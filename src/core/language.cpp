// The language switch and the help on the current computation.
#include <fstream>

#include "core/app.h"
#include "core/captions.h"

namespace ketu {

void App::SwitchLanguage() {
  language = language == Language::Czech ? Language::English : Language::Czech;
  // The captions and parameter names change before the repaint, so the window is drawn in the new
  // language.
  RelabelInterface();
  RegisterParameters(RegisterMode::Rename);
  RefreshMainWindow(current);
  // The chosen language's help file is copied over the shared Ketu.hlp, the one file OpenHelpAt
  // opens.
  CopyHelpFile(language == Language::English ? "KetuA.hlp" : "KetuCZ.hlp", "Ketu.hlp");
}

void App::RelabelInterface() {
  const bool english = language == Language::English;
  // The words are padded to one width: " No  " is as long as " Yes ", and " Ne  " as " Ano ".
  yesWord = english ? " Yes " : " Ano ";
  noWord = english ? " No  " : " Ne  ";
  view.hintsVisible = !english;
  Relabel(captions, language);
}

std::string App::HelpPath(const std::string& name) const {
  // An empty help directory leaves the bare name, which resolves against the working directory.
  return helpDirectory.empty() ? name : helpDirectory + "/" + name;
}

void App::CopyHelpFile(const std::string& source, const std::string& destination) {
  std::ifstream in(HelpPath(source), std::ios::binary);
  // A missing source leaves the destination untouched, because the destination is only truncated
  // once the source has opened.
  if (!in) return;
  std::ofstream out(HelpPath(destination), std::ios::binary | std::ios::trunc);
  char buffer[2048];
  // Copies in 2048-byte blocks until a read yields nothing or a write fails; a destination that
  // failed to open ends the loop before any read.
  while (out) {
    in.read(buffer, sizeof buffer);
    const std::streamsize got = in.gcount();
    if (got <= 0) break;
    if (!out.write(buffer, got)) break;
  }
}

void App::Help() {
  ui.Focus(Control::Grid);
  OpenHelpAt(helpTopic.empty() ? "test" : helpTopic);
}

void App::OpenHelpAt(const std::string& topic) { ui.OpenHelp(HelpPath("Ketu.hlp"), topic); }

}  // namespace ketu
