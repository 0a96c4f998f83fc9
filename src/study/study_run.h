// All rows of a study, computed on every core. Each row is a pure function
// of its characteristic and the settings, so the rows are the same to the
// last bit whatever the number of threads.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <stop_token>
#include <vector>

#include "study/study.h"
#include "study/study_row.h"

namespace ketu::study {

// Rows done of all rows; called on the calling thread, never concurrently,
// at least once at the end of a run that was not cancelled.
using StudyProgress = std::function<void(std::size_t done, std::size_t total)>;

struct RunOptions {
  StudyProgress progress;
  std::stop_token cancel;  // a stop requested: the run ends early and returns nothing
  unsigned threads = 0;    // 0: one per core
};

// One row per characteristic, in the study's order; nothing when cancelled.
std::optional<std::vector<StudyRow>> ComputeStudyRows(const Study& study, const RunOptions& options = {});

}  // namespace ketu::study
