/*
 * Holds the fuzz targets: each takes raw input bytes and returns a Fault, a message when a
 * property fails and nullopt when every one holds. The two data-file targets run ReadDataText and
 * also a second reading written from the file rules, which cuts the whole text into tokens first,
 * and then compare every field of both matrices. The other targets check properties rather than a
 * second reader: typed numbers read back and display within bounds, script lines split and group
 * as a step table says, and written, exported or saved data read back bit for bit. State shared
 * across inputs is kept in statics: two reused DataMatrix blocks (Cleared), a cache of prototype
 * sessions, and per-process scratch paths. Targets() pairs each check with its name.
 */
#include "checks.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <variant>

#include <unistd.h>

#include "cli/script.h"
#include "cli/session.h"
#include "core/app.h"
#include "core/computations.h"
#include "core/format.h"
#include "graphs/graph_window.h"
#include "io/csv_export.h"
#include "io/table_cell.h"
#include "io/text_table.h"
#include "io/wide_table.h"
#include "io/xlsx_reader.h"
#include "print/graph_page.h"
#include "print/table_page.h"
#include "study/study_file.h"
#include "support/silent_ui.h"

// The checks compare doubles exactly; a build that lets the compiler
// change values would make them meaningless.
#if defined(__FAST_MATH__) || (defined(__FINITE_MATH_ONLY__) && __FINITE_MATH_ONLY__)
#error "value-changing floating-point optimisations are not allowed"
#endif

namespace ketu::fuzz {

namespace {

// The messages a reading can end with, compared as exact strings: RefFailure picks the outcome
// from them, IsReaderMessage accepts only these five, and SameReading compares the reader's
// message with the reference's.
constexpr const char* READ_ERROR = "Chyba při čtení souboru";
constexpr const char* BAD_K = "Špatná hodnota \"k\"";
constexpr const char* BAD_N = "Špatná hodnota \"N\"";
constexpr const char* BAD_MATRIX = "Špatná matice";
constexpr const char* BAD_COLUMN_COUNT = "Špatný počet hodnot ve sloupci";

// The readers give up on a token longer than this (no number needs more).
constexpr std::size_t LONGEST_TOKEN = 4096;

// Gives std::to_chars' shortest text, which reads back to exactly x; 32 bytes hold any double's
// shortest form, so the returned end is always inside the buffer.
std::string Shortest(double x) {
  std::array<char, 32> buffer{};
  const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), x).ptr;
  return std::string(buffer.data(), end);
}

// Shows at most the first 80 bytes, with printable ASCII kept and every other byte as a backslash
// x and two lowercase hex digits (a line feed becomes \x0a), then "..." when the text was longer.
std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (unsigned char c : text.substr(0, 80)) {
    if (c >= 32 && c < 127) {
      out += static_cast<char>(c);
    } else {
      static constexpr char hex[] = "0123456789abcdef";
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  if (text.size() > 80) out += "...";
  return out + "\"";
}

// Every byte from 0x80 up counts as a letter, so the bytes of a UTF-8 character extend a word;
// HasNonFiniteText then sees "nan" followed by an accented letter as a different word.
bool IsLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0x80; }

// ----- an independent reading of the data-file rules -----
// Written from the rules rather than from the reader: the whole text is cut
// into tokens first, and the steps then walk the tokens.

struct RefToken {
  // Views into the input; the tokens are valid only while the text they were cut from lives.
  std::string_view text;
  std::size_t begin = 0, end = 0;  // byte offsets
  int line = 0;                    // text table: lines counted at carriage returns
};

// Every byte up to the space, so tab, CR, LF and NUL all separate tokens.
bool IsWhite(unsigned char c) { return c <= ' '; }

// Counts the CRs before `from` first, so tokens cut from the middle keep line numbers relative to
// the whole text; a token is a maximal run of non-white bytes.
std::vector<RefToken> Tokens(std::string_view s, std::size_t from) {
  std::vector<RefToken> tokens;
  int line = 0;
  for (std::size_t i = 0; i < from; ++i)
    if (s[i] == '\r') ++line;
  std::size_t i = from;
  while (i < s.size()) {
    if (IsWhite(static_cast<unsigned char>(s[i]))) {
      if (s[i] == '\r') ++line;
      ++i;
      continue;
    }
    const std::size_t begin = i;
    while (i < s.size() && !IsWhite(static_cast<unsigned char>(s[i]))) ++i;
    tokens.push_back({s.substr(begin, i - begin), begin, i, line});
  }
  return tokens;
}

// [sign] digits, as a count; nullopt for anything else. Magnitudes beyond
// any count come back as 1e6 (out of range either way).
std::optional<long long> RefInteger(std::string_view t) {
  // Longer tokens are refused here as well, so a reading that gives up on them agrees with this
  // one.
  if (t.size() > LONGEST_TOKEN) return std::nullopt;
  std::size_t i = 0;
  const bool negative = !t.empty() && t[0] == '-';
  if (!t.empty() && (t[0] == '-' || t[0] == '+')) i = 1;
  // An empty token or a lone sign is no count.
  if (i == t.size()) return std::nullopt;
  long long value = 0;
  for (; i < t.size(); ++i) {
    if (t[i] < '0' || t[i] > '9') return std::nullopt;
    // Clamping at 1e6 keeps long digit strings from overflowing: "99999999999999999999" gives
    // 1000000, which the range checks (k up to 5, N up to 1000) refuse as out of range, not as
    // unreadable.
    value = std::min(value * 10 + (t[i] - '0'), 1'000'000LL);
  }
  return negative ? -value : value;
}

// With commaIsPoint every comma becomes a point before ReadNumber, so a text-table "1,5" reads as
// 1.5; the native file never gets this.
std::optional<double> RefValue(std::string_view t, bool commaIsPoint) {
  if (t.size() > LONGEST_TOKEN) return std::nullopt;
  std::string text(t);
  if (commaIsPoint) std::replace(text.begin(), text.end(), ',', '.');
  return ReadNumber(text);
}

// Only READ_ERROR gives a ReadError outcome; every other message is Structural, matching the split
// DataMatrixFault requires.
ReadReport RefFailure(const char* message, int dataCount = 0) {
  ReadReport report;
  report.outcome = std::string_view(message) == READ_ERROR ? ReadOutcome::ReadError : ReadOutcome::Structural;
  report.message = message;
  report.dataCount = dataCount;
  return report;
}

// Native layout as the rules state it: k and N on the first line, then k column counts, then rows
// of k values, then one row of k values for each of the three limit arrays in the order LSL, the
// target array, USL.
ReadReport RefNative(std::string_view s, DataMatrix& data) {
  std::vector<RefToken> head = Tokens(s, 0);
  // An empty or all-blank text fails before any number is looked at.
  if (head.empty()) return RefFailure(READ_ERROR);
  const auto k = RefInteger(head[0].text);
  if (!k) return RefFailure(READ_ERROR);
  // k is judged before N is looked for, so a text holding only "9" gives BAD_K, not READ_ERROR; k
  // = 0 is allowed and leaves columnCount at 1 with no counts, values or limits read.
  if (*k < 0 || *k > 5) return RefFailure(BAD_K);
  data.columnCount = std::max<int>(static_cast<int>(*k), 1);
  if (head.size() < 2) return RefFailure(READ_ERROR);
  const auto n0 = RefInteger(head[1].text);
  if (!n0) return RefFailure(READ_ERROR);
  if (*n0 < 0 || *n0 > 1000) return RefFailure(BAD_N);
  const int dataCount = static_cast<int>(*n0);
  // The rest of the first line goes unread: up to CR, LF or CR LF.
  std::size_t p = head[1].end;
  while (p < s.size() && s[p] != '\r' && s[p] != '\n') ++p;
  // The first line ends at CR, LF or CR LF taken as one break, so any words after N on it (as in
  // "1 3 note") are never read as data.
  if (p < s.size()) p += (s[p] == '\r' && p + 1 < s.size() && s[p + 1] == '\n') ? 2 : 1;
  // The remaining tokens are cut afresh from p, after the first line.
  const std::vector<RefToken> rest = Tokens(s, p);
  std::size_t next = 0;
  // Returns nullopt past the last token, so a file that ends early fails with READ_ERROR at the
  // first missing token.
  auto token = [&]() -> std::optional<std::string_view> {
    if (next == rest.size()) return std::nullopt;
    return rest[next++].text;
  };
  // Rows start at N and grow to the largest column count: N = 3 with counts 5 and 2 reads 5 rows
  // of k values, filling cells past each column's own count too.
  int rows = dataCount;
  for (int j = 1; j <= *k; ++j) {
    const auto t = token();
    const auto count = t ? RefInteger(*t) : std::nullopt;
    // The failing report still carries N, since SameReading compares data counts on failures as
    // well.
    if (!count) return RefFailure(READ_ERROR, dataCount);
    if (*count < 0 || *count > 1000) return RefFailure(BAD_COLUMN_COUNT, dataCount);
    data.count[j] = static_cast<int>(*count);
    rows = std::max(rows, data.count[j]);
  }
  for (int r = 1; r <= rows; ++r) {
    for (int j = 1; j <= *k; ++j) {
      const auto t = token();
      const auto v = t ? RefValue(*t, false) : std::nullopt;
      if (!v) return RefFailure(READ_ERROR, dataCount);
      data.values[j][r] = *v;
    }
  }
  // One row per limit array, each holding k values, so a file must end with 3k limit tokens.
  for (auto* limits : {&data.LSL, &data.T, &data.USL}) {
    for (int j = 1; j <= *k; ++j) {
      const auto t = token();
      const auto v = t ? RefValue(*t, false) : std::nullopt;
      if (!v) return RefFailure(READ_ERROR, dataCount);
      (*limits)[j] = *v;
    }
  }
  // A default report is Ok with an empty message.
  ReadReport report;
  report.dataCount = dataCount;
  return report;
}

// A text table's first CR-counted line sets the column count and row 1; each later row must hold
// exactly that many tokens and end its line, so the next row starts on a new line. Rows past 1000
// are still read and checked, but not stored.
ReadReport RefTextTable(std::string_view s, DataMatrix& data) {
  const std::vector<RefToken> tokens = Tokens(s, 0);
  std::size_t next = 0;
  int columns = 0;
  while (next < tokens.size() && tokens[next].line == 0) {
    // Checked before reading the token, so "1 2 3 4 5 x" gives BAD_K rather than READ_ERROR.
    if (columns == 5) return RefFailure(BAD_K);
    const auto v = RefValue(tokens[next].text, true);
    if (!v) return RefFailure(READ_ERROR);
    data.values[++columns][1] = *v;
    ++next;
  }
  data.columnCount = std::max(columns, 1);
  // No columns means a blank first line; tokens on later lines are then BAD_MATRIX, while an
  // all-blank text is Ok with no rows.
  if (columns == 0 && next < tokens.size()) return RefFailure(BAD_MATRIX);
  // The first line, when it held values, is row 1 already.
  int rows = columns > 0 ? 1 : 0;
  while (next < tokens.size()) {
    ++rows;
    for (int j = 1; j <= columns; ++j) {
      // Tokens running out in the middle of a row give BAD_MATRIX.
      if (next == tokens.size()) return RefFailure(BAD_MATRIX);
      const auto v = RefValue(tokens[next].text, true);
      if (!v) return RefFailure(READ_ERROR);
      // Rows past 1000 are validated but not kept.
      if (rows <= 1000) data.values[j][rows] = *v;
      ++next;
    }
    // After a row's last value its line must end.
    if (next < tokens.size() && tokens[next].line == tokens[next - 1].line) return RefFailure(BAD_MATRIX);
  }
  ReadReport report;
  // 1001 rows give tooManyRows with dataCount 1000; every column's count equals that capped row
  // count.
  report.tooManyRows = rows > 1000;
  report.dataCount = std::min(rows, 1000);
  for (int j = 1; j <= columns; ++j) data.count[j] = report.dataCount;
  return report;
}

// Compares the report fields first, then the column count, then counts, limits and values of every
// slot including index 0 and cells past the counts, which is meaningful because both matrices
// start cleared; with != a -0.0 and a 0.0 count as equal.
Fault SameReading(const DataMatrix& a, const ReadReport& ra, const DataMatrix& b, const ReadReport& rb) {
  if (ra.outcome != rb.outcome || ra.message != rb.message || ra.tooManyRows != rb.tooManyRows ||
      ra.dataCount != rb.dataCount)
    return "reader says " + Quoted(ra.message) + " (data count " + std::to_string(ra.dataCount) +
           "), the rules say " + Quoted(rb.message) + " (data count " + std::to_string(rb.dataCount) + ")";
  if (a.columnCount != b.columnCount)
    return "column count " + std::to_string(a.columnCount) + ", the rules give " + std::to_string(b.columnCount);
  for (int j = 0; j <= MAX_COLUMNS; ++j) {
    if (a.count[j] != b.count[j]) return "count of column " + std::to_string(j) + " differs from the rules";
    if (a.LSL[j] != b.LSL[j] || a.T[j] != b.T[j] || a.USL[j] != b.USL[j])
      return "limits of column " + std::to_string(j) + " differ from the rules";
    for (int i = 0; i <= MAX_VALUES; ++i)
      if (a.values[j][i] != b.values[j][i])
        return "value [" + std::to_string(j) + "][" + std::to_string(i) + "] = " + Shortest(a.values[j][i]) +
               ", the rules give " + Shortest(b.values[j][i]);
  }
  return std::nullopt;
}

// Matrices kept from one input to the next: a fresh 48 kB block for every
// input costs the fuzzer more page faults than the reading costs.
DataMatrix& Cleared(int which) {
  // Slot 0 takes the reading under test and slot 1 the expected one; CheckRoundTrip and
  // ExportRoundTripFault use the same slots, so a reference obtained earlier is reset by the next
  // Cleared of its slot.
  static std::array<DataMatrix, 2> matrices;
  // Reset to a value-initialised matrix, so nothing left by the previous input can match or
  // differ.
  matrices[which] = DataMatrix{};
  return matrices[which];
}

// The reader's matrix must first pass the reading-independent bounds of DataMatrixFault; only then
// is it compared with the rules' reading.
Fault CheckReader(std::string_view bytes, bool textTable) {
  DataMatrix* data = &Cleared(0);
  const ReadReport report = ReadDataText(bytes, textTable, *data);
  if (Fault fault = DataMatrixFault(*data, report)) return fault;
  DataMatrix* expected = &Cleared(1);
  const ReadReport expectedReport = textTable ? RefTextTable(bytes, *expected) : RefNative(bytes, *expected);
  return SameReading(*data, report, *expected, expectedReport);
}

// ----- bytes as numbers and choices -----

class Bytes {
 public:
  // Reads the input as a stream of numbers and choices; past the end every byte reads as 0, so a
  // short input never makes a caller fail.
  explicit Bytes(std::string_view bytes) : bytes_(bytes) {}
  bool Empty() const { return position_ >= bytes_.size(); }
  unsigned Byte() { return Empty() ? 0 : static_cast<unsigned char>(bytes_[position_++]); }
  // Two bytes, giving 0 to 65535.
  unsigned Word() { return Byte() | (Byte() << 8); }
  // Eight bytes, the first as the lowest, with zeros once the input runs out.
  std::uint64_t Bits() {
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits |= static_cast<std::uint64_t>(Byte()) << (8 * i);
    return bits;
  }
  // Takes everything not yet read and moves the position to the end.
  std::string_view Rest() { return Empty() ? std::string_view() : bytes_.substr(std::exchange(position_, bytes_.size())); }

 private:
  std::string_view bytes_;
  std::size_t position_ = 0;
};

// Values a session can hold: typed, read or built in; never NaN or infinite.
double ValueFrom(Bytes& in, double fallback) {
  // Edge values, picked when the kind byte is a multiple of 4.
  static constexpr double kExtremes[] = {0.0,     -0.0,    1e300,  -1e300,  1e-320,  -4.9e-324, 1.7976931348623157e308,
                                         2.2250738585072014e-308, 1e36, 1e37, -1e37, NO_VALUE, 0.0005,  0.0015,
                                         2.5,     -2.5,    123456789.123456789, 1e-12, 0.1, 1e15 + 0.5};
  // An exhausted input yields the caller's fallback, so short inputs still give defined values.
  if (in.Empty()) return fallback;
  const unsigned kind = in.Byte();
  // Kind 0 mod 4 picks from the table by kind/4; kind 1 gives a multiple of 1/8: a word of 0 gives
  // -4096 and 65535 gives 4095.875.
  if (kind % 4 == 0) return kExtremes[(kind / 4) % std::size(kExtremes)];
  if (kind % 4 == 1) return static_cast<double>(static_cast<int>(in.Word()) - 32768) / 8.0;
  const std::uint64_t bits = in.Bits();
  double x = 0;
  std::memcpy(&x, &bits, sizeof x);
  // Any NaN or infinite bit pattern is replaced by its top 53 bits as an integer, which is always
  // finite.
  return std::isfinite(x) ? x : static_cast<double>(bits >> 11);
}

// ----- the number rules, written again -----

// [sign] (digits [. digits?] | . digits) [(e|E) [sign] digits]
bool RefIsNumberText(std::string_view t, long long& order) {
  // Besides checking the grammar, derives the decimal order of the value: "123" has its first
  // nonzero digit at place 0 of 3 integer digits, giving order 2; "0.0045e2" has it at place 3
  // after one integer digit, giving 1 - 1 - 3 + 2 = -1, and the value 0.45 is indeed about 10^-1.
  std::size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  std::size_t digits = 0;
  long long firstNonzero = 0;  // decimal order of the first nonzero digit
  bool nonzero = false;
  long long place = 0;  // digits before the point seen so far
  for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i, ++digits, ++place)
    if (!nonzero && t[i] != '0') nonzero = true, firstNonzero = place;
  const long long integerDigits = place;
  if (i < t.size() && t[i] == '.') {
    ++i;
    long long after = 0;
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i, ++digits) {
      ++after;
      if (!nonzero && t[i] != '0') nonzero = true, firstNonzero = integerDigits + after - 1;
    }
  }
  // No mantissa digit at all ("+", ".", "-.e5") is not a number.
  if (digits == 0) return false;
  long long exponent = 0;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
    std::size_t expDigits = 0;
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i, ++expDigits)
      exponent = std::min(exponent * 10 + (t[i] - '0'), 100'000'000LL);
    if (expDigits == 0) return false;
    if (negative) exponent = -exponent;
  }
  // The value is about 10^order: order of the first nonzero digit plus the exponent.
  order = nonzero ? (integerDigits - 1 - firstNonzero) + exponent : -1'000'000'000LL;
  // Any byte left after the grammar's last part rejects the text.
  return i == t.size();
}

// The display of x as the grid and the list show it: no NaN or infinity
// text, at most 26 characters, INF beyond 1e36, empty for NO_VALUE, and
// otherwise a number that reads back (close to x in fixed form).
Fault DisplayFault(double x, bool integer, int width, int decimals) {
  // Checks FormatNumber's text for x at one width and decimals setting against the display rules.
  const std::string shown = FormatNumber(integer, width, decimals, x);
  const std::string where = "FormatNumber(" + std::to_string(integer) + ", " + std::to_string(width) + ", " +
                            std::to_string(decimals) + ", " + Shortest(x) + ") = " + Quoted(shown);
  // 26 characters is the bound for any value, setting or width.
  if (shown.size() > 26) return where + ": longer than 26 characters";
  if (x == NO_VALUE) return shown.empty() ? Fault() : where + ": NO_VALUE must show empty";
  // Beyond 1e36 the text must be exactly "  INF" or " -INF", leading spaces included.
  if (std::fabs(x) > 1e36) return shown == (x > 0 ? "  INF" : " -INF") ? Fault() : where + ": expected INF";
  if (HasNonFiniteText(shown)) return where + ": non-finite text";
  // The display is normalised as typed text would be before it is read back.
  const auto back = ReadNumber(NormalizeNumberText(shown));
  if (!back) return where + ": does not read back as a number";
  // Only fixed-form texts are held to closeness; an exponent-form text needs only to read back.
  if (shown.find('E') == std::string::npos) {
    // The decimals shown are clamped to the width less 3, with the width itself held to 3..14:
    // width 10 with 9 decimals allows 7, so the text may differ from x by 0.5e-7 plus a relative
    // 1e-15; an integer display allows 0.5.
    const int d = integer ? 0 : std::clamp(decimals, 0, std::clamp(width, 3, 14) - 3);
    const double allowed = 0.5 * std::pow(10.0, -d) * (1 + 1e-9) + std::fabs(x) * 1e-15;
    if (std::fabs(*back - x) > allowed) return where + ": reads back as " + Shortest(*back);
  }
  return std::nullopt;
}

// ----- sessions for the typed texts -----

UiPort& QuietUi() {
  // One silent UI serves every session; Prototype builds each App on it.
  static testing::SilentUi ui;
  return ui;
}

// One session per menu item and mode, built once and copied for each input
// so that every input starts from the same state.
const App& Prototype(std::size_t scenario) {
  // Keyed by scenario: scenario / 2 picks the menu item and an odd scenario also switches to
  // Statistics mode where the view allows the switch.
  static std::map<std::size_t, std::unique_ptr<App>> sessions;
  auto& session = sessions[scenario];
  // Built on first use only, so each scenario pays its menu command once.
  if (!session) {
    const auto items = MenuItems();
    session = std::make_unique<App>(QuietUi(), 1);
    session->MenuCommand(std::string(items[scenario / 2 % items.size()]));
    if (scenario % 2 == 1 && session->view.modeSwitchEnabled) session->ModeSwitchClicked(CalcMode::Statistics);
  }
  return *session;
}

Fault TypedInSession(unsigned scenario, unsigned action, const std::string& text) {
  // One place for the session of every input: a new one each time would
  // cost more in fresh pages than the typing itself.
  static std::optional<App> session;
  // The previous input's App is destroyed before the copy is made in the same storage.
  session.reset();
  // The scenario is reduced modulo twice the item count, so at most that many prototypes exist:
  // with 35 items scenario 75 becomes 5, the third item in Statistics mode.
  App& app = session.emplace(Prototype(scenario % (2 * MenuItems().size())));
  // Collects the grid rows whose registry entry takes input.
  std::vector<int> inputRows;
  for (int r = 0; r < static_cast<int>(app.view.grid.size()); ++r)
    if (app.reg[app.view.grid[r].entry].input) inputRows.push_back(r);
  std::string what;
  // Action mod 4 of 0 to 2 types the text into a parameter chosen by action / 4; 3, or no input
  // rows, types it as a data value in one of three edit modes if editing is on; otherwise nothing
  // is typed and only AppFault runs.
  if (action % 4 != 3 && !inputRows.empty()) {
    const int row = inputRows[action / 4 % inputRows.size()];
    what = "set #" + std::to_string(app.view.grid[row].entry);
    app.SelectGridRow(row);
    app.SetParameterEditorText(text);
    app.ConfirmParameterEdit();
  } else if (app.view.dataEditingEnabled) {
    const EditMode modes[] = {EditMode::Add, EditMode::AddUnder, EditMode::Change};
    app.SetEditMode(modes[action / 4 % 3]);
    what = "value";
    app.SetValueEditorText(text);
    app.StoreEditedValue();
  }
  // The message names what was typed, where, and under which title.
  if (Fault fault = AppFault(app)) return "after " + what + " " + Quoted(text) + " in " + Quoted(app.title) + ": " + *fault;
  return std::nullopt;
}

// ----- the script words, written again -----

bool ScriptBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Blank lines and lines whose first non-blank is '#' give no words, not nullopt; a quote takes
// everything to the next quote, blanks included, and an unclosed one gives nullopt. A quote inside
// an unquoted word stays in it: a"b c gives a"b and c, while "x"y gives x and y.
std::optional<std::vector<std::string>> RefScriptWords(std::string_view line) {
  std::vector<std::string> words;
  std::size_t i = line.find_first_not_of(" \t\r\n");
  // '#' marks a comment only as the first non-blank byte.
  if (i == std::string_view::npos || line[i] == '#') return words;
  while (i < line.size()) {
    if (ScriptBlank(line[i])) {
      ++i;
    } else if (line[i] == '"') {
      const std::size_t close = line.find('"', i + 1);
      if (close == std::string_view::npos) return std::nullopt;
      words.emplace_back(line.substr(i + 1, close - i - 1));
      i = close + 1;
    } else {
      const std::size_t end = std::min(line.find_first_of(" \t\r\n", i), line.size());
      words.emplace_back(line.substr(i, end - i));
      i = end;
    }
  }
  return words;
}

// The words back as a line that splits into them again; nullopt when a
// word cannot be written (a quote together with a blank, or an empty word
// holding a quote...).
std::optional<std::string> Joined(const std::vector<std::string>& words) {
  // Quotes a word when it is empty, holds a blank, or is a first word starting with '#'; such a
  // word cannot also hold a quote, since the quote would end it early.
  std::string line;
  for (std::size_t w = 0; w < words.size(); ++w) {
    const std::string& word = words[w];
    const bool hasQuote = word.find('"') != std::string::npos;
    const bool hasBlank = word.find_first_of(" \t\r\n") != std::string::npos;
    const bool needsQuotes = word.empty() || hasBlank || (w == 0 && word[0] == '#');
    // A word starting with a quote cannot be written bare either: "ab would open a quoted word
    // instead.
    if (hasQuote && (needsQuotes || word[0] == '"')) return std::nullopt;
    if (w > 0) line += ' ';
    line += needsQuotes ? "\"" + word + "\"" : word;
  }
  return line;
}

// Step name to count of fixed arguments; RefGroups and StepsFault both take their grouping from
// this table.
const std::map<std::string, int>& StepArity() {
  static const std::map<std::string, int> arity{
      {"menu", 1},     {"set", 2},       {"mode", 1},        {"lang", 0},        {"decimals", 2},
      {"open", 1},     {"save", 0},      {"save-as", 1},     {"new-xi", 0},      {"new-all", 0},
      {"column", 1},   {"select", 1},    {"edit-mode", 1},   {"value", 1},       {"delete", 0},
      {"show", 0},     {"graph", 1},     {"print-table", 1}, {"print-graph", 1}, {"time", 1},
      {"import", 1},   {"paste", 1},     {"paste-matrix", 2}, {"export", 1},     {"copy", 0},
      {"undo", 0},     {"redo", 0},
      {"subgroups", 1}, {"limits", 3},   {"confidence", 1},  {"plan", 2},        {"report", 0},
      {"distribution", 1}, {"report-field", 2},
      {"study-open", 1}, {"study-save", 1}, {"study-subgroups", 1}, {"study-goal", 1}, {"study-limits", 4},
      {"study", 0},
      {"binomial", 0}, {"poisson", 0},
  };
  return arity;
}

// The word after a step's arguments that the step takes as well: a method
// after `subgroups M`, any word but a step name after `report` and
// `study-subgroups M`, a number (as a whole word) after `binomial` and
// `poisson`.
bool RefTakesExtra(const std::string& step, const std::string& word) {
  // Only these five words are taken after `subgroups M`.
  static const std::set<std::string> methods{"pooled", "rbar", "sbar", "mr", "mrmedian"};
  if (step == "subgroups") return methods.count(word) > 0;
  // Any non-step word is taken, so `report x show` is two steps, the first with x; `report report`
  // is two reports.
  if (step == "report" || step == "study-subgroups") return StepArity().count(word) == 0;
  if (step == "binomial" || step == "poisson") {
    double value = 0;
    // The whole word must parse, so "5x" is left for the next step.
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    return !word.empty() && ec == std::errc() && end == word.data() + word.size();
  }
  return false;
}

// Whether the words form whole steps of the step table.
bool RefGroups(const std::vector<std::string>& words) {
  // Greedy from the left: a step name, its fixed arguments (which may be any words, step names
  // included), then one optional word if RefTakesExtra accepts it. "subgroups 5 rbar show" gives
  // `subgroups 5 rbar` and `show`.
  for (std::size_t i = 0; i < words.size();) {
    const auto arity = StepArity().find(words[i]);
    // Fails on an unknown name or too few words for the arguments: "limits 1 2" has 3 words, and 0
    // + 3 is not below 3.
    if (arity == StepArity().end() || i + arity->second >= words.size()) return false;
    const std::size_t next = i + 1 + arity->second;
    i = next < words.size() && RefTakesExtra(words[i], words[next]) ? next + 1 : next;
  }
  return true;
}

// Holds each step built by the code under test to the table: a known name, the fixed count or one
// more accepted word, the optional word taken whenever it was there, and all steps flattened
// giving back exactly the words.
Fault StepsFault(const std::vector<std::string>& words, const std::vector<Step>& steps) {
  std::vector<std::string> flat;
  for (std::size_t s = 0; s < steps.size(); ++s) {
    const Step& step = steps[s];
    const auto arity = StepArity().find(step.empty() ? std::string() : step[0]);
    if (arity == StepArity().end()) return "a step named " + Quoted(step.empty() ? "" : step[0]);
    const std::size_t fixed = 1 + static_cast<std::size_t>(arity->second);
    // The extra word counts only when the step has exactly one more word and that word is one the
    // step takes.
    const bool extra = step.size() == fixed + 1 && RefTakesExtra(step[0], step.back());
    if (step.size() != fixed && !extra) return "step " + step[0] + " with a wrong argument count";
    // A word the step could take must not start the next step.
    if (!extra && s + 1 < steps.size() && RefTakesExtra(step[0], steps[s + 1][0]))
      return "step " + step[0] + " left its optional word " + Quoted(steps[s + 1][0]);
    flat.insert(flat.end(), step.begin(), step.end());
  }
  // Order and content both matter, so dropped, added or reordered words show here.
  if (flat != words) return "the steps do not give back the words";
  return std::nullopt;
}

}  // namespace

// ----- shared properties -----

std::span<const std::string_view> MenuItems() {
  // Every main-menu item that runs a Computation, in the menu's order.
  static constexpr std::string_view kItems[] = {
      "CiselneCharakteristiky", "TestStabilityProcesu", "TestNormalitySouboruSK", "TestNormalitySouboruAD",
      "TestNormalitySouboruSW", "TestOdlehlychHodnot", "TestCentrovaniProcesu", "TestNezavislostiDat",
      "TestCpmMiJeT1", "TestMiNeT", "TestCpmMiJeT2", "TestCpmH", "TolSym", "TolNeSym", "TolUSL_inf", "TolLSL_inf",
      "TolUSL_T", "TolLSL_T", "TolLSL_T_0", "ClementsovaMetoda1", "CastagliolovaMetoda1", "IntervalovyOdhadCpk1",
      "KusovaVyroba1", "CppCpt", "Atributy", "ZtrFunN_tolS", "ZtrFunN_tolN", "ZtrFunS_tol", "ZtrFunL_tol",
      "TestStabilityProcesu2", "TestMultiNormality", "TestCentrovaniProcesuMulti", "MultiMCpm",
      "MultiOdlehleHodnoty", "VektoryCpmCpk",
  };
  return kItems;
}

// Only the five messages above are known.
bool IsReaderMessage(const std::string& message) {
  for (const char* known : {READ_ERROR, BAD_K, BAD_N, BAD_MATRIX, BAD_COLUMN_COUNT})
    if (message == known) return true;
  return false;
}

// Bounds any reading must keep, whatever the file rules say: outcome and message agree, messages
// are known, counts and column count are in range, and every limit and every value slot is finite.
Fault DataMatrixFault(const DataMatrix& data, const ReadReport& report) {
  if ((report.outcome == ReadOutcome::Ok) != report.message.empty())
    return "outcome and message disagree: " + Quoted(report.message);
  if (report.outcome != ReadOutcome::Ok && !IsReaderMessage(report.message))
    return "unknown message " + Quoted(report.message);
  // READ_ERROR appears under ReadError and only there.
  if ((report.outcome == ReadOutcome::ReadError) != (report.message == READ_ERROR))
    return "message " + Quoted(report.message) + " under the wrong outcome";
  // tooManyRows belongs to an Ok reading that kept exactly MAX_VALUES rows.
  if (report.tooManyRows && (report.outcome != ReadOutcome::Ok || report.dataCount != MAX_VALUES))
    return "too many rows reported without 1000 rows kept";
  if (report.dataCount < 0 || report.dataCount > MAX_VALUES) return "data count " + std::to_string(report.dataCount);
  if (data.columnCount < 1 || data.columnCount > MAX_COLUMNS) return "k = " + std::to_string(data.columnCount);
  // Slot 0 and cells past the counts are checked too, so every cell of the block must be finite.
  for (int j = 0; j <= MAX_COLUMNS; ++j) {
    if (data.count[j] < 0 || data.count[j] > MAX_VALUES)
      return "count of column " + std::to_string(j) + " = " + std::to_string(data.count[j]);
    // Columns beyond the ones read must have zero counts.
    if (j > data.columnCount && data.count[j] != 0) return "a count beyond the columns read";
    for (double limit : {data.LSL[j], data.T[j], data.USL[j]})
      if (!std::isfinite(limit)) return "limit of column " + std::to_string(j) + " = " + Shortest(limit);
    for (int i = 0; i <= MAX_VALUES; ++i)
      if (!std::isfinite(data.values[j][i]))
        return "value [" + std::to_string(j) + "][" + std::to_string(i) + "] = " + Shortest(data.values[j][i]);
  }
  return std::nullopt;
}

// Looks for words starting at a non-letter, case-folded: "nan" as a whole word is a fault, so
// "1nan" is and "nano" is not; "inf" and "infinity" are faults except the exact uppercase word
// "INF" the display uses beyond 1e36, so "Inf", "-inf" and "INFINITY" are faults.
bool HasNonFiniteText(std::string_view text) {
  auto lower = [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); };
  // Stops when fewer than three bytes remain, since no shorter word can match.
  for (std::size_t i = 0; i + 3 <= text.size(); ++i) {
    if (i > 0 && IsLetter(static_cast<unsigned char>(text[i - 1]))) continue;
    std::string word;
    for (std::size_t j = i; j < text.size() && IsLetter(static_cast<unsigned char>(text[j])); ++j) word += lower(text[j]);
    if (word == "nan") return true;
    if (word == "inf" || word == "infinity") {
      if (text.substr(i, 3) != "INF" || word.size() != 3) return true;
    }
  }
  return false;
}

// State a session must keep after any action: data in bounds with finite values and limits, the
// grid matching the registry under the display rules, the value list matching ValueListLine line
// by line, selections in range, no non-finite texts, and the tolerance flag matching the current
// computation.
Fault AppFault(const App& app) {
  const DataMatrix& data = app.data;
  if (data.columnCount < 1 || data.columnCount > MAX_COLUMNS) return "k = " + std::to_string(data.columnCount);
  if (data.activeColumn < 1 || data.activeColumn > data.columnCount)
    return "active column " + std::to_string(data.activeColumn) + " of " + std::to_string(data.columnCount);
  if (data.loadedColumn < 0 || data.loadedColumn > MAX_COLUMNS) return "loaded column " + std::to_string(data.loadedColumn);
  for (int j = 1; j <= MAX_COLUMNS; ++j) {
    if (data.count[j] < 0 || data.count[j] > MAX_VALUES)
      return "count of column " + std::to_string(j) + " = " + std::to_string(data.count[j]);
    // Unlike DataMatrixFault, only values up to each column's count must be finite.
    for (int i = 1; i <= data.count[j]; ++i)
      if (!std::isfinite(data.values[j][i]))
        return "X[" + std::to_string(j) + "][" + std::to_string(i) + "] = " + Shortest(data.values[j][i]);
    for (double limit : {data.LSL[j], data.T[j], data.USL[j]})
      if (!std::isfinite(limit)) return "a limit of column " + std::to_string(j) + " = " + Shortest(limit);
  }
  const ActiveColumn& col = app.col;
  if (col.count < 0 || col.count > MAX_VALUES) return "data count " + std::to_string(col.count);
  // Both n values must fit in 0..65535.
  if (col.n < 0 || col.n > 65535) return "n = " + std::to_string(col.n);
  if (col.typedN < 0 || col.typedN > 65535) return "typed n = " + std::to_string(col.typedN);
  // In Sample mode the data count and n must agree.
  if (app.Sample() && col.n != col.count)
    return "Sample mode with n = " + std::to_string(col.n) + " and " + std::to_string(col.count) + " values";
  for (int i = 1; i <= col.count; ++i)
    if (!std::isfinite(col.X[i])) return "X[" + std::to_string(i) + "] = " + Shortest(col.X[i]);

  const int rows = app.resultView.rowCount;
  // The grid shows from 1 to 16 rows, exactly one per result row.
  if (rows < 1 || rows > 16) return "ResultRowCount = " + std::to_string(rows);
  if (static_cast<int>(app.view.grid.size()) != rows) return "the grid shows " + std::to_string(app.view.grid.size()) + " rows of " + std::to_string(rows);
  for (int r = 0; r < rows; ++r) {
    const GridRow& row = app.view.grid[r];
    if (row.entry < 1 || row.entry > REGISTRY_SIZE) return "grid row " + std::to_string(r) + " shows entry " + std::to_string(row.entry);
    const double v = app.reg[row.entry].value;
    const std::string where = "row " + std::to_string(r + 1) + " (#" + std::to_string(row.entry) + " " +
                              Quoted(row.name) + ") value " + Shortest(v) + " shown as " + Quoted(row.value);
    if (std::isnan(v)) return where + ": NaN";
    // A row shows empty when its value is NO_VALUE and in no other case.
    if (v == NO_VALUE ? !row.value.empty() : row.value.empty()) return where + ": NO_VALUE and only it shows empty";
    if (std::fabs(v) > 1e36) {
      if (row.value != (v > 0 ? "  INF" : " -INF")) return where + ": beyond 1e36 must show INF";
    } else if (v != NO_VALUE) {
      if (HasNonFiniteText(row.value) || !ReadNumber(NormalizeNumberText(row.value))) return where + ": not a number";
    }
    if (HasNonFiniteText(row.name) || HasNonFiniteText(row.symbol)) return where + ": non-finite text in the name";
  }
  // The current grid row must be one of the rows shown.
  if (app.view.gridCurrentRow < 0 || app.view.gridCurrentRow >= rows) return "grid row " + std::to_string(app.view.gridCurrentRow) + " selected";

  // One list line per value of the active column.
  if (static_cast<int>(app.view.listLines.size()) != col.count)
    return "the value list has " + std::to_string(app.view.listLines.size()) + " lines for " + std::to_string(col.count) + " values";
  for (int i = 1; i <= col.count; ++i)
    if (app.view.listLines[i - 1] != ValueListLine(i, col.X[i], app.format))
      return "list line " + std::to_string(i) + " " + Quoted(app.view.listLines[i - 1]) + " does not show " + Shortest(col.X[i]);
  if (app.view.listSelection < 0 || app.view.listSelection > col.count)
    return "list line " + std::to_string(app.view.listSelection) + " selected of " + std::to_string(col.count);
  if (HasNonFiniteText(app.view.edit2) || HasNonFiniteText(app.view.edit3))
    return "editor texts " + Quoted(app.view.edit2) + ", " + Quoted(app.view.edit3);
  // The title is searched for "nan" and "NAN" as plain substrings, so either anywhere, even inside
  // a longer word, is reported.
  if (app.title.find("nan") != std::string::npos || app.title.find("NAN") != std::string::npos) return "title " + Quoted(app.title);

  // A tolerance Computation keeps the user's limits aside on every run;
  // every other menu command has put them back.
  const bool toleranceComputation = app.current == NormalTwoSided || app.current == NormalOneSided;
  if (app.tolerancesSaved != toleranceComputation)
    return std::string("TolerancesSaved is ") + (app.tolerancesSaved ? "set" : "clear") + " under " + Quoted(app.title);
  // The saved tolerances may be any value except NaN.
  for (double saved : {app.saved.USL, app.saved.LSL, app.saved.T})
    if (std::isnan(saved)) return "a saved tolerance is NaN";
  return std::nullopt;
}

// Runs the current computation on a copy, so the session under test is left as it was, and
// requires every registry entry 1..REGISTRY_SIZE to be free of NaN afterwards.
Fault ComputationFault(const App& app) {
  // A session with no current computation has nothing to run.
  if (app.current == nullptr) return std::nullopt;
  App copy(app);
  copy.current(copy);
  for (int entry = 1; entry <= REGISTRY_SIZE; ++entry) {
    if (std::isnan(copy.reg.v(entry)))
      return "the Computation of " + Quoted(copy.title) + " leaves NaN in entry #" + std::to_string(entry) + " " +
             Quoted(copy.reg[entry].name) + (copy.Sample() ? "" : " in Statistics mode");
  }
  return std::nullopt;
}

// Checks every text of the printed table page, and, when the graph is enabled, every text the
// graph window draws and the six labels of the printed graph page.
Fault DrawnTextFault(App& app) {
  for (const PageOp& op : BuildTablePage(app.view).ops) {
    const auto* text = std::get_if<PageText>(&op);
    if (text == nullptr) continue;
    // The page title is held only to the "nan" substring, every other text to HasNonFiniteText.
    const bool isTitle = text->text == app.view.titleText;
    if (isTitle ? text->text.find("nan") != std::string::npos : HasNonFiniteText(text->text))
      return "printed table text " + Quoted(text->text);
  }
  if (!app.view.graphEnabled) return std::nullopt;
  TextCanvas canvas;
  GraphLabels labels;
  DrawGraphWindow(app, canvas, labels);
  for (const std::string& text : canvas.texts)
    if (HasNonFiniteText(text)) return "graph text " + Quoted(text) + " under " + Quoted(app.title);
  // The labels are checked as they appear on the shifted printed page.
  const GraphPage printed = ShiftedGraphPage(NormalGraphPage(labels), true);
  for (int i = 1; i <= 6; ++i)
    if (HasNonFiniteText(printed.labels.label[i].text))
      return "graph label " + std::to_string(i) + " " + Quoted(printed.labels.label[i].text) + " under " + Quoted(app.title);
  return std::nullopt;
}

// ----- the targets -----

Fault CheckNativeReader(std::string_view bytes) { return CheckReader(bytes, false); }

Fault CheckTextTableReader(std::string_view bytes) { return CheckReader(bytes, true); }

// The first byte picks the session scenario, the second the action, and the rest is the typed
// text.
Fault CheckTypedNumber(std::string_view bytes) {
  Bytes in(bytes);
  const unsigned scenario = in.Byte();
  const unsigned action = in.Byte();
  const std::string text(in.Rest());

  const std::optional<double> read = ReadNumber(text);
  long long order = 0;
  const bool grammar = RefIsNumberText(text, order);
  // An accepted text must give a finite value, lie within the number grammar, have a shortest text
  // that reads back to the same value, and not read as nonzero below order -330.
  if (read) {
    if (!std::isfinite(*read)) return "ReadNumber(" + Quoted(text) + ") = " + Shortest(*read);
    if (!grammar) return "ReadNumber accepts " + Quoted(text) + " outside the number grammar";
    if (ReadNumber(Shortest(*read)) != read) return "the shortest text of " + Shortest(*read) + " reads differently";
    // "1e-400" has order -400, so it must read as 0 if it is accepted.
    if (order < -330 && *read != 0) return Quoted(text) + " below the smallest double reads as " + Shortest(*read);
  } else if (grammar && order < 307) {
    return "ReadNumber refuses " + Quoted(text) + " of order " + std::to_string(order);
  }

  // ReadTypedNumber may rewrite the text it is given, so it works on a copy.
  std::string typed = text;
  const std::optional<double> value = ReadTypedNumber(typed);
  if (read) {
    // A text ReadNumber already takes must come back unchanged, with the same value.
    if (value != read || typed != text) return "ReadTypedNumber changes an exact number " + Quoted(text);
  } else {
    // Otherwise the text becomes NormalizeNumberText's: no spaces or commas, and only the spaces
    // removed, so "1 234,5" of 7 bytes must normalise to 6 bytes.
    const std::string normal = NormalizeNumberText(text);
    if (typed != normal) return "ReadTypedNumber leaves " + Quoted(typed) + " for " + Quoted(text);
    if (normal.find_first_of(" ,") != std::string::npos || normal.size() + std::count(text.begin(), text.end(), ' ') != text.size())
      return "NormalizeNumberText(" + Quoted(text) + ") = " + Quoted(normal);
    // An empty normalised text gives no value.
    if (value != (normal.empty() ? std::nullopt : ReadNumber(normal))) return "ReadTypedNumber disagrees with ReadNumber on " + Quoted(normal);
  }
  if (value) {
    // The display of the value is checked at width 14 plain and, below 1e9, as an integer, then at
    // width 10 with at most 6 decimals.
    for (int decimals : {0, 1, 3, 6, 9, EXPONENT_FORM}) {
      // Integer entries are counts and indices, all below 65536; their
      // display has no exponent form, so it only holds in that range.
      for (bool integer : {false, true})
        if (!integer || std::fabs(*value) < 1e9)
          if (Fault fault = DisplayFault(*value, integer, 14, decimals)) return fault;
      if (Fault fault = DisplayFault(*value, false, 10, std::min(decimals, 6))) return fault;
    }
  }
  // A session costs a hundred times the reading; one input in eight goes
  // through one, so that the reading itself gets most of the executions.
  if (action % 8 != 0) return std::nullopt;
  // action / 8 passes on the higher bits, which then choose the kind of edit and its row or mode.
  return TypedInSession(scenario, action / 8, text);
}

// For each line: SplitScriptLine must agree with the line rules, a rejoined line must split the
// same way, GroupSteps must succeed exactly when RefGroups does and give valid steps, and
// ParseCommandLine must refuse exactly the lines the option scan below finds malformed.
Fault CheckScriptParser(std::string_view bytes) {
  std::vector<Step> steps;
  std::size_t start = 0;
  int lineNumber = 0;
  // Lines as the script runner reads them: at line feeds, the last one
  // without its line feed.
  while (start < bytes.size()) {
    // Lines end at LF and the last line may lack one; a final LF gives no empty extra line.
    const std::size_t end = std::min(bytes.find('\n', start), bytes.size());
    const std::string_view line = bytes.substr(start, end - start);
    // Steps accumulate over the lines; a line whose grouping fails has its steps removed again.
    start = end + 1;
    ++lineNumber;
    const std::string where = "line " + std::to_string(lineNumber) + " " + Quoted(line);

    const auto words = SplitScriptLine(line);
    if (words != RefScriptWords(line)) return where + ": the words differ from the line rules";
    // A line with an unclosed quote has no words to go on with.
    if (!words) continue;
    if (const auto again = Joined(*words)) {
      if (SplitScriptLine(*again) != words) return where + ": written again as " + Quoted(*again) + " it splits differently";
    }
    const std::size_t before = steps.size();
    const std::optional<std::string> why = GroupSteps(*words, steps);
    // A reason means failure and RefGroups true means success, so equal truth values mean the two
    // disagree.
    if (why.has_value() == RefGroups(*words)) return where + ": grouping " + (why ? "fails: " + *why : "succeeds") + " against the step table";
    if (why) {
      // Drops whatever GroupSteps appended before it failed.
      steps.resize(before);
      continue;
    }
    // Only this line's steps are checked.
    if (Fault fault = StepsFault(*words, {steps.begin() + static_cast<std::ptrdiff_t>(before), steps.end()}))
      return where + ": " + *fault;

    CliOptions options;
    const std::optional<std::string> commandLine = ParseCommandLine(*words, options);
    std::size_t firstStep = 0;
    bool malformed = false;
    // Leading options as the rules state them: --json alone, --seed and --script each with the
    // next word, a seed that must parse whole as an unsigned 64-bit number; the first other word
    // starts the steps. "--seed 12 --json show" leaves `show`; "--seed x show" and a final
    // "--script" are malformed.
    for (; firstStep < words->size(); ++firstStep) {
      const std::string& w = (*words)[firstStep];
      if (w == "--json") continue;
      if (w != "--seed" && w != "--script") break;
      if (++firstStep == words->size()) {
        malformed = true;
        break;
      }
      if (w == "--seed") {
        const std::string& number = (*words)[firstStep];
        std::uint64_t seed = 0;
        const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), seed);
        if (number.empty() || ec != std::errc() || ptr != number.data() + number.size()) malformed = true;
        if (malformed) break;
      }
    }
    const std::vector<std::string> rest(words->begin() + static_cast<std::ptrdiff_t>(std::min(firstStep, words->size())), words->end());
    // Whatever follows the options must group into whole steps.
    if (!malformed && !RefGroups(rest)) malformed = true;
    // A value from ParseCommandLine is its reason for refusing.
    if (commandLine.has_value() != malformed) return where + ": the command line is " + (commandLine ? "refused: " + *commandLine : "accepted");
    if (!malformed) {
      if (Fault fault = StepsFault(rest, options.steps)) return where + " as a command line: " + *fault;
    }
  }
  return std::nullopt;
}

// Builds a matrix from the bytes, writes it as a native file, reads it back, and requires counts,
// the data count and every limit and value to return equal.
Fault CheckRoundTrip(std::string_view bytes) {
  Bytes in(bytes);
  DataMatrix* data = &Cleared(0);
  // From 1 to MAX_COLUMNS columns.
  data->columnCount = 1 + static_cast<int>(in.Byte() % MAX_COLUMNS);
  FormatSettings settings;
  const unsigned decimals = in.Byte() % 8;
  // Byte values 0 to 6 are decimals; 7 asks for the exponent form.
  settings.elementDecimals = decimals == 7 ? EXPONENT_FORM : static_cast<int>(decimals);
  // Counts up to 1000, but together no more values than the input could
  // fill: a short input makes a small file, so that the fuzzer spends its
  // time on variety rather than on long files. The data count adds rows of
  // its own when it exceeds every column's count.
  std::size_t budget = 4 + bytes.size() / 24;
  // The budget is 4 plus one value per 24 input bytes: a 100-byte input allows 8, so dataCount is
  // at most 8 and the columns share what remains of those 8 values.
  const int dataCount = static_cast<int>(std::min<std::size_t>(in.Word() % (MAX_VALUES + 1), budget));
  for (int j = 1; j <= data->columnCount; ++j) {
    data->count[j] = static_cast<int>(std::min<std::size_t>(in.Word() % (MAX_VALUES + 1), budget));
    // Each count is at most the budget left, so the subtraction never goes below zero.
    budget -= static_cast<std::size_t>(data->count[j]);
  }
  for (int j = 1; j <= data->columnCount; ++j) {
    // Once the input runs out, the limits become -j, 0 and j and the values j + i/1000.
    data->LSL[j] = ValueFrom(in, -j);
    data->T[j] = ValueFrom(in, 0);
    data->USL[j] = ValueFrom(in, j);
    for (int i = 1; i <= data->count[j]; ++i) data->values[j][i] = ValueFrom(in, j + i * 0.001);
  }

  const std::string text = NativeFileText(*data, dataCount, settings);
  // A written file holds printable ASCII plus CR and LF, nothing else.
  for (unsigned char c : text)
    if (c > 126 || (c < ' ' && c != '\r' && c != '\n')) return "the file holds the byte " + std::to_string(c);
  DataMatrix* back = &Cleared(1);
  const ReadReport report = ReadDataText(text, false, *back);
  if (report.outcome != ReadOutcome::Ok) return "a written file reads with " + Quoted(report.message);
  if (report.dataCount != dataCount) return "data count " + std::to_string(report.dataCount) + " read for " + std::to_string(dataCount);
  if (back->columnCount != data->columnCount) return "k changes";
  for (int j = 1; j <= data->columnCount; ++j) {
    if (back->count[j] != data->count[j]) return "count of column " + std::to_string(j) + " changes";
    if (back->LSL[j] != data->LSL[j] || back->T[j] != data->T[j] || back->USL[j] != data->USL[j])
      return "limits of column " + std::to_string(j) + " change: " + Shortest(data->LSL[j]) + " " + Shortest(data->T[j]) +
             " " + Shortest(data->USL[j]) + " read as " + Shortest(back->LSL[j]) + " " + Shortest(back->T[j]) + " " +
             Shortest(back->USL[j]);
    for (int i = 1; i <= data->count[j]; ++i)
      if (back->values[j][i] != data->values[j][i])
        return "X[" + std::to_string(j) + "][" + std::to_string(i) + "] = " + Shortest(data->values[j][i]) +
               " reads back as " + Shortest(back->values[j][i]);
  }
  return std::nullopt;
}

namespace {

// A refused import only needs nonnegative positions in its problem; an accepted table needs
// 1..MAX_COLUMNS columns, limits either absent or one set per column, at most MAX_VALUES values
// per column, and finite values and limits.
Fault ImportedTableFault(const io::ImportResult& result) {
  if (!result.table) {
    const io::ImportProblem& p = result.problem;
    if (p.row < 0 || p.column < 0 || p.count < 0) return "a refusal names a negative position or count";
    return std::nullopt;
  }
  const io::ImportedTable& table = *result.table;
  if (table.columns.empty() || table.columns.size() > MAX_COLUMNS)
    return std::to_string(table.columns.size()) + " columns accepted";
  if (!table.limits.empty() && table.limits.size() != table.columns.size()) return "limits for another column count";
  for (std::size_t j = 0; j < table.columns.size(); ++j) {
    if (table.columns[j].values.size() > MAX_VALUES) return "a column of " + std::to_string(table.columns[j].values.size());
    for (double v : table.columns[j].values)
      if (!std::isfinite(v)) return "a value " + Shortest(v);
    if (table.limits.empty()) continue;
    const io::ColumnLimits& l = table.limits[j];
    if (!std::isfinite(l.LSL) || !std::isfinite(l.T) || !std::isfinite(l.USL)) return "a limit that is no number";
  }
  return std::nullopt;
}

// Unlike ==, tells -0.0 from 0.0; a NaN never matches anything.
bool SameNumber(double a, double b) { return a == b && std::signbit(a) == std::signbit(b); }

// The export's text of an accepted table, read again.
Fault ExportRoundTripFault(const io::ImportedTable& table) {
  // Reuses slot 0; values go in from index 1, and columns without limits keep the cleared
  // defaults.
  DataMatrix& data = Cleared(0);
  data.columnCount = static_cast<int>(table.columns.size());
  for (int k = 1; k <= data.columnCount; ++k) {
    const io::ImportedColumn& column = table.columns[static_cast<std::size_t>(k - 1)];
    data.names[k] = column.name;
    data.count[k] = static_cast<int>(column.values.size());
    std::copy(column.values.begin(), column.values.end(), data.values[k].begin() + 1);
    if (!table.limits.empty()) {
      data.LSL[k] = table.limits[static_cast<std::size_t>(k - 1)].LSL;
      data.T[k] = table.limits[static_cast<std::size_t>(k - 1)].T;
      data.USL[k] = table.limits[static_cast<std::size_t>(k - 1)].USL;
    }
  }
  // The export's text must be accepted again with the same names, counts, values and limits, signs
  // of zeros included.
  const std::string text = io::CsvText(data);
  const io::ImportResult back = io::ReadTextTable(text);
  if (!back.table) return "the exported table " + Quoted(text) + " is refused (problem " + std::to_string(static_cast<int>(back.problem.kind)) + ")";
  if (back.table->columns.size() != table.columns.size()) return "the exported table " + Quoted(text) + " has another column count";
  for (int k = 1; k <= data.columnCount; ++k) {
    const io::ImportedColumn& column = back.table->columns[static_cast<std::size_t>(k - 1)];
    if (column.name != data.names[k]) return "name " + Quoted(data.names[k]) + " read back as " + Quoted(column.name);
    if (static_cast<int>(column.values.size()) != data.count[k]) return "count of column " + std::to_string(k) + " changes";
    for (int i = 1; i <= data.count[k]; ++i)
      if (!SameNumber(column.values[static_cast<std::size_t>(i - 1)], data.values[k][i]))
        return "X[" + std::to_string(k) + "][" + std::to_string(i) + "] = " + Shortest(data.values[k][i]) + " read back as " +
               Shortest(column.values[static_cast<std::size_t>(i - 1)]);
    const io::ColumnLimits& l = back.table->limits[static_cast<std::size_t>(k - 1)];
    if (!SameNumber(l.LSL, data.LSL[k]) || !SameNumber(l.T, data.T[k]) || !SameNumber(l.USL, data.USL[k]))
      return "limits of column " + std::to_string(k) + " change";
  }
  return std::nullopt;
}

}  // namespace

Fault CheckTableImport(std::string_view bytes) {
  const io::ImportResult result = io::ReadTextTable(bytes);
  if (Fault fault = ImportedTableFault(result)) return fault;
  // Only an accepted table is exported and read again.
  return result.table ? ExportRoundTripFault(*result.table) : std::nullopt;
}

// An xlsx import is held only to the bounds of an accepted or refused table.
Fault CheckXlsxImport(std::string_view bytes) { return ImportedTableFault(io::ReadXlsx(bytes)); }

namespace {

// Accepts only well-formed UTF-8 without NUL: the lead byte gives the count of continuation bytes,
// and overlong forms, values past 0x10FFFF and surrogates are refused, so C0 80, which decodes to
// 0, fails as overlong.
bool IsValidUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    const int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    // For a multi-byte lead, a sequence running past the end fails; the (extra == 0) term keeps
    // the test from firing for a single byte.
    if (c == 0 || extra < 0 || i + static_cast<std::size_t>(extra) >= s.size() + (extra == 0)) return false;
    // 0x3F >> extra keeps the lead's payload bits: 5 for two bytes, 4 for three, 3 for four.
    std::uint32_t code = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      const auto d = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
      if ((d & 0xC0) != 0x80) return false;
      code = (code << 6) | (d & 0x3F);
    }
    const std::uint32_t least[] = {0, 0x80, 0x800, 0x10000};
    if (code < least[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += static_cast<std::size_t>(extra) + 1;
  }
  return true;
}

// Both absent, or both present with the same number and sign.
bool SameOptional(std::optional<double> a, std::optional<double> b) {
  return a.has_value() == b.has_value() && (!a || SameNumber(*a, *b));
}

// Bounds an opened study must keep: at most 16384 characteristics and 16384 skipped columns,
// columns in 1..16384, 1 to 1,048,576 values each and 50,000,000 in all, finite values, names in
// UTF-8, limits below 1e36 in magnitude with LSL below USL, and settings in range.
Fault StudyBoundsFault(const study::Study& s) {
  if (s.characteristics.size() > 16384 || s.skipped.size() > 16384) return "too many columns read";
  std::size_t total = 0;
  for (const study::Characteristic& c : s.characteristics) {
    if (c.values.empty() || c.values.size() > 1'048'576) return "a characteristic of " + std::to_string(c.values.size());
    total += c.values.size();
    if (c.column < 1 || c.column > 16384) return "column " + std::to_string(c.column);
    if (c.name && !IsValidUtf8(*c.name)) return "a name that is not UTF-8: " + Quoted(*c.name);
    for (double v : c.values)
      if (!std::isfinite(v)) return "a value " + Shortest(v);
    for (const std::optional<double>& l : {c.limits.LSL, c.limits.T, c.limits.USL})
      if (l && !(std::fabs(*l) < 1e36)) return "a limit " + Shortest(*l);
    if (c.limits.LSL && c.limits.USL && !(*c.limits.LSL < *c.limits.USL)) return "LSL not below USL";
  }
  if (total > 50'000'000) return "more than 50,000,000 values";
  for (const study::SkippedColumn& k : s.skipped) {
    if (k.column < 1 || k.column > 16384) return "skipped column " + std::to_string(k.column);
    if (k.name && !IsValidUtf8(*k.name)) return "a skipped name that is not UTF-8";
  }
  const study::StudySettings& settings = s.settings;
  if (settings.subgroupSize < 1 || !MethodFitsSize(settings.method, settings.subgroupSize) ||
      !(settings.goal > 0) || !std::isfinite(settings.goal))
    return "settings out of range";
  return std::nullopt;
}

// Field by field after a save and reopen: names, columns, limits, every value with its sign,
// skipped columns with their reasons, and the settings.
Fault SameStudyFault(const study::Study& a, const study::Study& b) {
  if (a.characteristics.size() != b.characteristics.size() || a.skipped.size() != b.skipped.size())
    return "another count of columns after saving";
  for (std::size_t i = 0; i < a.characteristics.size(); ++i) {
    const study::Characteristic& x = a.characteristics[i];
    const study::Characteristic& y = b.characteristics[i];
    if (x.name != y.name || x.column != y.column || x.values.size() != y.values.size() ||
        !SameOptional(x.limits.LSL, y.limits.LSL) || !SameOptional(x.limits.T, y.limits.T) ||
        !SameOptional(x.limits.USL, y.limits.USL))
      return "characteristic " + std::to_string(i + 1) + " changes when saved";
    for (std::size_t j = 0; j < x.values.size(); ++j)
      if (!SameNumber(x.values[j], y.values[j])) return "a value changes when saved";
  }
  for (std::size_t i = 0; i < a.skipped.size(); ++i)
    if (a.skipped[i].column != b.skipped[i].column || a.skipped[i].name != b.skipped[i].name ||
        a.skipped[i].reason != b.skipped[i].reason)
      return "a skipped column changes when saved";
  if (a.settings.subgroupSize != b.settings.subgroupSize || a.settings.method != b.settings.method ||
      !SameNumber(a.settings.goal, b.settings.goal))
    return "the settings change when saved";
  return std::nullopt;
}

// A file of this process's own in the temporary folder, removed at exit.
const std::string& ScratchPath(const char* suffix) {
  // One path per suffix; the process id keeps fuzzers running side by side apart, and map nodes
  // never move, so the returned references stay valid.
  static std::map<std::string, std::string> paths;
  std::string& path = paths[suffix];
  if (path.empty())
    path = (std::filesystem::temp_directory_path() /
            ("ketu_fuzz_" + std::to_string(static_cast<long>(::getpid())) + suffix))
               .string();
  return path;
}

}  // namespace

// The bytes go to a file, since the study reader takes a path; an opened study must keep the
// bounds, save, reopen and equal itself.
Fault CheckStudyFile(std::string_view bytes) {
  const std::string& path = ScratchPath(".kts");
  const std::string& again = ScratchPath("_again.kts");
  {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Checked after the write, while the stream is still open.
    if (!file) return "the temporary file cannot be written";
  }
  std::variant<study::Study, study::StudyFileError> read = study::ReadStudyFile(path);
  std::remove(path.c_str());
  if (const auto* error = std::get_if<study::StudyFileError>(&read)) {
    // Any refusal is fine except one reported as a write failure.
    if (error->fault == study::StudyFileFault::CannotWrite) return "a read fails as a write";
    return std::nullopt;
  }
  const study::Study& opened = std::get<study::Study>(read);
  if (Fault fault = StudyBoundsFault(opened)) return fault;
  if (const auto error = study::WriteStudyFile(opened, again)) return "an opened study cannot be saved: " + error->detail;
  std::variant<study::Study, study::StudyFileError> back = study::ReadStudyFile(again);
  std::remove(again.c_str());
  if (const auto* error = std::get_if<study::StudyFileError>(&back)) return "a saved study is refused: " + error->detail;
  return SameStudyFault(opened, std::get<study::Study>(back));
}

namespace {

// Same test as SameNumber: equal, with equal signs.
bool SameBits(double a, double b) { return a == b && std::signbit(a) == std::signbit(b); }

// An accepted study table: characteristics and skipped columns in column
// order and apart, finite values within the bounds, no characteristic that a
// skip reason would have taken, every value's shortest text a cell of the
// same number.
Fault WideTableFault(const io::WideTable& table, bool listed) {
  // With listed set, characteristics come in the list's order and the column-order, sample-number
  // and LSL-before-USL checks do not apply; a listed read may skip nothing.
  if (table.characteristics.empty()) return "a table without characteristics accepted";
  if (table.characteristics.size() > static_cast<std::size_t>(io::kMaxCharacteristics)) return "too many characteristics";
  if (listed && !table.skipped.empty()) return "a column list with skipped columns";
  std::set<int> columns;
  int previous = 0;
  for (const study::Characteristic& c : table.characteristics) {
    if (c.column < 1 || !columns.insert(c.column).second) return "characteristic column " + std::to_string(c.column);
    if (!listed && c.column <= previous) return "characteristics out of column order";
    previous = c.column;
    if (static_cast<long long>(c.values.size()) > io::kMaxCharacteristicValues) return "a characteristic too long";
    // A run of 1, 2, 3, ... of two values or more looks like sample numbers: {1, 2, 3} must not be
    // taken unlisted, while {1} may be.
    bool sampleNumbers = c.values.size() >= 2;
    for (std::size_t i = 0; i < c.values.size(); ++i) {
      const double v = c.values[i];
      if (!std::isfinite(v)) return "a value " + Shortest(v);
      // Each value's shortest text must classify as a number with the same bits.
      const io::CellValue back = io::ClassifyCell(Shortest(v));
      if (back.kind != io::CellKind::Number || !SameBits(back.number, v))
        return "the value " + Shortest(v) + " does not read back as itself";
      sampleNumbers = sampleNumbers && v == static_cast<double>(i + 1);
    }
    if (!listed && sampleNumbers) return "sample numbers taken as characteristic " + std::to_string(c.column);
    for (const std::optional<double>& limit : {c.limits.LSL, c.limits.T, c.limits.USL})
      if (limit && (!std::isfinite(*limit) || std::fabs(*limit) >= 1e36)) return "a limit " + Shortest(*limit);
    if (!listed && c.limits.LSL && c.limits.USL && *c.limits.LSL >= *c.limits.USL) return "LSL >= USL accepted";
  }
  previous = 0;
  for (const study::SkippedColumn& s : table.skipped) {
    // Skipped columns rise and none is also a characteristic.
    if (s.column <= previous || columns.count(s.column)) return "skipped column " + std::to_string(s.column);
    previous = s.column;
  }
  return std::nullopt;
}

}  // namespace

// Reads without a list and checks the table, then lists the accepted columns last first and reads
// again; the listed reading must pass its own checks and give the same characteristics in the
// list's order.
Fault CheckWideImport(std::string_view bytes) {
  const io::WideImport imported = io::ReadWideTable(bytes, std::nullopt);
  if (!imported.table) {
    const io::WideProblem& p = imported.problem;
    if (p.row < 0 || p.column < 0 || p.count < 0) return "a refusal names a negative position or count";
    return std::nullopt;
  }
  if (Fault fault = WideTableFault(*imported.table, false)) return fault;
  // The characteristics asked for by a list, last first, are the same ones.
  io::ColumnList list;
  for (auto c = imported.table->characteristics.rbegin(); c != imported.table->characteristics.rend(); ++c)
    list.columns.push_back(c->column);
  const io::WideImport again = io::ReadWideTable(bytes, list);
  if (!again.table) return "the table's own columns listed are refused (problem " + std::to_string(static_cast<int>(again.problem.kind)) + ")";
  if (Fault fault = WideTableFault(*again.table, true)) return fault;
  const auto& first = imported.table->characteristics;
  const auto& second = again.table->characteristics;
  if (first.size() != second.size()) return "the listed columns give another count";
  for (std::size_t k = 0; k < first.size(); ++k) {
    const study::Characteristic& a = first[k];
    // The list was reversed, so the k-th of the first reading is the k-th from the end of the
    // second.
    const study::Characteristic& b = second[first.size() - 1 - k];
    if (a.column != b.column || a.name != b.name || a.values.size() != b.values.size() ||
        !std::equal(a.values.begin(), a.values.end(), b.values.begin(), SameBits) || a.limits.LSL != b.limits.LSL ||
        a.limits.T != b.limits.T || a.limits.USL != b.limits.USL)
      return "column " + std::to_string(a.column) + " reads differently when listed";
  }
  return std::nullopt;
}

// Each check paired with its name.
std::span<const Target> Targets() {
  static constexpr Target kTargets[] = {
      {"native_reader", CheckNativeReader}, {"text_table_reader", CheckTextTableReader},
      {"typed_number", CheckTypedNumber},   {"script_parser", CheckScriptParser},
      {"round_trip", CheckRoundTrip},       {"table_import", CheckTableImport},
      {"xlsx_import", CheckXlsxImport},     {"study_file", CheckStudyFile},
      {"wide_import", CheckWideImport},
  };
  return kTargets;
}

}  // namespace ketu::fuzz
