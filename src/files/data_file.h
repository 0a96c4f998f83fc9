// The native data file (.ktd) and the plain text table (.txt).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/data.h"
#include "core/format_settings.h"

namespace ketu {

enum class ReadOutcome {
  Ok,
  ReadError,   // "Chyba při čtení souboru": the values read so far stay
  Structural,  // "Špatná hodnota \"k\"", "Špatná hodnota \"N\"", "Špatná matice", bad counts
};

struct ReadReport {
  ReadOutcome outcome = ReadOutcome::Ok;
  std::string message;       // Czech in both languages; empty when Ok
  bool tooManyRows = false;  // text table with more than 1000 rows (1000 kept)
  int dataCount = 0;         // the data count the file gives for the active column
};

// First four characters of the extension, point included, upper-cased.
std::string FileExtension(const std::string& fileName);

// Reads into `data` (which the caller has cleared): values, counts, limits,
// targets and the column count. Loading column 1 is the caller's step.
ReadReport ReadDataFile(const std::string& fileName, const std::string& extension, DataMatrix& data);
ReadReport ReadDataText(std::string_view content, bool textTable, DataMatrix& data);

// The native file's text for the matrix (the active column already stored).
std::string NativeFileText(const DataMatrix& data, int dataCount, const FormatSettings& settings);
// Writes through a temporary file renamed over the target, so that a failed
// write leaves any old file intact. Returns the system's description of a fault.
std::optional<std::string> WriteFileSafely(const std::string& fileName, const std::string& content);

}  // namespace ketu
