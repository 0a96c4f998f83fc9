// The texts of attribute capability: its refusals, the window, the page
// and ketu-cli's text form.
#pragma once

#include "core/texts.h"

namespace ketu::attribute_text {

// ----- refusals; {row} stands for the 1-based row -----
inline const Text NoCounts{"Sloupec 1 neobsahuje žádné počty. Nic nebylo spočteno.",
                           "Column 1 holds no counts. Nothing was computed."};
// Used when column 2's count of values differs from column 1's and no constant N was given.
inline const Text SizesDoNotMatch{
    "Sloupec 2 musí obsahovat velikost každého výběru (tolik hodnot jako sloupec 1), nebo zadejte stálou velikost N. "
    "Nic nebylo spočteno.",
    "Column 2 must hold the size of every sample (as many values as column 1), or give a constant size N. "
    "Nothing was computed."};
// The row texts carry "{row}", which WithRow replaces with the 1-based row; the placeholder must
// stay spelled exactly so in both languages.
inline const Text CountNegative{"Řádek {row}: počet nesmí být záporný. Nic nebylo spočteno.",
                                "Row {row}: a count cannot be negative. Nothing was computed."};
inline const Text CountNotWhole{"Řádek {row}: počet musí být celé číslo. Nic nebylo spočteno.",
                                "Row {row}: a count must be a whole number. Nothing was computed."};
inline const Text SizeNotPositive{"Řádek {row}: velikost výběru musí být větší než 0. Nic nebylo spočteno.",
                                  "Row {row}: the sample size must be greater than 0. Nothing was computed."};
inline const Text SizeNotWhole{"Řádek {row}: velikost výběru musí být celé číslo. Nic nebylo spočteno.",
                               "Row {row}: the sample size must be a whole number. Nothing was computed."};
inline const Text MoreDefectivesThanSize{
    "Řádek {row}: více neshodných jednotek, než je velikost výběru. Nic nebylo spočteno.",
    "Row {row}: more defectives than the sample size. Nothing was computed."};
// These two replace SizeNotPositive and SizeNotWhole when the refusal's row is 0, that is when the
// constant N was refused.
inline const Text ConstantNotPositive{"Stálá velikost výběru N musí být větší než 0. Nic nebylo spočteno.",
                                      "The constant sample size N must be greater than 0. Nothing was computed."};
inline const Text ConstantNotWhole{"Stálá velikost výběru N musí být celé číslo. Nic nebylo spočteno.",
                                   "The constant sample size N must be a whole number. Nothing was computed."};

// ----- results -----
inline const Text BinomialTitle{"Binomická způsobilost", "Binomial capability"};
inline const Text PoissonTitle{"Poissonova způsobilost", "Poisson capability"};
// Labels of BinomialLines and PoissonLines; Samples and Signals appear in both.
inline const Text Samples{"Počet výběrů", "Samples"};
inline const Text Defectives{"Neshodné jednotky", "Defectives"};
inline const Text Inspected{"Kontrolované jednotky", "Inspected"};
inline const Text Defects{"Neshody", "Defects"};
inline const Text Units{"Jednotky", "Units"};
inline const Text Proportion{"Podíl neshodných p̄", "Proportion defective p̄"};
inline const Text Ppm{"ppm neshodných", "ppm defective"};
inline const Text ProcessZ{"Z procesu", "Process Z"};
inline const Text Dpu{"Neshody na jednotku (DPU)", "Defects per unit (DPU)"};
// Label of the confidence level the interval column is computed at.
inline const Text Level{"Spolehlivost", "Confidence"};
// AttributeIntervalHeading puts this after the level's percentage.
inline const Text Interval{"interval", "interval"};
// Titles of the two charts and of their cumulative views.
inline const Text PChart{"Diagram p", "P chart"};
inline const Text UChart{"Diagram u", "U chart"};
inline const Text CumulativeP{"Kumulativní p̄", "Cumulative p̄"};
inline const Text CumulativeDpu{"Kumulativní DPU", "Cumulative DPU"};
inline const Text Sample{"Výběr", "Sample"};
inline const Text Signals{"Body mimo regulační meze", "Points beyond the control limits"};
// AttributeSignalsText returns this when no point signalled.
inline const Text NoSignal{"žádné", "none"};
// Input label for the binomial's constant N; ConstantUnits is the Poisson form.
inline const Text ConstantSize{"Stálá velikost výběru N", "Constant sample size N"};
inline const Text FromColumn2{"ze sloupce 2", "from column 2"};
inline const Text Compute{"Spočítat", "Compute"};
inline const Text Graphs{"Grafy", "Graphs"};
// Hints saying which column holds what, for the binomial and the Poisson input.
inline const Text BinomialHint{
    "Sloupec 1: neshodné jednotky, sloupec 2: velikosti výběrů (nebo zadejte stálou velikost N).",
    "Column 1: defectives, column 2: sample sizes (or give a constant sample size N)."};
inline const Text PoissonHint{"Sloupec 1: neshody, sloupec 2: počty jednotek (nebo zadejte stálý počet jednotek N).",
                              "Column 1: defects, column 2: units inspected (or give a constant number of units N)."};
inline const Text ConstantUnits{"Stálý počet jednotek N", "Constant units N"};
inline const Text Results{"Výsledky", "Results"};
// Shown when nothing was computed.
inline const Text Nothing{"Nic nebylo spočteno.", "Nothing was computed."};

}  // namespace ketu::attribute_text
