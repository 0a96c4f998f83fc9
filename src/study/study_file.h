// The study file (.kts): an SQLite database holding a whole study. A file
// from elsewhere is untrusted and read as such; a save replaces the file
// only once the new one is complete.
#pragma once

#include <string>
#include <variant>

#include "study/study.h"

namespace ketu::study {

// The schema this program writes; it reads every version up to this one.
inline constexpr int kStudySchemaVersion = 1;

enum class StudyFileFault {
  CannotRead,    // missing, unreadable, locked
  NotAStudy,     // not an SQLite database, or one of another program
  NewerVersion,  // written by a newer version of the program
  Damaged,       // a study whose contents fail the checks
  CannotWrite,
};

struct StudyFileError {
  StudyFileFault fault = StudyFileFault::CannotRead;
  std::string detail;  // what exactly, in English, for the curious and the tests
};

// The study in the file, or why there is none.
std::variant<Study, StudyFileError> ReadStudyFile(const std::string& path);

// Nothing on success.
std::optional<StudyFileError> WriteStudyFile(const Study& study, const std::string& path);

}  // namespace ketu::study
