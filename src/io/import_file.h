// A table file chosen for import: a workbook or a delimited text, told
// apart by its content rather than its name.
#pragma once

#include <string>

#include "io/table.h"

namespace ketu::io {

// Reads the file whole (within the readers' size bounds) and parses it.
ImportResult ImportFile(const std::string& path);

// Extensions (as FileExtension gives them: ".XLS" for .xlsx) of the files
// that the import reads and File > Open does not.
bool IsImportExtension(const std::string& extension);

}  // namespace ketu::io
