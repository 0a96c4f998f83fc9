// A table file chosen for import: a workbook or a delimited text, told
// apart by its content rather than its name.
#pragma once

#include <string>
#include <variant>

#include "io/table.h"

namespace ketu::io {

// The file's bytes, or at most one more than `largest` of them (so that an
// oversized file is known without being held whole), or why it cannot be read.
std::variant<std::string, ImportProblem> ReadFileBounded(const std::string& path, std::size_t largest);

// Reads the file whole (within the readers' size bounds) and parses it.
ImportResult ImportFile(const std::string& path);

// Extensions (as FileExtension gives them: ".XLS" for .xlsx) of the files
// that the import reads and File > Open does not.
bool IsImportExtension(const std::string& extension);

}  // namespace ketu::io
