// The study file: a round trip keeps every bit, a file written by another
// SQLite writer to the same layout reads, a save killed at any moment
// leaves the previous study readable, and damaged or hostile files are
// refused with the fault named.
#include "study/study_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "study_fixtures.h"
#include "test_support.h"

namespace ketu::study {
namespace {

namespace fs = std::filesystem;

// A fresh folder per test, removed at its end.
class StudyFile : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("ketu_study_file_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  std::string Path(const std::string& name) const { return (folder_ / name).string(); }

  fs::path folder_;
};

Study SampleStudy() {
  Study study = test::MixedStudy(8, 30);
  study.characteristics[1].name = "001 Ø12 H7 [mm]";
  study.characteristics[3].name.reset();
  study.skipped = {{1, "Nr.", SkipReason::Labels}, {9, std::nullopt, SkipReason::Empty},
                   {10, "Datum", SkipReason::Date}, {11, "Pořadí", SkipReason::Index}};
  study.settings = {5, WithinMethod::RBar, 1.67};
  return study;
}

void ExpectSameStudy(const Study& expected, const Study& actual) {
  ASSERT_EQ(actual.characteristics.size(), expected.characteristics.size());
  for (std::size_t i = 0; i < expected.characteristics.size(); ++i) {
    const Characteristic& e = expected.characteristics[i];
    const Characteristic& a = actual.characteristics[i];
    EXPECT_EQ(a.name, e.name) << i;
    EXPECT_EQ(a.column, e.column) << i;
    EXPECT_TRUE(test::SameBits(a.limits.LSL, e.limits.LSL) && test::SameBits(a.limits.T, e.limits.T) &&
                test::SameBits(a.limits.USL, e.limits.USL))
        << i;
    ASSERT_EQ(a.values.size(), e.values.size()) << i;
    EXPECT_EQ(std::memcmp(a.values.data(), e.values.data(), e.values.size() * sizeof(double)), 0) << i;
  }
  ASSERT_EQ(actual.skipped.size(), expected.skipped.size());
  for (std::size_t i = 0; i < expected.skipped.size(); ++i) {
    EXPECT_EQ(actual.skipped[i].column, expected.skipped[i].column);
    EXPECT_EQ(actual.skipped[i].name, expected.skipped[i].name);
    EXPECT_EQ(actual.skipped[i].reason, expected.skipped[i].reason);
  }
  EXPECT_EQ(actual.settings.subgroupSize, expected.settings.subgroupSize);
  EXPECT_EQ(actual.settings.method, expected.settings.method);
  EXPECT_TRUE(test::SameBits(actual.settings.goal, expected.settings.goal));
}

Study Read(const std::string& path) {
  std::variant<Study, StudyFileError> read = ReadStudyFile(path);
  if (const auto* error = std::get_if<StudyFileError>(&read)) {
    ADD_FAILURE() << "refused: " << error->detail;
    return {};
  }
  return std::get<Study>(std::move(read));
}

TEST_F(StudyFile, RoundTripKeepsEveryBit) {
  const Study study = SampleStudy();
  ASSERT_FALSE(WriteStudyFile(study, Path("a.kts")));
  ExpectSameStudy(study, Read(Path("a.kts")));
  // Saving over an existing study replaces it whole.
  Study smaller = test::MixedStudy(2, 10);
  ASSERT_FALSE(WriteStudyFile(smaller, Path("a.kts")));
  ExpectSameStudy(smaller, Read(Path("a.kts")));
  ASSERT_FALSE(WriteStudyFile(Study{}, Path("empty.kts")));
  ExpectSameStudy(Study{}, Read(Path("empty.kts")));
  // No temporary file is left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 2);
}

// tests/data/study/cmm.kts is written by Python's sqlite3 module
// (tools/study/make_fixture.py) to the documented layout.
TEST_F(StudyFile, ReadsAFileOfAnotherWriter) {
  const Study study = Read(KETU_TEST_DATA "/study/cmm.kts");
  ASSERT_EQ(study.characteristics.size(), 4u);
  const Characteristic& bore = study.characteristics[0];
  EXPECT_EQ(bore.name, "001 Ø12 H7 [mm]");
  EXPECT_EQ(bore.column, 2);
  EXPECT_EQ(bore.values.size(), 50u);
  EXPECT_EQ(bore.limits.LSL, 12.0);
  EXPECT_EQ(bore.limits.T, 12.009);
  EXPECT_EQ(bore.limits.USL, 12.018);
  EXPECT_EQ(study.characteristics[1].limits.LSL, std::nullopt);
  EXPECT_EQ(study.characteristics[1].limits.USL, 0.05);
  EXPECT_EQ(study.characteristics[3].name, std::nullopt);
  EXPECT_EQ(study.characteristics[3].values, std::vector<double>(5, 5.0));
  ASSERT_EQ(study.skipped.size(), 3u);
  EXPECT_EQ(study.skipped[2].column, 7);
  EXPECT_EQ(study.skipped[2].reason, SkipReason::Date);
  EXPECT_EQ(study.settings.method, WithinMethod::MovingRange);
  EXPECT_EQ(study.settings.goal, 1.33);
}

// ----- a save killed mid-way -----

// Whether a save's temporary file exists with data in it; files come and go
// while the folder is read.
bool TemporaryFileHasData(const fs::path& folder) {
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (it->path().filename().string().find(".saving-") == std::string::npos) continue;
    std::error_code sizeError;
    const auto size = fs::file_size(it->path(), sizeError);
    if (!sizeError && size > 0) return true;
  }
  return false;
}

// A child process saves a large study over the old one and is killed with
// SIGKILL at a range of moments, the first ones while its temporary file
// is still growing; after each the file holds either the old study or the
// whole new one, never anything else.
TEST_F(StudyFile, SaveKilledAtAnyMomentLeavesAReadableStudy) {
  const std::string path = Path("study.kts");
  const Study old = SampleStudy();
  ASSERT_FALSE(WriteStudyFile(old, path));
  Study big = test::MixedStudy(6, 10);
  for (Characteristic& c : big.characteristics) c.values = test::NormalValues(c.column, 200'000, 5, 1, 1e-6);

  bool killedMidWay = false;
  for (int delayMicros : {0, 1000, 3000, 10'000, 30'000, 100'000, 300'000}) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const bool saved = !WriteStudyFile(big, path);
      ::_exit(saved ? 0 : 1);
    }
    // Wait until the temporary file has data in it, then a moment more.
    int status = 0;
    bool ended = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!ended && !TemporaryFileHasData(folder_) && std::chrono::steady_clock::now() < deadline) {
      ended = ::waitpid(child, &status, WNOHANG) == child;  // finished before it was seen
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    if (!ended) {
      std::this_thread::sleep_for(std::chrono::microseconds(delayMicros));
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
    }
    const bool killed = WIFSIGNALED(status);

    std::variant<Study, StudyFileError> read = ReadStudyFile(path);
    ASSERT_TRUE(std::holds_alternative<Study>(read)) << "after a kill at " << delayMicros << " us";
    const Study& now = std::get<Study>(read);
    if (now.characteristics.size() == big.characteristics.size()) {
      ExpectSameStudy(big, now);
    } else {
      ExpectSameStudy(old, now);
      killedMidWay = killedMidWay || killed;
    }
    // The old study again for the next round; a killed save's temporary
    // file is the only thing it leaves behind.
    for (const auto& entry : fs::directory_iterator(folder_))
      if (entry.path().filename().string().find(".saving-") != std::string::npos) fs::remove(entry.path());
    ASSERT_FALSE(WriteStudyFile(old, path));
  }
  EXPECT_TRUE(killedMidWay) << "no save was killed before it completed";
}

// ----- refused files -----

struct HostileCase {
  const char* name;
  const char* sql;  // run on a valid study file; nullptr: `bytes` replace it
  StudyFileFault fault;
  const char* bytes = nullptr;
};

class HostileFile : public StudyFile, public ::testing::WithParamInterface<HostileCase> {};

void RunSql(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* message = nullptr;
  const int result = sqlite3_exec(db, sql, nullptr, nullptr, &message);
  EXPECT_EQ(result, SQLITE_OK) << (message ? message : "");
  sqlite3_free(message);
  sqlite3_close(db);
}

TEST_P(HostileFile, IsRefusedWithItsFault) {
  const HostileCase& c = GetParam();
  const std::string path = Path("hostile.kts");
  ASSERT_FALSE(WriteStudyFile(SampleStudy(), path));
  if (c.sql) {
    RunSql(path, c.sql);
  } else {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
  }
  std::variant<Study, StudyFileError> read = ReadStudyFile(path);
  ASSERT_TRUE(std::holds_alternative<StudyFileError>(read));
  EXPECT_EQ(std::get<StudyFileError>(read).fault, c.fault) << std::get<StudyFileError>(read).detail;
}

constexpr auto NotAStudy = StudyFileFault::NotAStudy;
constexpr auto Damaged = StudyFileFault::Damaged;

INSTANTIATE_TEST_SUITE_P(
    Study, HostileFile,
    ::testing::Values(
        HostileCase{"PlainText", nullptr, NotAStudy, "Diameter;Length\n12.01;80.02\n"},
        HostileCase{"EmptyFile", nullptr, NotAStudy, ""},
        HostileCase{"SqliteHeaderOnly", nullptr, NotAStudy, "SQLite format 3"},
        HostileCase{"AnotherProgramsDatabase", "PRAGMA application_id = 0", NotAStudy},
        HostileCase{"NewerSchemaVersion", "PRAGMA user_version = 2", StudyFileFault::NewerVersion},
        HostileCase{"SchemaVersionZero", "PRAGMA user_version = 0", NotAStudy},
        HostileCase{"CountBeyondItsValues", "UPDATE characteristics SET value_count = value_count + 1 WHERE position = 2",
                    Damaged},
        HostileCase{"CountShortOfItsValues", "UPDATE characteristics SET value_count = 1 WHERE position = 0", Damaged},
        HostileCase{"CountAsText", "UPDATE characteristics SET value_count = 'many' WHERE position = 0", Damaged},
        HostileCase{"NegativeCount",
                    "UPDATE characteristics SET value_count = -1, value_bytes = x'' WHERE position = 0", Damaged},
        HostileCase{"ValuesAsText", "UPDATE characteristics SET value_bytes = 'abcdefgh', value_count = 1", Damaged},
        HostileCase{"NotANumberValue",
                    "UPDATE characteristics SET value_count = 1, value_bytes = x'000000000000F87F' WHERE position = 1",
                    Damaged},
        HostileCase{"InfiniteValue",
                    "UPDATE characteristics SET value_count = 1, value_bytes = x'000000000000F07F' WHERE position = 1",
                    Damaged},
        HostileCase{"NameAsBlob", "UPDATE characteristics SET name = x'41' WHERE position = 0", Damaged},
        HostileCase{"NameNotUtf8", "UPDATE characteristics SET name = CAST(x'C328' AS TEXT) WHERE position = 0",
                    Damaged},
        HostileCase{"NameWithNul", "UPDATE characteristics SET name = CAST(x'410042' AS TEXT) WHERE position = 0",
                    Damaged},
        HostileCase{"LimitsReversed", "UPDATE characteristics SET lsl = 13 WHERE position = 0", Damaged},
        HostileCase{"LimitAsText", "UPDATE characteristics SET usl = 'high' WHERE position = 0", Damaged},
        HostileCase{"HugeLimit", "UPDATE characteristics SET usl = 1e300 WHERE position = 0", Damaged},
        HostileCase{"ColumnZero", "UPDATE characteristics SET source_column = 0 WHERE position = 0", Damaged},
        HostileCase{"UnknownMethod", "UPDATE settings SET method = 'median'", Damaged},
        HostileCase{"MethodNotForTheSize", "UPDATE settings SET method = 'mr'", Damaged},
        HostileCase{"GoalZero", "UPDATE settings SET goal = 0", Damaged},
        HostileCase{"SubgroupSizeAsReal", "UPDATE settings SET subgroup_size = 2.5", Damaged},
        HostileCase{"NoSettings", "DELETE FROM settings", Damaged},
        HostileCase{"TwoRowsOfSettings", "INSERT INTO settings SELECT * FROM settings", Damaged},
        HostileCase{"UnknownSkipReason", "UPDATE skipped SET reason = 'bogus' WHERE position = 0", Damaged},
        HostileCase{"TableMissing", "DROP TABLE skipped", Damaged},
        // A view would run the file's own SQL when read.
        HostileCase{"ViewInPlaceOfATable",
                    "DROP TABLE skipped; CREATE VIEW skipped AS SELECT 0 AS position, 1 AS source_column, "
                    "'x' AS name, 'labels' AS reason",
                    Damaged}),
    test::CaseName());

// Tables and triggers this version does not know (a later one may add a
// table) change nothing for a reader that only reads and runs no trigger.
TEST_F(StudyFile, ExtraTablesAndTriggersAreHarmless) {
  const std::string path = Path("extra.kts");
  ASSERT_FALSE(WriteStudyFile(SampleStudy(), path));
  RunSql(path, "CREATE TABLE gauge_notes(x); CREATE TRIGGER t AFTER INSERT ON skipped BEGIN INSERT INTO gauge_notes "
               "VALUES(1); END");
  ExpectSameStudy(SampleStudy(), Read(path));
}

// Pages overwritten in the middle or the file cut short: the quick check
// finds it before anything is read.
TEST_F(StudyFile, DamagedPagesAreRefused) {
  const std::string path = Path("damaged.kts");
  ASSERT_FALSE(WriteStudyFile(SampleStudy(), path));
  const auto size = fs::file_size(path);
  {
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(static_cast<std::streamoff>(size / 2));
    const std::string garbage(4096, '\x5A');
    file.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
  }
  std::variant<Study, StudyFileError> read = ReadStudyFile(path);
  ASSERT_TRUE(std::holds_alternative<StudyFileError>(read));
  EXPECT_EQ(std::get<StudyFileError>(read).fault, Damaged) << std::get<StudyFileError>(read).detail;

  ASSERT_FALSE(WriteStudyFile(SampleStudy(), path));
  fs::resize_file(path, fs::file_size(path) / 2);
  read = ReadStudyFile(path);
  ASSERT_TRUE(std::holds_alternative<StudyFileError>(read));
  EXPECT_EQ(std::get<StudyFileError>(read).fault, Damaged) << std::get<StudyFileError>(read).detail;
}

TEST_F(StudyFile, MissingFileAndUnwritableFolder) {
  std::variant<Study, StudyFileError> read = ReadStudyFile(Path("none.kts"));
  ASSERT_TRUE(std::holds_alternative<StudyFileError>(read));
  EXPECT_EQ(std::get<StudyFileError>(read).fault, StudyFileFault::CannotRead);
  read = ReadStudyFile(folder_.string());  // a folder
  ASSERT_TRUE(std::holds_alternative<StudyFileError>(read));
  EXPECT_EQ(std::get<StudyFileError>(read).fault, StudyFileFault::CannotRead);

  const std::optional<StudyFileError> error = WriteStudyFile(SampleStudy(), Path("no/such/folder/a.kts"));
  ASSERT_TRUE(error);
  EXPECT_EQ(error->fault, StudyFileFault::CannotWrite);
}

}  // namespace
}  // namespace ketu::study
