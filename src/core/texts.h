// User-visible texts that exist in Czech and English.
#pragma once

#include <string>

namespace ketu {

// A message in both languages: the Czech text and the English one. The row helpers pass a Text to
// App::Tr to get the label in the current language, so each member should hold the same message.
struct Text {
  std::string cs;
  std::string en;
};

namespace msg {
// Short notices without placeholders; their texts are shown just as they are written here.
inline const Text NoNumber{"Nebylo zadáno číslo", "No number inserted"};
inline const Text NoNumberKeepOld{"Nebylo zadáno číslo - zůstává původní hodnota",
                                  "No number inserted - existing value isused"};
// Open shows the Czech literal of this text directly instead, because file-reading messages stay
// Czech in both languages.
inline const Text TooManyNumbers{"Příliš mnoho dat", "Too many numbers"};
// Like the two questions below, it is passed through Tr to ui.Ask, with its two trailing carriage
// returns as part of the text in both languages.
inline const Text DeleteAllXi{"Vymazat všechna data X[i] ?\r\r", "Delete all X[i] ?\r\r"};
inline const Text DeleteAllData{"Vymazat všechna data ?\r\r", "Delete all data ?\r\r"};
inline const Text SaveChanges{"Uložit změny ?\r\r", "Save changes ?\r\r"};
// SaveAs shows this when the chosen name's upper-cased extension is ".TXT": saving writes only the
// native format, while a .txt table can still be opened.
inline const Text TxtCannotBeUsed{"Nelze užít \".txt\"", "\".txt\" cannot be used"};
// Ends with a colon and a blank, so any text appended to it reads as the cause.
inline const Text CannotWriteFile{"Soubor nelze zapsat: ", "The file cannot be written: "};

// Import, paste and export of tables. %1, %2, %3 stand for the row, the
// column and the cell's text, or for the counts each message names.
inline const Text ImportNotANumber{"Řádek %1, sloupec %2: „%3“ není číslo. Data zůstávají beze změny.",
                                   "Row %1, column %2: \"%3\" is not a number. The data stay as they were."};
// A cell such as a grouped thousand is refused rather than read with the grouping mark as a
// decimal mark.
inline const Text ImportGroupedNumber{
    "Řádek %1, sloupec %2: „%3“ je číslo s oddělovačem tisíců, ten se nečte. Data zůstávají beze změny.",
    "Row %1, column %2: \"%3\" groups thousands, which is not read. The data stay as they were."};
inline const Text ImportMixedMarks{
    "Řádek %1, sloupec %2: „%3“ má jinou desetinnou značku než ostatní čísla souboru. Data zůstávají beze změny.",
    "Row %1, column %2: \"%3\" has another decimal mark than the other numbers of the file."
    " The data stay as they were."};
// A gap is allowed only at the bottom of a column, because a column's values run from the first
// row down without holes.
inline const Text ImportGap{
    "Řádek %1, sloupec %2: prázdná buňka, pod kterou jsou další hodnoty (prázdné smějí být jen buňky na konci "
    "sloupce). Data zůstávají beze změny.",
    "Row %1, column %2: an empty cell with values below it (only the cells at the end of a column may be "
    "empty). The data stay as they were."};
// Here the column is fixed in the text as 1, so only %1 (the row) and %3 (the cell's text) are
// filled in.
inline const Text ImportNotALabel{
    "Řádek %1, sloupec 1: „%3“ – první sloupec nese jen označení řádků mezí LSL, T, USL (DMT, T, HMT). Data "
    "zůstávají beze změny.",
    "Row %1, column 1: \"%3\" - the first column holds only the labels of the limits rows LSL, T, USL (DMT, T, "
    "HMT). The data stay as they were."};
// %3 is the label of the limits row that appears a second time.
inline const Text ImportLimitsTwice{"Řádek %1: řádek mezí „%3“ je v souboru podruhé. Data zůstávají beze změny.",
                                    "Row %1: a second limits row \"%3\". The data stay as they were."};
// This has no row number: %3 names the limits row that is absent, since the three limits rows must
// all be present.
inline const Text ImportLimitsMissing{
    "Chybí řádek mezí „%3“: řádky LSL, T a USL (DMT, T, HMT) musí být uvedeny všechny. Data zůstávají beze "
    "změny.",
    "The limits row \"%3\" is missing: the rows LSL, T and USL (DMT, T, HMT) go together."
    " The data stay as they were."};
inline const Text ImportTargetMissing{"Řádek %1, sloupec %2: chybí cílová hodnota T. Data zůstávají beze změny.",
                                      "Row %1, column %2: the target T is missing. The data stay as they were."};
// %1 is the number of value columns found; the text states the limit of 5 itself.
inline const Text ImportTooManyColumns{"Tabulka má %1 sloupců hodnot, vejde se nejvýše 5. Data zůstávají beze změny.",
                                       "The table has %1 columns of values; at most 5 fit. The data stay as they were."};
// Unlike most messages, %1 here is a count (the column's values) and %2 is the column.
inline const Text ImportTooManyValues{
    "Sloupec %2 má %1 hodnot, vejde se nejvýše 1000. Data zůstávají beze změny.",
    "Column %2 holds %1 values; at most 1000 fit. The data stay as they were."};
inline const Text ImportTooManyRows{"Tabulka má %1 řádků, sloupec pojme nejvýše 1000 hodnot. Data zůstávají beze změny.",
                                    "The table has %1 rows; a column holds at most 1000 values. The data stay as they were."};
inline const Text ImportNoValues{"V tabulce nejsou žádné hodnoty. Data zůstávají beze změny.",
                                 "The table holds no values. The data stay as they were."};
inline const Text ImportNotText{"Soubor není text ani sešit .xlsx. Data zůstávají beze změny.",
                                "The file is neither text nor an .xlsx workbook. The data stay as they were."};
// %3 is followed directly by " Data", so the cause filled in should end with its own punctuation.
inline const Text ImportCannotRead{"Soubor nelze přečíst: %3 Data zůstávají beze změny.",
                                   "The file cannot be read: %3 The data stay as they were."};
inline const Text ImportTooLarge{"Soubor má %1 bajtů, to je na tabulku hodnot příliš mnoho. Data zůstávají beze změny.",
                                 "The file has %1 bytes, too many for a table of values. The data stay as they were."};
inline const Text ImportNotAWorkbook{"Soubor není čitelný sešit .xlsx (%3). Data zůstávají beze změny.",
                                     "The file is no readable .xlsx workbook (%3). The data stay as they were."};
// This names both causes the message covers and the two formats the user can save to instead.
inline const Text ImportEncrypted{
    "Sešit je chráněn heslem nebo je ve starém formátu .xls; uložte jej jako .xlsx bez hesla nebo jako CSV. Data "
    "zůstávají beze změny.",
    "The workbook is protected by a password or in the old .xls format; save it as .xlsx without a password or as "
    "CSV. The data stay as they were."};
inline const Text ImportDamaged{"Sešit je poškozen: %3 Data zůstávají beze změny.",
                                "The workbook is damaged: %3 The data stay as they were."};
inline const Text ImportFormulaWithoutValue{
    "Buňka %3: vzorec nemá uložený výsledek. Otevřete sešit v tabulkovém procesoru a uložte jej. Data "
    "zůstávají beze změny.",
    "Cell %3: the formula has no stored result. Open the workbook in a spreadsheet program and save "
    "it. The data stay as they were."};
// A note, not a refusal: %1 is the row, %3 the text as written, and %2 the number it was read as,
// not a column.
inline const Text NoteCommaIsDecimalMark{
    "Čárka byla čtena jako desetinná čárka jediného sloupce: „%3“ na řádku %1 je %2, ne dvě buňky.",
    "The comma was read as the decimal mark of a single column: \"%3\" in row %1 is %2, not two cells."};
// Also a note: the data are read, taking the mark as decimal; %2 is again the value read.
inline const Text NoteMarkIsNotGrouping{
    "Všechna desetinná čísla vypadají jako čísla s oddělovačem tisíců; značka byla čtena jako desetinná: „%3“ na "
    "řádku %1 je %2.",
    "Every number with a mark looks like a number with thousands grouping; the mark was read as the decimal mark: "
    "\"%3\" in row %1 is %2."};
// The value list holds one column, so a paste of several columns is refused here and pointed to
// the matrix view.
inline const Text PasteOneColumn{"Do seznamu hodnot lze vložit jen jeden sloupec; více sloupců vložte do matice. Data zůstávají beze změny.",
                                 "The value list takes one column; paste several columns into the matrix view. The data stay as they were."};
// %1 is the column's count after the paste, counting the values already there.
inline const Text PasteTooManyValues{
    "Po vložení by sloupec měl %1 hodnot, pojme nejvýše 1000. Data zůstávají beze změny.",
    "After the paste the column would hold %1 values; at most 1000 fit. The data stay as they were."};
// %1 is the width of the pasted block and %2 its first column; for example, three columns from
// column 4 would reach column 6.
inline const Text PasteBeyondColumn5{
    "Vložený blok %1 sloupců od sloupce %2 by přesáhl sloupec 5. Data zůstávají beze změny.",
    "The pasted block of %1 columns from column %2 would go beyond column 5. The data stay as they were."};
}  // namespace msg

}  // namespace ketu
