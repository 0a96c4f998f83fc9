// The properties the fuzz targets and the trust batteries hold the program
// to. Each check returns a description of the first broken property, or
// nothing; a fuzz target aborts on one, a test reports it.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/data.h"
#include "files/data_file.h"
#include "graphs/canvas.h"

namespace ketu {
class App;
}

namespace ketu::fuzz {

using Fault = std::optional<std::string>;

// ----- the fuzz targets' checks, one per target -----

// Bytes read as a native data file / a text table: the outcome is Ok or one
// of the reader's messages, and the matrix holds 1..5 columns, counts up to
// 1000 and only finite numbers, whatever the bytes; and outcome, message,
// counts and every value agree with a second, independent reading of the
// file rules.
Fault CheckNativeReader(std::string_view bytes);
Fault CheckTextTableReader(std::string_view bytes);
// Bytes as a typed number (after a byte choosing the session and one
// choosing the action): the reading agrees with the number rules and with
// its own display; for one input in eight the same text is then typed into
// a parameter row or the value editor of a session, which must stay sound.
Fault CheckTypedNumber(std::string_view bytes);
// Bytes as a `ketu-cli --script` file: the words and steps agree with the
// line rules and the step table.
Fault CheckScriptParser(std::string_view bytes);
// Bytes describe a data matrix; its native file reads back to the same doubles.
Fault CheckRoundTrip(std::string_view bytes);

// Bytes as an imported delimited text / an .xlsx workbook: a refusal names
// a cell inside the bounds or none; an accepted table has 1..5 columns of at
// most 1000 finite values, finite targets and limits (or the missing-limit
// marks), and a text table written back as CSV by the export reads to the
// very same names, values and limits.
Fault CheckTableImport(std::string_view bytes);
Fault CheckXlsxImport(std::string_view bytes);
// Bytes as a wide table of a study (text or workbook): a refusal names no
// negative position; an accepted table holds characteristics and skipped
// columns in column order and apart, finite values whose shortest texts
// read back as the same numbers, none a skip reason would have taken; and
// its characteristics' columns given as a list, last first, give the same
// characteristics.
Fault CheckWideImport(std::string_view bytes);

// Bytes as a study file (.kts), written to a temporary file and opened: the
// file is refused with one of the file faults, or it reads to a study
// within the bounds of a wide table (counts, columns, finite values and
// limits, LSL below USL, valid UTF-8 names, sound settings), which saved
// and opened again is the very same study.
Fault CheckStudyFile(std::string_view bytes);

struct Target {
  const char* name;  // also the folder of its seed corpus
  Fault (*check)(std::string_view);
};
std::span<const Target> Targets();

// ----- properties shared with the batteries -----

// Component names of the main-menu items that run a Computation.
std::span<const std::string_view> MenuItems();

// The messages a reading may end with.
bool IsReaderMessage(const std::string& message);
// A read matrix: 1..5 columns, counts within 0..1000, finite values and
// limits, and a report whose message fits its outcome.
Fault DataMatrixFault(const DataMatrix& data, const ReadReport& report);

// "nan", "inf" or "infinity" as a word in any case except the upper-case
// "INF" that the number display uses for values beyond 1e36.
bool HasNonFiniteText(std::string_view text);

// Everything a session shows and holds: counts, columns, the grid rows
// and their texts, the value list, the editors, the saved tolerances.
Fault AppFault(const App& app);

// The current Computation run once more on a copy of the session, as it is,
// without the model's clean-up: a NaN it leaves in any registry entry is a
// fault of that Computation (the model turns it into NO_VALUE, but another
// Computation might have read it first).
Fault ComputationFault(const App& app);

// A canvas that keeps only the texts, for graphs drawn in bulk.
class TextCanvas : public Canvas {
 public:
  int Width() const override { return 524; }
  int Height() const override { return 300; }
  void Rectangle(int, int, int, int) override {}
  void Ellipse(int, int, int, int) override {}
  void TextOut(int, int, const std::string& text) override { texts.push_back(text); }
  void SetPixel(int, int, Colour) override {}
  std::vector<std::string> texts;

 protected:
  void DrawLine(int, int, int, int) override {}
};

// Draws the current graph (when the Graph button is enabled) and checks
// every text of the image, its labels and the printed pages of the table
// and the graph.
Fault DrawnTextFault(App& app);

}  // namespace ketu::fuzz
