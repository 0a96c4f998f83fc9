// User-visible texts that exist in Czech and English.
#pragma once

#include <string>

namespace ketu {

struct Text {
  std::string cs;
  std::string en;
};

namespace msg {
inline const Text NoNumber{"Nebylo zadáno číslo", "No number inserted"};
inline const Text NoNumberKeepOld{"Nebylo zadáno číslo - zůstává původní hodnota",
                                  "No number inserted - existing value isused"};
inline const Text TooManyNumbers{"Příliš mnoho dat", "Too many numbers"};
inline const Text DeleteAllXi{"Vymazat všechna data X[i] ?\r\r", "Delete all X[i] ?\r\r"};
inline const Text DeleteAllData{"Vymazat všechna data ?\r\r", "Delete all data ?\r\r"};
inline const Text SaveExisting{"Uložit stávající data ?\r\r", "Save existing data ?\r\r"};
inline const Text TxtCannotBeUsed{"Nelze užít \".txt\"", "\".txt\" cannot be used"};
}  // namespace msg

}  // namespace ketu
