// The texts of the assumption card, the method comparison, the
// recommendation and the report page's header, in Czech and English.
#pragma once

#include "core/texts.h"

namespace ketu::assessment_text {

// ----- the assumption card -----
inline const Text CardTitle{"Ověření předpokladů", "Assumption card"};
inline const Text TestHeading{"Test", "Test"};
inline const Text StatisticHeading{"Statistika", "Statistic"};
inline const Text CriticalHeading{"Krit. hodnota", "Critical"};
inline const Text VerdictHeading{"Závěr", "Verdict"};

// In the order of AssumptionTest.
inline const Text TestNames[] = {
    {"Stabilita (von Neumann)", "Stability (von Neumann)"},
    {"Normalita (šikmost, špičatost)", "Normality (skewness, kurtosis)"},
    {"Normalita (Anderson-Darling)", "Normality (Anderson-Darling)"},
    {"Normalita (Shapiro-Wilk)", "Normality (Shapiro-Wilk)"},
    {"Odlehlé hodnoty (Grubbs)", "Outliers (Grubbs)"},
    {"Nezávislost (autokorelace)", "Independence (autocorrelation)"},
    {"Regulační diagram (testy 1–8)", "Control chart (tests 1–8)"},
};

// In the order of Verdict.
inline const Text VerdictWords[] = {
    {"vyhovuje", "pass"},
    {"nevyhovuje", "fail"},
    {"nelze rozhodnout", "not decidable"},
};

// ----- the recommendation -----
inline const Text Recommendation{"Doporučená metoda", "Recommended method"};
inline const Text RecommendNormal{"normální rozdělení", "normal distribution"};
inline const Text RecommendBoxCox{"Box-Coxova transformace", "Box-Cox transformation"};
inline const Text RecommendNothing{"žádná (chybí data)", "none (no data)"};
// {name}: the distribution's name.
inline const Text RecommendDistribution{"rozdělení {name}", "{name} distribution"};

// ----- the method comparison -----
inline const Text MethodsTitle{"Srovnání metod", "Method comparison"};
inline const Text MethodHeading{"Metoda", "Method"};
inline const Text IndexHeading{"Index", "Index"};
inline const Text ValueHeading{"Hodnota", "Value"};
inline const Text IntervalHeading{"Interval", "Interval"};
inline const Text PpmHeading{"ppm celkem", "ppm total"};

// In the order of ComparedMethod; {k} the degree, {name} the distribution.
inline const Text MethodNames[] = {
    {"Normální, uvnitř podskupin", "Normal, within"},
    {"Normální, celkově", "Normal, overall"},
    {"Clementsova metoda", "Clements' method"},
    {"Castagliolova metoda (stupeň {k})", "Castagliola's method (degree {k})"},
    {"Bootstrap", "Bootstrap"},
    {"Box-Coxova transformace", "Box-Cox transformation"},
    {"Nejlepší rozdělení: {name}", "Best fit: {name}"},
};
inline const Text BootstrapStandard{"Bootstrap a) standardní", "Bootstrap a) standard"};
inline const Text BootstrapPercentile{"Bootstrap b) percentilový", "Bootstrap b) percentile"};

// ----- the page -----
inline const Text PageTitle{"Zpráva o způsobilosti", "Capability report"};
inline const Text File{"Soubor", "File"};
inline const Text NoFile{"(neuložená data)", "(unsaved data)"};
inline const Text ChartsTitle{"Regulační diagramy", "Control charts"};
inline const Text CapabilityTitle{"Způsobilost", "Capability"};
// The user's fields, in the order of HeaderField.
inline const Text HeaderFieldNames[] = {
    {"Díl", "Part"},
    {"Znak", "Characteristic"},
    {"Operátor", "Operator"},
    {"Měřidlo", "Gauge"},
};

}  // namespace ketu::assessment_text
