// Captions of the windows in both languages, by component name, and the
// Czech captions the windows carry at start where they differ.
#include "core/captions.h"

namespace ketu {

// Builds the table once, on the first call, as a function-local static. Every later call returns a
// reference to that same vector, so the reference stays valid for the rest of the program. A key
// with a dot names an item of a control or a control of another window: "RadioGroup2.0" is item 0
// of RadioGroup2, and "TForm2.SaveAs" is the graph window's Save item.
const std::vector<RelabelledCaption>& RelabelledCaptions() {
  // Texts are copied into the windows exactly as written, leading spaces and '&' included. Each
  // key appears once in this table.
  static const std::vector<RelabelledCaption> captions{
      {"File1", "&File", "&Soubor"},
      {"Upravy1", "&Edit", "Ú&pravy"},
      {"Zpet1", "&Undo", "&Zpět"},
      {"Znovu1", "&Redo", "Z&novu"},
      {"UniPCI", "&Univariate PCI", "&Jednorozměrné PCI"},
      {"MultiPCI", "&Multivariate PCI", "&Vícerozměrné PCI"},
      {"Options1", "&Options", "&Možnosti"},
      {"Help1", "&Help", "&Nápověda"},
      {"NewXi", "New  &X[i]  ...", "Nová  &X[i]  ..."},
      {"NewAll", "&New all  ...", "&Nová data  ..."},
      {"Open", "&Open  ...", "&Otevřít  ..."},
      {"Save", "&Save", "&Uložit"},
      {"SaveAs", "Save &as  ...", "Uložit j&ako  ..."},
      {"Print1", "&Print  ...", "&Tisk  ..."},
      {"Import", "&Import  ...", "&Importovat  ..."},
      {"ExportCsv", "Export data as &CSV  ...", "&Exportovat data do CSV  ..."},
      {"RecentFiles", "&Recent files", "Na&posledy otevřené"},
      {"RecentFilesNone", "(none)", "(žádné)"},
      {"Report1", "&Report", "&Zpráva"},
      {"ReportCapability", "&Capability report  ...", "Zpráva o &způsobilosti  ..."},
      {"BinomialCapability", "&Binomial capability ...", "&Binomická způsobilost ..."},
      {"PoissonCapability", "P&oisson capability ...", "P&oissonova způsobilost ..."},
      {"Exit", "&Exit", "&Konec"},
      {"UniTest", "&Tests", "&Testy"},
      {"TestStabilityProcesu", "&Process stability", "Stabilita &procesu"},
      {"TestNormalitySouboruSK", "No&rmality (Sk,Ku)", "No&rmalita souboru (Sk,Ku)"},
      {"TestNormalitySouboruAD", "Normality (&Anderson-Darling)", "Normalita souboru (&Anderson-Darling)"},
      {"TestNormalitySouboruSW", "Normality (Shapiro-&Wilk)", "Normalita souboru (Shapiro-&Wilk)"},
      {"TestOdlehlychHodnot", "&Outliers", "&Odlehlé hodnoty"},
      {"TestCentrovaniProcesu", "&Centralization of process", "&Centrování procesu"},
      {"TestNezavislostiDat", "Independence of observation", "Nezávislost dat"},
      {"UniTestIndexu", "Test of &index", "Testy &indexů"},
      {"TestCpmMiJeT1", "C^pm  -  average=T", "C^pm  -  průměr=T"},
      {"TestMiNeT", "           -  average<>T", "           -  průměr<>T"},
      {"TestCpmMiJeT2", "           -  average=T ?", "           -  průměr=T ?"},
      {"PCIproN", "&PCI for N distribution", "&PCI pro N rozdělení"},
      {"TolSym", "Tolerance: &symmetric", "Tolerance: &symetrická"},
      {"TolNeSym", "Tolerance: &unsymmetric", "Tolerance: &nesymetrická"},
      {"PCIproNoN", "PCI for &No-N distribution", "PCI pro &No-N rozdělení"},
      {"ClementsovaMetoda1", "Clement`s &method", "Clementsova &metoda"},
      {"CastagliolovaMetoda1", "&Castagliola`s method", "&Castagliolova metoda"},
      {"IntervalovyOdhadCpk1", "Confidence &interval for Cpk", "&Intervalový odhad Cpk"},
      {"KusovaVyroba1", "Job shop environment", "&Kusová výroba"},
      {"Atributy", "&Attributes", "&Atributy"},
      {"ZtratoveFunkce", "Loss function", "Ztrátové funkce"},
      {"ZtrFunN_tolS", "N-tolerance symmetric", "N-tolerance symetrická"},
      {"ZtrFunN_tolN", "N-tolerance unsymmetric", "N-tolerance nesymetrická"},
      {"CiselneCharakteristiky", "Numerical c&haracteristic", "Číselné c&harakteristiky"},
      {"TestStabilityProcesu2", "Test: process stability", "Test: stability procesu"},
      {"TestCentrovaniProcesuMulti", "         centralization", "         centrování procesu"},
      {"MultiOdlehleHodnoty", "        Outliers", "        Odlehlé hodnoty"},
      {"VektoryCpmCpk", "        vectors Cpm,Cpk", "        vektory Cpm,Cpk"},
      {"PocetCifer", "Number of decimal digits", "Počet desetinných cifer"},
      {"Jazyk1", "English --> Česky", "Česky --> English"},
      {"AktualniVypocet", "About actual calculation", "O aktuálním výpočtu"},
      {"RadioGroup2", "Calculation for", "Výpočet pro"},
      {"RadioGroup2.0", "Sample", "Soubor"},
      {"RadioGroup2.1", "Statistics", "Statistiky"},
      {"Label6", "Columns:", "Dimense dat:"},
      {"Label7", "Active column:", "Aktivní sloupec:"},
      {"TForm2.File1", "&File", "&Soubor"},
      {"TForm2.Help1", "&Help", "&Nápověda"},
      {"TForm2.Print1", "&Print  ...", "&Tisk  ..."},
      {"TForm2.SaveAs", "Save &as PNG / SVG / PDF  ...", "Uložit j&ako PNG / SVG / PDF  ..."},
      {"TForm3", "Ketu: Number of decimal digits", "Ketu: Počet desetinných cifer"},
      {"TForm3.Label1", "- parameters", "- parametrů"},
      {"TForm3.Label2", "- numbers X[i]", "- prvků X[i]"},
  };
  return captions;
}
// Builds a fresh map on each call in two passes: first the Czech texts of the relabelled table,
// then the fixed texts written over them. The fixed pass must run second. Five keys are in both
// tables (TolNeSym, TForm2.Help1, TForm3, TForm3.Label1, TForm3.Label2), and the fixed text has to
// win for them. For example, "TForm3" ends as "Ketu: Počet desetinných míst", not "…cifer", so
// switching back to Czech later gives a different text than the start.
std::map<std::string, std::string> StartCaptions() {
  std::map<std::string, std::string> captions;
  // Inserts every key of the relabelled table with its Czech text.
  Relabel(captions, Language::Czech);
  // Captions the language switch leaves alone, and start captions that
  // differ from the relabelled Czech ones.
  const std::map<std::string, std::string> fixed{
      {"TForm1", "Ketu"},
      {"TolNeSym", "                  &nesymetrická"},
      {"TolUSL_inf", "                  USL=&inf"},
      {"TolLSL_inf", "                  LSL=inf"},
      {"TolUSL_T", "                  &USL=T"},
      {"TolLSL_T", "                  &LSL=T"},
      {"TolLSL_T_0", "                  LSL=T=&0"},
      {"TestCpmH", "C^pm*"},
      {"CppCpt", "&Cpp, CpT"},
      {"ZtrFunS_tol", "S-tolerance"},
      {"ZtrFunL_tol", "L-tolerance"},
      {"TestMultiNormality", "         normality (multi)"},
      {"MultiMCpm", "PCI: MCpm, MCp"},
      {"Label1", "Program"},
      {"Label2", "Ketu"},
      {"Label3", " 2.0"},
      {"ButtonEdit2", " Confirm    "},
      {"ButtonGraf", "  Graph      "},
      {"ButtonEdit", "  Edit         "},
      {"ButtonDelete", " Delete     "},
      {"ButtonMatice", "  Matrix     "},
      {"Button1", "?"},
      {"RadioGroupEdit", "Edit"},
      {"RadioGroupEdit.0", "Add under"},
      {"RadioGroupEdit.1", "Change"},
      {"RadioGroupEdit.2", "Add"},
      {"Edit4", "    i        X[i]"},
      {"TForm2", "Ketu: Graph"},
      {"TForm2.Exit1", "Exit"},
      {"TForm2.Help1", "Nápověda"},
      {"TForm3", "Ketu: Počet desetinných míst"},
      {"TForm3.Label1", "-  parametrů"},
      {"TForm3.Label2", "-  prvků  X[i]"},
  };
  // operator[] inserts a key that is not there yet and overwrites one that is already there.
  for (const auto& [key, text] : fixed) captions[key] = text;
  return captions;
}

// Keys the table lacks, such as "TForm1" or "Button1", are left as they are, so the fixed start
// captions outlast any language switch. Every value other than Language::English selects the Czech
// text.
void Relabel(std::map<std::string, std::string>& captions, Language language) {
  // operator[] creates a missing key, so an empty map ends up holding every table key.
  for (const RelabelledCaption& c : RelabelledCaptions())
    captions[c.key] = language == Language::English ? c.english : c.czech;
}

}  // namespace ketu
