#include "study/study_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sqlite3.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

namespace ketu::study {

namespace {

// "KTS1" in the header's application id: a database of another program is
// no study even when its tables happen to carry the same names.
constexpr int kApplicationId = 0x4B545331;

// The sizes a wide table may have: a sheet's width and height, and what
// fits in memory comfortably.
constexpr long long kMaxCharacteristics = 16'384;
// Each maximum is inclusive: one characteristic may hold exactly 1,048,576 values, and all
// characteristics together at most 50,000,000, which is 400,000,000 bytes of doubles.
constexpr long long kMaxValues = 1'048'576;
constexpr long long kMaxTotalValues = 50'000'000;
constexpr long long kMaxColumn = 16'384;
constexpr long long kMaxSubgroupSize = kMaxValues;
constexpr double kLimitMagnitude = 1e36;

// position keeps the saved order of each list: Writer numbers rows from 0 and Reader reads them
// ORDER BY position. value_count sits beside value_bytes so the reader can demand a BLOB of
// exactly count × 8 bytes.
constexpr const char* kSchema = R"sql(
CREATE TABLE settings(subgroup_size INTEGER NOT NULL, method TEXT NOT NULL, goal REAL NOT NULL);
CREATE TABLE characteristics(position INTEGER PRIMARY KEY, name TEXT, source_column INTEGER NOT NULL,
  lsl REAL, target REAL, usl REAL, value_count INTEGER NOT NULL, value_bytes BLOB NOT NULL);
CREATE TABLE skipped(position INTEGER PRIMARY KEY, source_column INTEGER NOT NULL, name TEXT,
  reason TEXT NOT NULL);
)sql";

struct CloseDatabase {
  // Closes the connection whenever a Database leaves scope, every early return included.
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Database = std::unique_ptr<sqlite3, CloseDatabase>;

struct FinalizeStatement {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

StudyFileError Error(StudyFileFault fault, std::string detail) { return {fault, std::move(detail)}; }

// A study's values: little-endian doubles, whatever this machine's order.
std::string EncodeValues(const std::vector<double>& values) {
  // Example: 1.0 has the bits 0x3FF0000000000000 and is stored as the bytes 00 00 00 00 00 00 F0
  // 3F, least significant first, on any machine.
  std::string bytes(values.size() * sizeof(double), '\0');
  if constexpr (std::endian::native == std::endian::little) {
    // On a little-endian machine the in-memory layout already is the file layout. An empty vector
    // has nothing to copy, and its data() may be null.
    if (!values.empty()) std::memcpy(bytes.data(), values.data(), bytes.size());
  } else {
    for (std::size_t i = 0; i < values.size(); ++i) {
      const auto bits = std::bit_cast<std::uint64_t>(values[i]);
      for (int b = 0; b < 8; ++b) bytes[i * 8 + b] = static_cast<char>((bits >> (8 * b)) & 0xFF);
    }
  }
  return bytes;
}

std::vector<double> DecodeValues(const unsigned char* bytes, std::size_t count) {
  // bytes must hold count × 8 bytes; ReadCharacteristics checks the BLOB's length against the
  // count before calling this.
  std::vector<double> values(count);
  if constexpr (std::endian::native == std::endian::little) {
    if (count > 0) std::memcpy(values.data(), bytes, count * sizeof(double));
  } else {
    for (std::size_t i = 0; i < count; ++i) {
      std::uint64_t bits = 0;
      for (int b = 0; b < 8; ++b) bits |= static_cast<std::uint64_t>(bytes[i * 8 + b]) << (8 * b);
      values[i] = std::bit_cast<double>(bits);
    }
  }
  return values;
}

// ----- writing -----

class Writer {
 public:
  explicit Writer(sqlite3* db) : db_(db) {}

  bool Execute(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

  Statement Prepare(const char* sql) {
    sqlite3_stmt* s = nullptr;
    // On failure sqlite3_prepare_v2 leaves s null, so the returned Statement is empty, and each
    // Write method tests it before binding.
    sqlite3_prepare_v2(db_, sql, -1, &s, nullptr);
    return Statement(s);
  }

  bool Write(const Study& study) {
    const std::string header = "PRAGMA application_id = " + std::to_string(kApplicationId) +
                               "; PRAGMA user_version = " + std::to_string(kStudySchemaVersion) + ";";
    // No journal: a failed save leaves only the temporary file, which is
    // removed; the study's own file is untouched until the rename.
    if (!Execute("PRAGMA journal_mode = OFF; PRAGMA synchronous = FULL;") || !Execute(header.c_str()) ||
        !Execute("BEGIN") || !Execute(kSchema))
      return false;
    // Any failure returns before COMMIT; WriteStudyFile then discards the uncommitted rows
    // together with the temporary file.
    if (!WriteSettings(study.settings) || !WriteCharacteristics(study.characteristics) ||
        !WriteSkipped(study.skipped))
      return false;
    return Execute("COMMIT");
  }

 private:
  static void BindOptional(sqlite3_stmt* s, int index, const std::optional<double>& v) {
    // An absent limit is stored as NULL, which Limit reads back as absent again.
    if (v) sqlite3_bind_double(s, index, *v);
    else sqlite3_bind_null(s, index);
  }
  static void BindName(sqlite3_stmt* s, int index, const std::optional<std::string>& name) {
    // SQLITE_STATIC makes SQLite use the bytes in place, so the name must stay alive until the row
    // is stepped. It belongs to the Study passed to Write.
    if (name) sqlite3_bind_text(s, index, name->data(), static_cast<int>(name->size()), SQLITE_STATIC);
    else sqlite3_bind_null(s, index);
  }
  static bool StepAndReset(sqlite3_stmt* s) {
    // Resetting and clearing the bindings lets one prepared statement insert row after row, every
    // parameter starting from NULL again.
    const bool done = sqlite3_step(s) == SQLITE_DONE;
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return done;
  }

  bool WriteSettings(const StudySettings& settings) {
    const Statement s = Prepare("INSERT INTO settings VALUES(?, ?, ?)");
    if (!s) return false;
    const std::string_view method = MethodName(settings.method);
    sqlite3_bind_int64(s.get(), 1, settings.subgroupSize);
    sqlite3_bind_text(s.get(), 2, method.data(), static_cast<int>(method.size()), SQLITE_STATIC);
    sqlite3_bind_double(s.get(), 3, settings.goal);
    return StepAndReset(s.get());
  }

  bool WriteCharacteristics(const std::vector<Characteristic>& characteristics) {
    const Statement s = Prepare("INSERT INTO characteristics VALUES(?, ?, ?, ?, ?, ?, ?, ?)");
    if (!s) return false;
    for (std::size_t i = 0; i < characteristics.size(); ++i) {
      const Characteristic& c = characteristics[i];
      // bytes lives until the end of this iteration, past StepAndReset, as SQLITE_STATIC on the
      // BLOB requires.
      const std::string bytes = EncodeValues(c.values);
      sqlite3_bind_int64(s.get(), 1, static_cast<sqlite3_int64>(i));
      BindName(s.get(), 2, c.name);
      sqlite3_bind_int64(s.get(), 3, c.column);
      BindOptional(s.get(), 4, c.limits.LSL);
      BindOptional(s.get(), 5, c.limits.T);
      BindOptional(s.get(), 6, c.limits.USL);
      sqlite3_bind_int64(s.get(), 7, static_cast<sqlite3_int64>(c.values.size()));
      sqlite3_bind_blob64(s.get(), 8, bytes.data(), bytes.size(), SQLITE_STATIC);
      if (!StepAndReset(s.get())) return false;
    }
    return true;
  }

  bool WriteSkipped(const std::vector<SkippedColumn>& skipped) {
    const Statement s = Prepare("INSERT INTO skipped VALUES(?, ?, ?, ?)");
    if (!s) return false;
    for (std::size_t i = 0; i < skipped.size(); ++i) {
      const std::string_view reason = SkipReasonName(skipped[i].reason);
      sqlite3_bind_int64(s.get(), 1, static_cast<sqlite3_int64>(i));
      sqlite3_bind_int64(s.get(), 2, skipped[i].column);
      BindName(s.get(), 3, skipped[i].name);
      sqlite3_bind_text(s.get(), 4, reason.data(), static_cast<int>(reason.size()), SQLITE_STATIC);
      if (!StepAndReset(s.get())) return false;
    }
    return true;
  }

  sqlite3* db_;
};

// The folder's entry itself reaches the disk, not only the file's data.
void SyncFolderOf(const std::string& path) {
  // A bare file name has no parent, so its folder is the working directory. "a.kts" syncs "." and
  // "/data/a.kts" syncs "/data".
  std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (folder.empty()) folder = ".";
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  // If the folder cannot be opened, the sync is skipped and the save still counts as done.
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// ----- reading -----

std::optional<SkipReason> SkipReasonFromName(std::string_view name) {
  // The inverse of SkipReasonName over all six reasons. Any other text gives nothing, which
  // ReadSkipped reports as a bad entry.
  for (SkipReason reason : {SkipReason::Labels, SkipReason::Empty, SkipReason::Text, SkipReason::Date,
                            SkipReason::Index, SkipReason::Limits})
    if (SkipReasonName(reason) == name) return reason;
  return std::nullopt;
}

// Every field is checked for its type and range before it is used: the
// file may come from anywhere.
class Reader {
 public:
  explicit Reader(sqlite3* db) : db_(db) {}

  std::variant<Study, StudyFileError> Read() {
    // The parts are read in this order and the first error is returned; the partly filled study is
    // then dropped.
    Study study;
    if (auto e = ReadSettings(study.settings)) return *e;
    if (auto e = ReadCharacteristics(study.characteristics)) return *e;
    if (auto e = ReadSkipped(study.skipped)) return *e;
    return study;
  }

  std::optional<StudyFileError> CheckHeader() {
    // The file's contents are first read by this query. A SQLITE_CORRUPT code marks the file
    // damaged; any other failure means it is no SQLite database.
    const std::optional<long long> id = Pragma("application_id");
    if (!id && sqlite3_errcode(db_) == SQLITE_CORRUPT)
      return Error(StudyFileFault::Damaged, Why("a damaged database"));
    if (!id) return Error(StudyFileFault::NotAStudy, Why("not an SQLite database"));
    const std::optional<long long> version = Pragma("user_version");
    // A fresh SQLite database reports user_version 0, so a version below 1 or a different
    // application id marks another program's file.
    if (*id != kApplicationId || !version || *version < 1)
      return Error(StudyFileFault::NotAStudy, "an SQLite database of another program");
    if (*version > kStudySchemaVersion)
      return Error(StudyFileFault::NewerVersion, "schema version " + std::to_string(*version));
    const Statement check = Prepare("PRAGMA quick_check");
    // quick_check yields a single row with the text ok when it finds nothing wrong; any other
    // first row counts as damage.
    if (!check || sqlite3_step(check.get()) != SQLITE_ROW || Text(check.get(), 0) != "ok")
      return Error(StudyFileFault::Damaged, Why("the database fails its quick check"));
    // Each name a plain table, so that reading it runs no view or trigger.
    const Statement tables = Prepare(
        "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name IN ('settings', 'characteristics', "
        "'skipped')");
    // All three names must be plain tables; a view under one of these names is not counted, so the
    // count falls short of 3.
    if (!tables || sqlite3_step(tables.get()) != SQLITE_ROW || sqlite3_column_int(tables.get(), 0) != 3)
      return Error(StudyFileFault::Damaged, "a table of the study is missing");
    return std::nullopt;
  }

 private:
  Statement Prepare(const char* sql) {
    sqlite3_stmt* s = nullptr;
    // An empty Statement on failure; each caller turns it into a Damaged error, with Why carrying
    // SQLite's message.
    if (sqlite3_prepare_v2(db_, sql, -1, &s, nullptr) != SQLITE_OK) return nullptr;
    return Statement(s);
  }

  // sqlite3_errmsg describes the latest failed call on this connection, so Why must follow that
  // call directly.
  std::string Why(const std::string& what) const { return what + " (" + sqlite3_errmsg(db_) + ")"; }

  std::optional<long long> Pragma(const std::string& name) {
    const Statement s = Prepare(("PRAGMA " + name).c_str());
    if (!s || sqlite3_step(s.get()) != SQLITE_ROW) return std::nullopt;
    return sqlite3_column_int64(s.get(), 0);
  }

  static std::string Text(sqlite3_stmt* s, int column) {
    const auto* text = sqlite3_column_text(s, column);
    // The length comes from sqlite3_column_bytes, so an embedded NUL stays in the string for
    // IsPlainUtf8 to reject. A NULL field gives an empty string.
    return text ? std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(s, column)) : std::string();
  }

  // The row's steps end in SQLITE_DONE; anything else is damage.
  std::optional<StudyFileError> Finished(int step, const char* table) {
    if (step == SQLITE_DONE) return std::nullopt;
    return Error(StudyFileFault::Damaged, Why(std::string("the table ") + table + " cannot be read"));
  }

  static std::optional<long long> Integer(sqlite3_stmt* s, int column, long long low, long long high) {
    // Only a stored INTEGER passes: 3.0 as REAL or '3' as TEXT is rejected, as is any value
    // outside the inclusive range from low to high.
    if (sqlite3_column_type(s, column) != SQLITE_INTEGER) return std::nullopt;
    const long long v = sqlite3_column_int64(s, column);
    if (v < low || v > high) return std::nullopt;
    return v;
  }

  // A REAL field (an INTEGER one reads the same); nothing when it is not a
  // finite number.
  static std::optional<double> Real(sqlite3_stmt* s, int column) {
    const int type = sqlite3_column_type(s, column);
    if (type != SQLITE_FLOAT && type != SQLITE_INTEGER) return std::nullopt;
    const double v = sqlite3_column_double(s, column);
    // Rejects infinities, which a REAL column can hold.
    if (!std::isfinite(v)) return std::nullopt;
    return v;
  }

  // Valid UTF-8 without NUL: what a name read from a table can be.
  static bool IsPlainUtf8(std::string_view s) {
    // Walks one encoded character at a time. The lead byte fixes how many continuation bytes
    // follow and seeds the code point with its payload bits. Lead bytes 0xC0 and 0xC1 are refused
    // outright, since they could only encode values below 0x80.
    for (std::size_t i = 0; i < s.size();) {
      const auto c = static_cast<unsigned char>(s[i]);
      int extra = 0;
      std::uint32_t code = 0;
      if (c == 0) return false;
      if (c < 0x80) { ++i; continue; }
      if (c >= 0xC2 && c <= 0xDF) { extra = 1; code = c & 0x1F; }
      else if (c >= 0xE0 && c <= 0xEF) { extra = 2; code = c & 0x0F; }
      else if (c >= 0xF0 && c <= 0xF4) { extra = 3; code = c & 0x07; }
      else return false;
      // The continuation bytes need indices i+1 to i+extra, so a sequence cut off by the end of
      // the string is refused.
      if (i + extra >= s.size()) return false;
      for (int k = 1; k <= extra; ++k) {
        const auto d = static_cast<unsigned char>(s[i + k]);
        if ((d & 0xC0) != 0x80) return false;
        code = (code << 6) | (d & 0x3F);
      }
      // Example: C3 A9 decodes to 0xE9 and passes. E0 80 80 decodes to 0, below 0x800, and fails
      // as overlong. ED A0 80 decodes to 0xD800, a surrogate, and fails.
      const std::uint32_t least = extra == 1 ? 0x80 : extra == 2 ? 0x800 : 0x10000;
      if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
      i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
  }

  // NULL or a text; false when the field is neither.
  static bool Name(sqlite3_stmt* s, int column, std::optional<std::string>& name) {
    const int type = sqlite3_column_type(s, column);
    // A NULL leaves name as it was, which is absent for a freshly made Characteristic or
    // SkippedColumn.
    if (type == SQLITE_NULL) return true;
    if (type != SQLITE_TEXT) return false;
    std::string text = Text(s, column);
    if (!IsPlainUtf8(text)) return false;
    name = std::move(text);
    return true;
  }

  // NULL (absent) or a number of magnitude below 1e36.
  static bool Limit(sqlite3_stmt* s, int column, std::optional<double>& limit) {
    if (sqlite3_column_type(s, column) == SQLITE_NULL) return true;
    // Text, a BLOB or an infinity makes Real return nothing and the limit is refused, as is a
    // number whose magnitude reaches 1e36.
    limit = Real(s, column);
    return limit && std::fabs(*limit) < kLimitMagnitude;
  }

  std::optional<StudyFileError> ReadSettings(StudySettings& settings) {
    const Statement s = Prepare("SELECT subgroup_size, method, goal FROM settings");
    if (!s) return Error(StudyFileFault::Damaged, Why("the settings cannot be read"));
    if (sqlite3_step(s.get()) != SQLITE_ROW) return Error(StudyFileFault::Damaged, "no settings");
    // The size must be an integer from 1 to kMaxSubgroupSize and the method a known name that fits
    // that size. The goal must be above zero. settings is assigned only once all of these pass.
    const std::optional<long long> size = Integer(s.get(), 0, 1, kMaxSubgroupSize);
    const std::optional<WithinMethod> method =
        sqlite3_column_type(s.get(), 1) == SQLITE_TEXT ? MethodFromName(Text(s.get(), 1)) : std::nullopt;
    const std::optional<double> goal = Real(s.get(), 2);
    if (!size || !method || !MethodFitsSize(*method, static_cast<int>(*size)) || !goal || !(*goal > 0))
      return Error(StudyFileFault::Damaged, "bad settings");
    settings = {static_cast<int>(*size), *method, *goal};
    // The table must hold exactly one row: none fails above, and a second one fails here.
    if (sqlite3_step(s.get()) != SQLITE_DONE) return Error(StudyFileFault::Damaged, "more than one row of settings");
    return std::nullopt;
  }

  std::optional<StudyFileError> ReadCharacteristics(std::vector<Characteristic>& characteristics) {
    const Statement s = Prepare(
        "SELECT name, source_column, lsl, target, usl, value_count, value_bytes FROM characteristics "
        "ORDER BY position");
    if (!s) return Error(StudyFileFault::Damaged, Why("the characteristics cannot be read"));
    // A running total over all rows, checked before each BLOB is decoded, so memory stays within
    // kMaxTotalValues doubles.
    long long totalValues = 0;
    int step;
    while ((step = sqlite3_step(s.get())) == SQLITE_ROW) {
      const std::string where = "characteristic " + std::to_string(characteristics.size() + 1) + ": ";
      if (static_cast<long long>(characteristics.size()) >= kMaxCharacteristics)
        return Error(StudyFileFault::Damaged, "more than 16384 characteristics");
      Characteristic c;
      const std::optional<long long> column = Integer(s.get(), 1, 1, kMaxColumn);
      const std::optional<long long> count = Integer(s.get(), 5, 1, kMaxValues);
      if (!Name(s.get(), 0, c.name)) return Error(StudyFileFault::Damaged, where + "bad name");
      if (!column || !count) return Error(StudyFileFault::Damaged, where + "bad column or count");
      // Each limit may be absent. When both are present, LSL must be strictly below USL; T is not
      // compared with them.
      if (!Limit(s.get(), 2, c.limits.LSL) || !Limit(s.get(), 3, c.limits.T) || !Limit(s.get(), 4, c.limits.USL) ||
          (c.limits.LSL && c.limits.USL && !(*c.limits.LSL < *c.limits.USL)))
        return Error(StudyFileFault::Damaged, where + "bad limits");
      totalValues += *count;
      if (totalValues > kMaxTotalValues) return Error(StudyFileFault::Damaged, "more than 50000000 values");
      const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(s.get(), 6));
      // Example: a count of 3 requires a BLOB of exactly 24 bytes. The count is at least 1, so a
      // matching BLOB is never empty and bytes is not null.
      if (sqlite3_column_type(s.get(), 6) != SQLITE_BLOB ||
          sqlite3_column_bytes(s.get(), 6) != *count * static_cast<long long>(sizeof(double)) || !bytes)
        return Error(StudyFileFault::Damaged, where + "the values do not match their count");
      c.column = static_cast<int>(*column);
      c.values = DecodeValues(bytes, static_cast<std::size_t>(*count));
      // Decoded bits may form NaN or an infinity, which no study value may be.
      for (double v : c.values)
        if (!std::isfinite(v)) return Error(StudyFileFault::Damaged, where + "a value is not a finite number");
      characteristics.push_back(std::move(c));
    }
    // A fully read table ends the loop on SQLITE_DONE; any other code is reported as damage.
    return Finished(step, "characteristics");
  }

  std::optional<StudyFileError> ReadSkipped(std::vector<SkippedColumn>& skipped) {
    const Statement s = Prepare("SELECT source_column, name, reason FROM skipped ORDER BY position");
    if (!s) return Error(StudyFileFault::Damaged, Why("the skipped columns cannot be read"));
    int step;
    while ((step = sqlite3_step(s.get())) == SQLITE_ROW) {
      if (static_cast<long long>(skipped.size()) >= kMaxColumn)
        return Error(StudyFileFault::Damaged, "more than 16384 skipped columns");
      SkippedColumn entry;
      const std::optional<long long> column = Integer(s.get(), 0, 1, kMaxColumn);
      const std::optional<SkipReason> reason =
          sqlite3_column_type(s.get(), 2) == SQLITE_TEXT ? SkipReasonFromName(Text(s.get(), 2)) : std::nullopt;
      if (!column || !reason || !Name(s.get(), 1, entry.name))
        return Error(StudyFileFault::Damaged, "skipped column " + std::to_string(skipped.size() + 1) + ": bad entry");
      entry.column = static_cast<int>(*column);
      entry.reason = *reason;
      skipped.push_back(std::move(entry));
    }
    return Finished(step, "skipped");
  }

  sqlite3* db_;
};

// The guards SQLite's documentation gives for a database of unknown origin.
void GuardUntrusted(sqlite3* db) {
  // Set before any query reaches the file: defensive mode on, and schema trust, triggers and views
  // off, so CheckHeader and the reads run only against plain tables.
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
  // No text or BLOB longer than the values of the tallest characteristic.
  sqlite3_limit(db, SQLITE_LIMIT_LENGTH, static_cast<int>(kMaxValues * sizeof(double)) + 1024);
  sqlite3_exec(db, "PRAGMA trusted_schema = OFF", nullptr, nullptr, nullptr);
}

}  // namespace

std::variant<Study, StudyFileError> ReadStudyFile(const std::string& path) {
  std::error_code ec;
  // A missing path or a directory is refused with a plain message before SQLite opens anything.
  if (!std::filesystem::is_regular_file(path, ec))
    return Error(StudyFileFault::CannotRead, "no such file");
  sqlite3* raw = nullptr;
  const int opened = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
  // SQLite usually hands back a connection even when the open fails, and that connection must
  // still be closed, so raw is wrapped before the result is checked.
  const Database db(raw);
  if (opened != SQLITE_OK) return Error(StudyFileFault::CannotRead, raw ? sqlite3_errmsg(raw) : "out of memory");
  GuardUntrusted(db.get());
  Reader reader(db.get());
  // CheckHeader must pass before Read, so no table is queried in a file of another program or a
  // newer version.
  if (auto e = reader.CheckHeader()) return *e;
  return reader.Read();
}

std::optional<StudyFileError> WriteStudyFile(const Study& study, const std::string& path) {
  // The temporary file sits in the target's folder, so the final rename stays on one file system
  // and replaces the target in one step.
  std::string temporary = path + ".saving-XXXXXX";
  // mkstemp swaps the six X for a unique suffix and creates the file with mode 0600. The following
  // lines read the umask by setting and restoring it, so with umask 022 the file ends as 0644. The
  // descriptor is then closed because SQLite opens the file by name.
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return Error(StudyFileFault::CannotWrite, std::strerror(errno));
  // mkstemp keeps the file to its owner; a saved study gets the usual rights.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  ::close(fd);
  // Every failure from here on removes the temporary file before reporting.
  const auto fail = [&](std::string why) {
    std::remove(temporary.c_str());
    return Error(StudyFileFault::CannotWrite, std::move(why));
  };
  {
    sqlite3* raw = nullptr;
    // No SQLITE_OPEN_CREATE is needed: mkstemp already made the file, and SQLite treats an empty
    // file as a new database.
    const int opened = sqlite3_open_v2(temporary.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    // The enclosing block closes this connection before the rename.
    const Database db(raw);
    if (opened != SQLITE_OK) return fail(raw ? sqlite3_errmsg(raw) : "out of memory");
    if (!Writer(db.get()).Write(study)) return fail(sqlite3_errmsg(db.get()));
  }
  // On failure the target keeps its old content and the temporary file is removed.
  if (std::rename(temporary.c_str(), path.c_str()) != 0) return fail(std::strerror(errno));
  SyncFolderOf(path);
  return std::nullopt;
}

}  // namespace ketu::study
