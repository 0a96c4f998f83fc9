// The menu commands that choose a Computation, and the protocol they share.
#include <string_view>

#include "core/app.h"
#include "core/computations.h"

namespace ketu {

namespace {

// Chooses which App preparation MenuCommand runs before the Computation: ForceSampleMode,
// RestoreUserMode or PrepareMultivariate.
enum class ModeStep { Force, Restore, Multi };

// One menu command: extraSetting runs after the mode step, so it can override what that step set,
// and afterRefresh runs only after RefreshMainWindow.
struct MenuRow {
  std::string_view item;
  Computation computation;
  ModeStep mode;
  void (*extraSetting)(App&);
  // An empty topic leaves App's helpTopic as it was.
  std::string_view helpTopic;  // empty: none
  void (*afterRefresh)(App&);
};

void SetSymmetric(App& app) { app.symmetricTolerance = true; }
void SetUnsymmetric(App& app) { app.symmetricTolerance = false; }
// One instantiation for each one-sided tolerance row: Variants 1 to 5.
template <int Variant>
void SetOneSided(App& app) {
  app.oneSidedVariant = Variant;
}
// The level grows with the column count: 3 columns give alfa = 0.0081.
void CentringLevel(App& app) { app.V(P::alfa) = 0.0027 * app.data.columnCount; }

// Runs after the refresh and sets three display symbols.
void ShapiroWilkSymbols(App& app) {
  app.reg[P::W2].symbol = "W2  ";
  app.reg[P::TK].symbol = "TK  ";
  app.reg[P::t].symbol = "t   ";
}

// Reads the language when it is called, so the name follows the current language.
void NormalityConclusionName(App& app) {
  app.reg[P::Conclusion].name = app.language == Language::English ? "Conclusion:" : "Závěr :";
  app.reg[P::Conclusion].symbol.clear();
}

void OutlierConclusionName(App& app) {
  app.reg[P::Verdict].name = app.language == Language::English ? "Conclusion:" : "Závěr:";
  app.reg[P::Conclusion].symbol.clear();
}

// Short aliases that keep the rows of the table short.
constexpr ModeStep Force = ModeStep::Force;
constexpr ModeStep Restore = ModeStep::Restore;
constexpr ModeStep Multi = ModeStep::Multi;

// Each item appears once, so FindRow can match only one row. Rows may share a Computation: TolSym
// and TolNeSym differ only in their extraSetting.
const MenuRow kMenu[] = {
    {"CiselneCharakteristiky", NumericalCharacteristics, Force, nullptr, "pci_1", nullptr},
    {"TestStabilityProcesu", ProcessStability, Force, nullptr, "test_stability", nullptr},
    {"TestNormalitySouboruSK", NormalitySkewKurt, Force, nullptr, "test_normality", nullptr},
    {"TestNormalitySouboruAD", NormalityAndersonDarling, Force, nullptr, "test_normality", nullptr},
    {"TestNormalitySouboruSW", NormalityShapiroWilk, Force, nullptr, "test_normality", ShapiroWilkSymbols},
    {"TestOdlehlychHodnot", OutlierTest, Restore, nullptr, "test_odlehlych_hodnot", nullptr},
    {"TestCentrovaniProcesu", TestMeanIsTarget, Restore, nullptr, "test_centrovani_procesu", nullptr},
    {"TestNezavislostiDat", Independence, Restore, nullptr, "", nullptr},
    {"TestCpmMiJeT1", TestCpmMeanIsTarget, Restore, nullptr, "test", nullptr},
    {"TestMiNeT", TestCpmMeanNotTarget, Restore, nullptr, "", nullptr},
    {"TestCpmMiJeT2", TestMeanIsTarget, Restore, nullptr, "", nullptr},
    {"TestCpmH", TestCpmStar, Restore, nullptr, "", nullptr},
    {"TolSym", NormalTwoSided, Restore, SetSymmetric, "pci_1", nullptr},
    {"TolNeSym", NormalTwoSided, Restore, SetUnsymmetric, "pci_1", nullptr},
    {"TolUSL_inf", NormalOneSided, Restore, SetOneSided<1>, "pci_1", nullptr},
    {"TolLSL_inf", NormalOneSided, Restore, SetOneSided<2>, "pci_1", nullptr},
    {"TolUSL_T", NormalOneSided, Restore, SetOneSided<3>, "pci_1", nullptr},
    {"TolLSL_T", NormalOneSided, Restore, SetOneSided<4>, "pci_1", nullptr},
    {"TolLSL_T_0", NormalOneSided, Restore, SetOneSided<5>, "pci_1", nullptr},
    {"ClementsovaMetoda1", Clements, Restore, nullptr, "pci_1", nullptr},
    {"CastagliolovaMetoda1", Castagliola, Force, nullptr, "pci_1", nullptr},
    {"IntervalovyOdhadCpk1", CpkConfidenceInterval, Force, nullptr, "pci_1", nullptr},
    {"KusovaVyroba1", JobShop, Force, nullptr, "pci_1", nullptr},
    {"CppCpt", CppCpT, Restore, nullptr, "", nullptr},
    {"Atributy", Attributes, Restore, nullptr, "pci_1", nullptr},
    {"ZtrFunN_tolS", LossSymmetricN, Restore, nullptr, "", nullptr},
    {"ZtrFunN_tolN", LossUnsymmetricN, Restore, nullptr, "", nullptr},
    {"ZtrFunS_tol", LossS, Restore, nullptr, "", nullptr},
    {"ZtrFunL_tol", LossL, Restore, nullptr, "", nullptr},
    {"TestStabilityProcesu2", MultiStability, Multi, nullptr, "multi_test_stability", nullptr},
    {"TestMultiNormality", MultiNormality, Multi, nullptr, "multi_test_normality", NormalityConclusionName},
    {"TestCentrovaniProcesuMulti", MultiCentring, Multi, CentringLevel, "multi_test_centrovani_procesu", nullptr},
    {"MultiMCpm", MultiCapability, Multi, nullptr, "multi_cp_cpm", nullptr},
    {"MultiOdlehleHodnoty", MultiOutliers, Multi, nullptr, "multi_test_odlehlych_hodnot", OutlierConclusionName},
    {"VektoryCpmCpk", CapabilityVectors, Multi, nullptr, "multi_vektory", nullptr},
};

// Linear scan; unknown items give nullptr, which both callers treat as "not a menu command".
const MenuRow* FindRow(std::string_view item) {
  for (const MenuRow& row : kMenu)
    if (row.item == item) return &row;
  return nullptr;
}

}  // namespace

// "Jazyk1" is not in the table, so it is named here as well to agree with MenuCommand.
bool App::HasMenuItem(const std::string& item) const { return item == "Jazyk1" || FindRow(item) != nullptr; }

bool App::MenuCommand(const std::string& item) {
  // Switching language returns early: saved tolerances, the mode and the current Computation stay
  // as they were.
  if (item == "Jazyk1") {
    SwitchLanguage();
    return true;
  }
  const MenuRow* row = FindRow(item);
  if (row == nullptr) return false;
  // Saved tolerances are restored first, so the mode step and extraSetting start from them.
  if (tolerancesSaved) RestoreTolerances();
  switch (row->mode) {
    case ModeStep::Force: ForceSampleMode(); break;
    case ModeStep::Restore: RestoreUserMode(); break;
    case ModeStep::Multi: PrepareMultivariate(); break;
  }
  if (row->extraSetting != nullptr) row->extraSetting(*this);
  // current is set before the refresh that draws this Computation.
  current = row->computation;
  if (!row->helpTopic.empty()) helpTopic = row->helpTopic;
  RefreshMainWindow(row->computation);
  // Runs after the refresh, so its name and symbol changes are the last ones made.
  if (row->afterRefresh != nullptr) row->afterRefresh(*this);
  return true;
}

}  // namespace ketu
