// The texts of the assumption card, the method comparison, the
// recommendation and the report page's header, in Czech and English.
#pragma once

#include "core/texts.h"

namespace ketu::assessment_text {

// ----- the assumption card -----
inline const Text CardTitle{"Ověření předpokladů", "Assumption card"};
// The card table's four column headings, matching the name, statistic, critical and verdict fields
// of CardLine.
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

// In the order of TestVerdict.
inline const Text VerdictWords[] = {
    {"vyhovuje", "pass"},
    {"nevyhovuje", "fail"},
    {"nelze rozhodnout", "not decidable"},
};

// ----- the recommendation -----
inline const Text Recommendation{"Doporučená metoda", "Recommended method"};
// The wording matches the first entry of DistributionNames.
inline const Text RecommendNormal{"normální rozdělení", "normal distribution"};
// RecommendationText picks these two by the keys "box-cox" and "johnson"; any other key is looked
// up in DistributionNames.
inline const Text RecommendBoxCox{"Box-Coxova transformace", "Box-Cox transformation"};
inline const Text RecommendJohnson{"Johnsonova transformace", "Johnson transformation"};
// RecommendationText returns this when there is no recommendation at all.
inline const Text RecommendNothing{"žádná (chybí data)", "none (no data)"};

// The fitted distributions, in the order of DistributionFamily.
inline const Text DistributionNames[] = {
    {"normální rozdělení", "normal distribution"},
    {"logaritmicko-normální rozdělení", "lognormal distribution"},
    {"logaritmicko-normální rozdělení (3 parametry)", "3-parameter lognormal distribution"},
    {"exponenciální rozdělení", "exponential distribution"},
    {"exponenciální rozdělení (2 parametry)", "2-parameter exponential distribution"},
    {"Weibullovo rozdělení", "Weibull distribution"},
    {"Weibullovo rozdělení (3 parametry)", "3-parameter Weibull distribution"},
    {"rozdělení gama", "gamma distribution"},
    {"rozdělení gama (3 parametry)", "3-parameter gamma distribution"},
    {"rozdělení nejmenší extrémní hodnoty", "smallest extreme value distribution"},
    {"rozdělení největší extrémní hodnoty", "largest extreme value distribution"},
    {"logistické rozdělení", "logistic distribution"},
    {"log-logistické rozdělení", "loglogistic distribution"},
    {"log-logistické rozdělení (3 parametry)", "3-parameter loglogistic distribution"},
};

// ----- the method comparison -----
inline const Text MethodsTitle{"Srovnání metod", "Method comparison"};
// Headings of the comparison table, in the order of MethodLine's fields: method, index, value,
// interval, ppm.
inline const Text MethodHeading{"Metoda", "Method"};
inline const Text IndexHeading{"Index", "Index"};
inline const Text ValueHeading{"Hodnota", "Value"};
inline const Text IntervalHeading{"Interval", "Interval"};
inline const Text PpmHeading{"ppm celkem", "ppm total"};

// In the order of ComparedMethod.
inline const Text MethodNames[] = {
    {"Normální, uvnitř podskupin", "Normal, within"},
    {"Normální, celkově", "Normal, overall"},
    {"Clementsova metoda", "Clements' method"},
    {"Castagliolova metoda", "Castagliola's method"},
    {"Bootstrap", "Bootstrap"},
    {"Box-Coxova transformace", "Box-Cox transformation"},
    {"Johnsonova transformace", "Johnson transformation"},
    {"Percentilová metoda", "Percentile method"},
    {"Nejlepší shoda", "Best fit"},
};
// MethodText puts it in brackets with the number after the method's name, e.g. " (stupeň 2)" in
// Czech.
inline const Text Degree{"stupeň", "degree"};
// In the order of MissingReason, None first.
inline const Text MissingReasons[] = {
    {"", ""},
    {"nelze: chybí toleranční mez", "not possible: no tolerance limit"},
    {"nelze: méně než 2 hodnoty", "not possible: fewer than 2 values"},
    {"nelze: Cpk výběrů mimo rozsah čísel", "not possible: resampled Cpk beyond the range of numbers"},
    {"nelze: méně než 740 hodnot", "not possible: fewer than 740 values"},
    {"nelze: žádné z nedává transformaci", "not possible: no z gives a transformation"},
    {"nepřijata: p < 0,10", "not accepted: p < 0.10"},
};
// Each of the bootstrap's two lines in MethodLines starts with one of these, followed by the
// resample level such as " (95 %)" when bootstrap results exist.
inline const Text BootstrapStandard{"Bootstrap a) standardní", "Bootstrap a) standard"};
inline const Text BootstrapPercentile{"Bootstrap b) percentilový", "Bootstrap b) percentile"};

// ----- the page -----
inline const Text PageTitle{"Zpráva o způsobilosti", "Capability report"};
// The page header's label for the data's file; NoFile is shown in its place when the data have no
// file.
inline const Text File{"Soubor", "File"};
inline const Text NoFile{"(neuložená data)", "(unsaved data)"};
// Section titles of the report page.
inline const Text ChartsTitle{"Regulační diagramy", "Control charts"};
inline const Text CapabilityTitle{"Způsobilost", "Capability"};
// The user's fields, in the order of HeaderField.
inline const Text HeaderFieldNames[] = {
    {"Díl", "Part"},
    {"Znak", "Characteristic"},
    {"Operátor", "Operator"},
    {"Měřidlo", "Gauge"},
};

// ----- the report window -----
inline const Text AssessmentTab{"Posouzení metody", "Method assessment"};
// Label of the report window's section for the user's header fields listed in HeaderFieldNames.
inline const Text PageHeader{"Záhlaví stránky", "Page header"};
// Hint shown with the card, whose rows open the matching view in the main window.
inline const Text CardHint{"Klepnutím na řádek otevřete výpočet testu v hlavním okně.",
                           "Click a row to open the test's view in the main window."};
inline const Text PrintPage{"Tisk stránky...", "Print page..."};
inline const Text SavePage{"Uložit stránku jako PDF, PNG, SVG...", "Save page as PDF, PNG, SVG..."};
// File dialog filter: the label followed by the three patterns the page can be saved as.
inline const Text PageFiles{"Stránka zprávy (*.pdf *.png *.svg)", "Report page (*.pdf *.png *.svg)"};
// Opening words of the message shown when saving the page fails.
inline const Text PageNotSaved{"Stránku nelze uložit do", "The page could not be saved to"};

}  // namespace ketu::assessment_text
