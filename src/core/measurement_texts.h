// The gauge studies' messages, labels and verdicts in Czech and English.
// %1.. %4 stand for the values each text names.
#pragma once

#include <initializer_list>
#include <string>

#include "core/texts.h"

namespace ketu::measurement_text {

// ----- settings and design refused -----
inline const Text ReferenceNotNumber{"Referenční hodnota musí být číslo.", "The reference value must be a number."};
// Like the limits' text, it names 1E36, the same magnitude above which FormatNumber shows INF.
inline const Text ReferenceOutOfRange{"Referenční hodnota musí být v absolutní hodnotě menší než 1E36.",
                                      "The reference value must be smaller than 1E36 in magnitude."};
// Shown both when K is typed but is no number and when the settings check refuses K, so its
// wording states the whole rule.
inline const Text PercentOfTolerance{"K (procento tolerance) musí být číslo větší než 0 a nejvýše 100.",
                                     "K (percent of the tolerance) must be a number above 0 and at most 100."};
// Serves both a typed L that is no number and a refused L.
inline const Text SpreadNotPositive{"L (počet směrodatných odchylek) musí být kladné číslo.",
                                    "L (the number of standard deviations) must be a positive number."};
// Shown for a k that is absent, is no number or is refused by the check.
inline const Text MultiplierNotPositive{"Násobek studijní variability k musí být kladné číslo.",
                                        "The study variation multiplier k must be a positive number."};
// Shown for an alpha that is absent, is no number or is refused; both ends, 0 and 1, are named as
// allowed.
inline const Text AlphaOutOfRange{"Hladina alfa pro vypuštění interakce musí být číslo od 0 do 1.",
                                  "Alpha to remove the interaction must be a number from 0 to 1."};
// Only SetGaugeLimits shows it, for a limit that is given but is no number; "-" or an empty field
// is how an absent limit reads.
inline const Text LimitNotNumber{"Meze musí být čísla; chybějící se zadá jako \"-\".",
                                 "The limits must be numbers; an absent one is given as \"-\"."};
// Picked for a ValueOutOfRange refusal whose part is empty; the ValueOutOfRange text below is used
// when a part is named.
inline const Text LimitTooLarge{"Meze musí být v absolutní hodnotě menší než 1E36.",
                                "The limits must be smaller than 1E36 in magnitude."};
inline const Text LimitsOrder{"Dolní mez LSL musí být menší než horní mez USL.",
                              "The lower limit LSL must be less than the upper limit USL."};
// One text serves every count, so the English side writes part(s).
inline const Text TooFewParts{"Tabulka má %1 dílů; studie potřebuje alespoň 2. Studie zůstává beze změny.",
                              "The table has %1 part(s); the study needs at least 2. The study stays as it was."};
inline const Text TooFewOperators{
    "Tabulka má %1 operátorů; studie potřebuje alespoň 2. Studie zůstává beze změny.",
    "The table has %1 operator(s); the study needs at least 2. The study stays as it was."};
// In "%1krát" Filled replaces just the two characters %1, so the count ends up joined to "krát"
// with no blank.
inline const Text TooFewReplicates{
    "Každý operátor změřil každý díl jen %1krát; studie potřebuje alespoň 2 opakování. Studie zůstává beze změny.",
    "Each operator measured each part only %1 time(s); the study needs at least 2 replicates."
    " The study stays as it was."};
// The placeholders appear in a different order from the values: %2 is the operator and %1 the
// part, matching the part-then-operator order that ShowGaugeRefusal passes.
inline const Text CellEmpty{
    "Operátor „%2“ neměřil díl „%1“; každý operátor musí změřit každý díl. Studie zůstává beze změny.",
    "Operator \"%2\" never measured part \"%1\"; every operator must measure every part."
    " The study stays as it was."};
// %3 is this cell's own replicate count and %4 the count the other pairs share, which are
// ShowGaugeRefusal's count and expected values.
inline const Text CellCountDiffers{
    "Operátor „%2“ změřil díl „%1“ %3krát, ostatní dvojice %4krát; všechny musí mít stejný počet opakování. "
    "Studie zůstává beze změny.",
    "Operator \"%2\" measured part \"%1\" %3 time(s), the other pairs %4 times; all must have the same number of"
    " replicates. The study stays as it was."};
// The reading's text, chosen when the refusal names a part; %1 and %2 locate the reading.
inline const Text ValueOutOfRange{
    "Hodnota operátora „%2“ u dílu „%1“ je v absolutní hodnotě 1E36 nebo větší. Studie zůstává beze změny.",
    "A value of operator \"%2\" for part \"%1\" is 1E36 or more in magnitude. The study stays as it was."};
// Shown by RunGaugeRR on an empty table before any computation, and by RefusalText for a kind its
// switch does not list.
inline const Text NoGaugeTable{"Studie R&R nemá data: nejprve načtěte tabulku (díl, operátor, hodnota).",
                               "The gauge R&R has no data: read a table (part, operator, value) first."};

// ----- the long table refused -----
inline const Text TableEmpty{"Tabulka je prázdná; první řádek má nést názvy sloupců. Studie zůstává beze změny.",
                             "The table is empty; its first row must name the columns. The study stays as it was."};
// %1 can be either a name or a number, so one message covers both ways of naming a column; like
// every text in this group, it ends by saying the study is unchanged.
inline const Text NoSuchColumn{
    "Sloupec „%1“ v tabulce není (ani jako název v prvním řádku, ani jako číslo sloupce). Studie zůstává beze změny.",
    "There is no column \"%1\" (neither a name in the first row nor a column number). The study stays as it was."};
inline const Text SameColumn{"Díl, operátor a hodnota musí být tři různé sloupce. Studie zůstává beze změny.",
                             "Part, operator and value must be three different columns. The study stays as it was."};
// The row fills %1 and the column %2.
inline const Text LabelEmpty{"Řádek %1, sloupec %2: chybí označení dílu nebo operátora. Studie zůstává beze změny.",
                             "Row %1, column %2: the part or operator label is missing. The study stays as it was."};
// %3 is the cell's text as read, shown in quotes after its row and column.
inline const Text ValueNotNumber{"Řádek %1, sloupec %2: „%3“ není číslo. Studie zůstává beze změny.",
                                 "Row %1, column %2: \"%3\" is not a number. The study stays as it was."};
// %1 is the table's reading count and %2 the largest count the study takes.
inline const Text TooManyReadings{"Tabulka má %1 měření, studie pojme nejvýše %2. Studie zůstává beze změny.",
                                  "The table holds %1 readings; the study takes at most %2. The study stays as it was."};

// ----- windows, pages and text output -----
inline const Text WindowTitle{"Systém měření", "Measurement system"};
inline const Text Type1Title{"Studie typu 1", "Type 1 gauge study"};
inline const Text GaugeRRTitle{"Studie R&R (ANOVA)", "Gauge R&R (ANOVA)"};
inline const Text Count{"Počet hodnot n", "Count n"};
inline const Text Mean{"Průměr", "Mean"};
inline const Text StdDev{"Směrodatná odchylka s", "Standard deviation s"};
inline const Text Reference{"Referenční hodnota", "Reference value"};
inline const Text Bias{"Vychýlení (bias)", "Bias"};
inline const Text Tolerance{"Tolerance", "Tolerance"};
inline const Text StudyVariation{"Studijní variabilita", "Study variation"};
// "%Var" is a literal label: a % followed by a letter is left alone by Filled.
inline const Text PctVarRepeatability{"%Var (opakovatelnost)", "%Var (repeatability)"};
inline const Text PctVarRepeatabilityBias{"%Var (opakovatelnost a bias)", "%Var (repeatability and bias)"};
inline const Text BiasTest{"Test biasu (t, df, p)", "Bias test (t, df, p)"};
inline const Text Parts{"Díly", "Parts"};
inline const Text Operators{"Operátoři", "Operators"};
inline const Text Replicates{"Opakování", "Replicates"};
inline const Text Readings{"Měření", "Readings"};
inline const Text Multiplier{"Násobek k", "Multiplier k"};
inline const Text AlphaRemove{"Alfa pro vypuštění interakce", "Alpha to remove interaction"};
inline const Text InteractionRemoved{"Interakce vypuštěna", "Interaction removed"};
inline const Text Ndc{"Počet rozlišitelných kategorií ndc", "Number of distinct categories ndc"};
inline const Text Source{"Zdroj", "Source"};
inline const Text Part{"Díl", "Part"};
inline const Text Operator{"Operátor", "Operator"};
inline const Text PartOperator{"Díl × operátor", "Part × operator"};
inline const Text Repeatability{"Opakovatelnost", "Repeatability"};
inline const Text Reproducibility{"Reprodukovatelnost", "Reproducibility"};
inline const Text GaugeRR{"Celkem R&R", "Total gauge R&R"};
inline const Text PartToPart{"Mezi díly", "Part-to-part"};
inline const Text Total{"Celkem", "Total"};
inline const Text AnovaWithInteraction{"ANOVA s interakcí", "ANOVA with interaction"};
inline const Text AnovaReduced{"ANOVA bez interakce", "ANOVA without interaction"};
inline const Text Components{"Složky variability", "Variance components"};
inline const Text Variance{"Rozptyl", "Variance"};
inline const Text PctContribution{"% příspěvku", "% contribution"};
// Shorter forms of StdDev and StudyVariation; the two headings after them are percentages.
inline const Text SdShort{"Sm. odch.", "SD"};
inline const Text StudyVarShort{"Stud. var.", "Study var"};
inline const Text PctStudyVar{"% stud. var.", "% study var"};
inline const Text PctTolerance{"% tolerance", "% tolerance"};
// Lower-case words, unlike the padded yesWord and noWord that App sets when the language changes.
inline const Text Yes{"ano", "yes"};
inline const Text No{"ne", "no"};
inline const Text Absent{"není", "none"};

// ----- the window -----
inline const Text Type1Tab{"Studie typu 1", "Type 1 study"};
inline const Text GaugeRRTab{"Studie R&R", "Gauge R&R"};
// One label covers the three type 1 entries in the order SetType1Settings takes them: reference,
// K, L.
inline const Text Type1Settings{"Reference, K (% tolerance), L", "Reference, K (% of tolerance), L"};
inline const Text TableFile{"Tabulka (díl, operátor, hodnota)", "Table (part, operator, value)"};
inline const Text Choose{"Vybrat…", "Choose…"};
// Each of the three columns may be given either by its first-row name or by its number.
inline const Text Columns{"Sloupce: díl, operátor, hodnota (název nebo číslo)",
                          "Columns: part, operator, value (name or number)"};
inline const Text Read{"Načíst", "Read"};
// The same order as SetGaugeLimits takes them: LSL, then USL.
inline const Text GaugeLimits{"Tolerance: LSL, USL", "Tolerance: LSL, USL"};
// The same order as SetGaugeSettings takes them: k, then alpha.
inline const Text GaugeSettings{"k, alfa pro vypuštění interakce", "k, alpha to remove the interaction"};
inline const Text Tables{"Tabulky", "Tables"};
inline const Text Graphs{"Grafy", "Graphs"};
// Asks for the reference, without which Type1 gives no study.
inline const Text NoStudy{"Zadejte referenční hodnotu.", "Enter the reference value."};
// Asks for the table, without which GaugeRR gives no study.
inline const Text NoTable{"Načtěte tabulku měření: jeden řádek na měření (díl, operátor, hodnota).",
                          "Read a table of readings: one row per reading (part, operator, value)."};
inline const Text RunChart{"Průběh hodnot", "Run chart"};
inline const Text ComponentsChart{"Složky variability", "Components of variation"};
inline const Text RangeChart{"R diagram podle operátorů", "R chart by operator"};
inline const Text MeanChart{"X̄ diagram podle operátorů", "X̄ chart by operator"};
inline const Text ByPart{"Měření podle dílů", "Readings by part"};
inline const Text ByOperator{"Měření podle operátorů", "Readings by operator"};
inline const Text Interaction{"Interakce operátor × díl", "Operator × part interaction"};
inline const Text GaugeRRShort{"R&R", "Gauge R&R"};

// ----- verdicts -----
inline const Text Type1Capable{"Měřidlo je způsobilé: Cg ≥ 1,33 a Cgk ≥ 1,33.",
                               "The gauge is capable: Cg ≥ 1.33 and Cgk ≥ 1.33."};
// The Czech side writes 1,33 with a decimal comma and the English side 1.33; a typed comma reads
// the same way, since NormalizeNumberText turns it into a point.
inline const Text Type1NotCapable{"Měřidlo není způsobilé: je třeba Cg ≥ 1,33 a Cgk ≥ 1,33.",
                                  "The gauge is not capable: Cg ≥ 1.33 and Cgk ≥ 1.33 are required."};
// Undecided when either a two-sided tolerance or a nonzero spread is missing, in which case
// neither the capable nor the not capable text applies.
inline const Text Type1Undecided{
    "Způsobilost nelze posoudit: chybí oboustranná tolerance nebo rozptyl hodnot (alespoň 2 různé hodnoty).",
    "Capability cannot be judged: a two-sided tolerance or a spread of the values (2 different values at least) is "
    "missing."};
// The three verdicts follow the bands that VerdictBands states: under 10 %, up to 30 %, above 30
// %.
inline const Text GaugeAcceptable{"Systém měření je přijatelný", "The measurement system is acceptable"};
inline const Text GaugeConditional{"Systém měření je podmíněně přijatelný",
                                   "The measurement system is conditionally acceptable"};
inline const Text GaugeUnacceptable{"Systém měření je nepřijatelný", "The measurement system is unacceptable"};
// Chosen when the data have no variation, so no percentage can be formed.
inline const Text GaugeUndecided{"Systém měření nelze posoudit: data nemají žádnou variabilitu",
                                  "The measurement system cannot be judged: the data have no variation"};
// "%1": the percentage, the count.
inline const Text ByStudyVariation{"R&R = %1 % studijní variability", "R&R = %1 % of the study variation"};
// As in ByStudyVariation, the lone % after %1 is followed by a blank, so Filled leaves it as text:
// with {"8.5"} the English side gives "R&R = 8.5 % of the tolerance".
inline const Text ByTolerance{"R&R = %1 % tolerance", "R&R = %1 % of the tolerance"};
// %1 is the ndc count; this text and the next one split at 5.
inline const Text NdcEnough{"ndc = %1 ≥ 5: díly rozliší", "ndc = %1 ≥ 5: it tells the parts apart"};
inline const Text NdcTooFew{"ndc = %1 < 5: díly rozliší nedostatečně", "ndc = %1 < 5: it does not tell the parts apart well enough"};
// The bands and the ndc threshold behind the verdict texts above, shown in parentheses as a note.
inline const Text VerdictBands{"(AIAG: pod 10 % přijatelný, do 30 % podmíněně, nad 30 % nepřijatelný; ndc ≥ 5)",
                               "(AIAG: under 10 % acceptable, up to 30 % conditionally, above 30 % unacceptable; ndc ≥ 5)"};

// `text` with %1, %2, ... replaced by `values` in order.
std::string Filled(std::string text, std::initializer_list<std::string> values);

}  // namespace ketu::measurement_text
