// The capability report's texts in Czech and English: the window's labels,
// the table's rows and the messages of its settings.
#pragma once

#include "core/texts.h"

namespace ketu::report_text {

// ----- the window and its settings -----
inline const Text Title{"Zpráva o způsobilosti", "Capability report"};
inline const Text Settings{"Nastavení", "Settings"};
inline const Text SubgroupSize{"Velikost podskupiny", "Subgroup size"};
// Label for the within-subgroup sigma method setting, whose values are named by MethodNames above
// in WithinMethod order.
inline const Text WithinMethod{"Odhad σ uvnitř podskupin", "Within-subgroup sigma"};
// Also the summary label in front of the "LSL …   T …   USL …" line that SummaryLines builds.
inline const Text Limits{"Toleranční meze", "Tolerance limits"};
// The level typed here is accepted only strictly between 0.5 and 1; SummaryLines and
// CapabilityRows turn it into the "95 % " prefix.
inline const Text Confidence{"Konfidenční úroveň", "Confidence level"};
// The planned Cpk and its required lower bound are set together: both positive, or both left empty
// to drop the plan.
inline const Text PlannedCpk{"Plánovaný Cpk", "Planned Cpk"};
inline const Text RequiredBound{"Požadovaná dolní mez Cpk", "Required lower bound of Cpk"};
// Section headings of the report window; Charts and Histogram title its plot areas.
inline const Text Results{"Výsledky", "Results"};
inline const Text Charts{"Regulační diagramy", "Control charts"};
inline const Text Histogram{"Histogram", "Histogram"};

// Names of the within-sigma methods, in the order of WithinMethod.
inline const Text MethodNames[] = {
    {"sdružená směrodatná odchylka (pooled)", "pooled standard deviation"},
    {"průměrné rozpětí R̄ (rbar)", "average range R̄ (rbar)"},
    {"průměrná směrodatná odchylka s̄ (sbar)", "average standard deviation s̄ (sbar)"},
    {"průměrné klouzavé rozpětí (mr)", "average moving range (mr)"},
    {"medián klouzavého rozpětí (mrmedian)", "median moving range (mrmedian)"},
};

// ----- the summary and the table -----
inline const Text Column{"Sloupec", "Column"};
// Summary label for r.n, the number of values in the report.
inline const Text Count{"Počet hodnot n", "Number of values n"};
inline const Text Mean{"Průměr", "Mean"};
// Subgroups and SubgroupCount combine in the summary as e.g. "5 (count 20), pooled standard
// deviation".
inline const Text Subgroups{"Podskupiny", "Subgroups"};
inline const Text SubgroupCount{"počet", "count"};
// Column headings of the capability table: the within column holds Cp, CPL, CPU and Cpk, the
// overall column Pp, PPL, PPU and Ppk.
inline const Text Within{"Uvnitř podskupin", "Within"};
inline const Text Overall{"Celkově", "Overall"};
inline const Text Sigma{"Směrodatná odchylka σ", "Standard deviation σ"};
// Row label; a degrees-of-freedom cell with no value stays empty rather than showing 0.
inline const Text Df{"Stupně volnosti", "Degrees of freedom"};
// The three expected-ppm rows split the total into its parts below LSL and above USL.
inline const Text PpmBelow{"Očekávané ppm pod LSL", "Expected ppm below LSL"};
inline const Text PpmAbove{"Očekávané ppm nad USL", "Expected ppm above USL"};
inline const Text PpmTotal{"Očekávané ppm celkem", "Expected ppm total"};
inline const Text Interval{"interval", "interval"};  // "95 % interval Cp / Pp"
// Combined like Interval, e.g. "95 % lower bound Cpk / Ppk".
inline const Text LowerBound{"dolní mez", "lower bound"};
// Observed, Below, Above and Total make one summary line, e.g. "Observed ppm: below LSL 12, above
// USL 0, total 12".
inline const Text Observed{"Pozorované ppm", "Observed ppm"};
inline const Text Below{"pod LSL", "below LSL"};
inline const Text Above{"nad USL", "above USL"};
inline const Text Total{"celkem", "total"};
// The ratio's direction is part of the label: overall sigma divided by within sigma.
inline const Text StabilityRatio{"Poměr stability σ celk. / σ uvnitř", "Stability ratio σ overall / σ within"};
inline const Text SampleSize{"Potřebný rozsah výběru", "Sample size needed"};
// Shown in place of the sample-size line when the report has no plan.
inline const Text NoPlan{"(bez plánu)", "(no plan)"};
inline const Text Signals{"Signály", "Signals"};
// SignalsText uses NoSignal when no point signalled, otherwise Point and Tests in each "point 7:
// tests 1, 5" entry.
inline const Text NoSignal{"žádné", "none"};
inline const Text Point{"bod", "point"};
inline const Text Tests{"testy", "tests"};

// Chart titles, in the order of ChartKind.
inline const Text ChartTitles[] = {
    {"Diagram x̄", "X̄ chart"},
    {"Diagram jednotlivých hodnot I", "Individuals chart I"},
    {"Diagram rozpětí R", "R chart"},
    {"Diagram směrodatných odchylek s", "S chart"},
    {"Diagram klouzavého rozpětí MR", "Moving-range chart MR"},
};
// Legend texts telling the within curve (dashed) from the overall curve (solid) in the plots.
inline const Text WithinCurve{"uvnitř (čárkovaně)", "within (dashed)"};
inline const Text OverallCurve{"celkově (plně)", "overall (solid)"};

// ----- fitted distributions -----
inline const Text Capability{"Způsobilost", "Capability"};
inline const Text Distributions{"Rozdělení", "Distributions"};
// Distributions and Distribution share one Czech word; only the English differs, singular against
// plural.
inline const Text Distribution{"Rozdělení", "Distribution"};
inline const Text Parameters{"Parametry", "Parameters"};
// Column heading for row.lrtP in the distribution table; Johnson rows leave that cell empty.
inline const Text LrtP{"p testu poměrem věrohodností", "LRT p"};
inline const Text PpmTotalShort{"ppm celkem", "ppm total"};
// Label of the choice between a named family and the automatic one.
inline const Text ShownDistribution{"Zobrazené rozdělení", "Distribution shown"};
// "automaticky (doporučené: ...)", "automaticky (nejnižší A²: ...)"
inline const Text Automatic{"automaticky", "automatic"};
// LowestAd and RecommendedFit name what the automatic choice used, as the comment above Automatic
// shows.
inline const Text LowestAd{"nejnižší A²", "lowest A²"};
inline const Text RecommendedFit{"doporučené", "recommended"};
// DistributionRows writes this into the parameters cell of a family that could not be fitted.
inline const Text NotFitted{"nelze proložit", "cannot be fitted"};
inline const Text ProbabilityPlot{"Pravděpodobnostní graf", "Probability plot"};
inline const Text FittedHistogram{"Histogram a hustota", "Histogram and density"};
// Heading of the Box-Cox part; BoxCoxText prints its lambda with the Rounded word before the
// rounded lambda.
inline const Text BoxCox{"Box-Coxova transformace", "Box-Cox transformation"};
inline const Text Rounded{"zaokrouhleno", "rounded"};
// BoxCoxText returns this whole sentence when the report has no Box-Cox result.
inline const Text BoxCoxNone{"nelze (hodnoty musí být kladné a různé)",
                             "not possible (the values must be positive and not all equal)"};
inline const Text Johnson{"Johnsonova transformace", "Johnson transformation"};
inline const Text JohnsonAccepted{"přijata", "accepted"};
inline const Text JohnsonRejected{"nepřijata, p < 0,10", "not accepted, p < 0.10"};
// Used both as the Johnson row's parameters and as JohnsonText when there is no Johnson result.
inline const Text JohnsonNone{"nelze (žádné z nedává transformaci, do níž se hodnoty vejdou)",
                              "not possible (no z gives a transformation that takes every value)"};
inline const Text Percentile{"Percentilová metoda", "Percentile method"};
// PercentileText returns this when there is no percentile result; the 740 here is message text
// only and is not checked in this file.
inline const Text PercentileNone{"nelze (potřebuje alespoň 740 hodnot)", "not possible (needs at least 740 values)"};
// Follows the percentile Ppk, marking the ppm as counted from the values rather than expected.
inline const Text ObservedPpm{"pozorované ppm", "observed ppm"};
inline const Text JohnsonPlot{"Pravděpodobnostní graf Johnsonovy transformace",
                              "Probability plot of the Johnson transformation"};

// The families' names in the order of DistributionFamily.
inline const Text DistributionNames[] = {
    {"normální", "normal"},
    {"lognormální", "lognormal"},
    {"lognormální, 3 par.", "lognormal, 3-parameter"},
    {"exponenciální", "exponential"},
    {"exponenciální, 2 par.", "exponential, 2-parameter"},
    {"Weibullovo", "Weibull"},
    {"Weibullovo, 3 par.", "Weibull, 3-parameter"},
    {"gama", "gamma"},
    {"gama, 3 par.", "gamma, 3-parameter"},
    {"nejmenší extrémní hodnoty", "smallest extreme value"},
    {"největší extrémní hodnoty", "largest extreme value"},
    {"logistické", "logistic"},
    {"loglogistické", "loglogistic"},
    {"loglogistické, 3 par.", "loglogistic, 3-parameter"},
};

// The parameters' names in the order of ParameterKey.
inline const Text ParameterNames[] = {
    {"průměr", "mean"}, {"sm. odchylka", "sd"}, {"poloha", "location"},
    {"tvar", "shape"},  {"měřítko", "scale"},   {"práh", "threshold"},
};

// ----- messages -----
// {n}: the number of values.
inline const Text BadSubgroupSize{"Velikost podskupiny musí být celé číslo od 1 do {n} (počet hodnot).",
                                  "The subgroup size must be a whole number from 1 to {n} (the number of values)."};
// The setting messages below are passed to ShowError when typed input is rejected, so each must
// say what a valid entry looks like.
inline const Text UnknownMethod{"Neznámá metoda odhadu σ uvnitř podskupin.",
                                "Unknown method for the within-subgroup sigma."};
// Names the methods by the keys the user types (pooled, rbar, sbar) in both languages, not by
// their MethodNames titles.
inline const Text MethodNeedsSubgroups{"Metody pooled, rbar a sbar potřebují podskupiny alespoň dvou hodnot.",
                                       "The methods pooled, rbar and sbar need subgroups of two or more values."};
inline const Text MethodNeedsSingleValues{
    "Metody klouzavého rozpětí mr a mrmedian platí jen pro podskupiny velikosti 1.",
    "The moving-range methods mr and mrmedian need a subgroup size of 1."};
// States the same open range, 0.5 to 1 exclusive, that SetReportConfidence checks.
inline const Text BadConfidence{"Konfidenční úroveň musí být číslo větší než 0,5 a menší než 1.",
                                "The confidence level must be a number greater than 0.5 and less than 1."};
// The dash is how the user types an absent limit or target.
inline const Text LimitNotNumber{"Meze a cílová hodnota musí být čísla; chybějící se zadá jako \"-\".",
                                 "Limits and target must be numbers; an absent one is given as \"-\"."};
inline const Text LimitTooLarge{"Meze a cílová hodnota musí být v absolutní hodnotě menší než 1E36.",
                                "Limits and target must be smaller than 1E36 in magnitude."};
inline const Text LimitsOrder{"Dolní mez LSL musí být menší než horní mez USL.",
                              "The lower limit LSL must be less than the upper limit USL."};
inline const Text TargetOutside{"Cílová hodnota T musí ležet mezi LSL a USL.",
                                "The target T must lie between LSL and USL."};
inline const Text TargetWithoutLimits{"Cílová hodnota potřebuje alespoň jednu toleranční mez.",
                                      "A target needs at least one tolerance limit."};
// Matches SetReportPlan, which requires both numbers positive unless both are left empty.
inline const Text BadPlan{"Plánovaný Cpk i požadovaná dolní mez musí být kladná čísla.",
                          "The planned Cpk and the required lower bound must both be positive numbers."};

// Shown when DistributionFromName rejects a typed name; empty and "auto" are accepted before any
// lookup. The fourteen names listed are plain text here, so they must be kept in step with the
// accepted names by hand.
inline const Text UnknownDistribution{
    "Neznámé rozdělení. Platná jména: normal, lognormal, lognormal3, exponential, exponential2, weibull, "
    "weibull3, gamma, gamma3, sev, lev, logistic, loglogistic, loglogistic3, nebo auto.",
    "Unknown distribution. Valid names: normal, lognormal, lognormal3, exponential, exponential2, weibull, "
    "weibull3, gamma, gamma3, sev, lev, logistic, loglogistic, loglogistic3, or auto."};

}  // namespace ketu::report_text
