// The messages of a study of many characteristics, in Czech and English.
// %1 stands for the path or the name the message is about.
#pragma once

#include "core/texts.h"

namespace ketu::study_text {

// ----- the table -----
inline const Text Title{"Studie znaků", "Study of characteristics"};
inline const Text Goal{"Cílový Ppk", "Goal Ppk"};
inline const Text Characteristic{"Znak", "Characteristic"};
inline const Text BestFit{"Nejlepší rozdělení", "Best fit"};
inline const Text BestFitPpk{"Ppk rozdělení", "Ppk of fit"};
inline const Text Verdict{"Verdikt", "Verdict"};
inline const Text Skipped{"Vynechané sloupce", "Skipped columns"};
inline const Text NoCharacteristics{"Studie nemá žádný znak.", "The study has no characteristic."};
// In the order of Verdict, VerdictBasis and SkipReason.
inline const Text VerdictNames[] = {{"splňuje", "meets"}, {"nesplňuje", "fails"}, {"bez mezí", "no limits"}};
inline const Text BasisNames[] = {{"normální", "normal"}, {"nejlepší rozdělení", "best fit"}};
// Six entries; an index into this array must be below six.
inline const Text SkipReasonNames[] = {{"popisky", "labels"},   {"prázdný", "empty"},
                                       {"text", "text"},        {"datum", "date"},
                                       {"pořadová čísla", "index"}, {"meze", "limits"}};

// ----- messages -----

inline const Text BadSubgroupSize{"Velikost podskupiny musí být celé číslo od 1 do 1048576.",
                                  "The subgroup size must be a whole number from 1 to 1048576."};
// Like the subgroup size message above, whose 1048576 must match kLargestSubgroup, this text
// repeats the check it reports: SetStudyGoal refuses zero as well as negatives.
inline const Text BadGoal{"Cílový Ppk musí být kladné číslo.", "The goal Ppk must be a positive number."};
// SetStudyLimits shows this when nothing matches; %1 is the name exactly as typed, including a
// leading # for a column reference.
inline const Text UnknownCharacteristic{"Studie nemá znak „%1“.", "The study has no characteristic \"%1\"."};
// Holds %1 only once, since Filled replaces just the first occurrence.
inline const Text AmbiguousCharacteristic{"Znak „%1“ je ve studii vícekrát; zadejte jeho sloupec jako #N.",
                                          "Several characteristics are named \"%1\"; give its column as #N."};
// FaultText picks this for an unreadable file and for any fault outside its switch; its promise
// that the study is unchanged holds because OpenStudy replaces the study only on success.
inline const Text CannotRead{"Soubor „%1“ nelze přečíst. Studie zůstává beze změny.",
                             "The file \"%1\" cannot be read. The study stays as it was."};
inline const Text NotAStudy{"„%1“ není soubor studie (.kts). Studie zůstává beze změny.",
                            "\"%1\" is not a study file (.kts). The study stays as it was."};
inline const Text NewerVersion{
    "Soubor „%1“ uložila novější verze programu a tato jej neotevře. Studie zůstává beze změny.",
    "\"%1\" was saved by a newer version of the program, which this one cannot open. The study stays as it was."};
inline const Text Damaged{"Soubor studie „%1“ je poškozený. Studie zůstává beze změny.",
                          "The study file \"%1\" is damaged. The study stays as it was."};
// Unlike the reading messages it says nothing of the study, since SaveStudy never changes the
// study, whether or not writing succeeds.
inline const Text CannotWrite{"Studii nelze uložit do „%1“.", "The study cannot be saved to \"%1\"."};

}  // namespace ketu::study_text
