#include "study/study_run.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace ketu::study {

namespace {

// The workers take characteristics one at a time from a shared counter
// (rows differ in cost by their number of values, so fixed shares would
// leave a core idle) and write each row into its own slot; the calling
// thread only waits, reports progress and passes on a stop.
class RowQueue {
 public:
  RowQueue(const Study& study, std::vector<StudyRow>& rows) : study_(study), rows_(rows) {}

  void Work() {
    try {
      for (std::size_t i = next_++; i < rows_.size() && !stopped_; i = next_++) {
        const Characteristic& c = study_.characteristics[i];
        rows_[i] = ComputeStudyRow(c.values, c.limits, study_.settings);
        Finished();
      }
    } catch (...) {
      // Out of memory in a row: the run stops and the caller rethrows.
      std::lock_guard lock(mutex_);
      if (!error_) error_ = std::current_exception();
      stopped_ = true;
      changed_.notify_all();
    }
  }

  // Waits for all rows, reporting progress; false when stopped first.
  bool Wait(const RunOptions& options) {
    const std::stop_callback wake(options.cancel, [this] {
      std::lock_guard lock(mutex_);
      changed_.notify_all();
    });
    std::unique_lock lock(mutex_);
    std::optional<std::size_t> reported;
    for (;;) {
      if (options.cancel.stop_requested()) stopped_ = true;
      if (stopped_) return false;
      if (done_ != reported) {
        reported = done_;
        lock.unlock();
        if (options.progress) options.progress(*reported, rows_.size());
        lock.lock();
      }
      if (*reported == rows_.size()) return true;
      changed_.wait(lock, [&] { return done_ != reported || stopped_ || options.cancel.stop_requested(); });
    }
  }

  void RethrowError() const {
    if (error_) std::rethrow_exception(error_);
  }

 private:
  void Finished() {
    std::lock_guard lock(mutex_);
    ++done_;
    changed_.notify_all();
  }

  const Study& study_;
  std::vector<StudyRow>& rows_;
  std::atomic<std::size_t> next_ = 0;
  std::atomic<bool> stopped_ = false;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::size_t done_ = 0;
  std::exception_ptr error_;
};

}  // namespace

std::optional<std::vector<StudyRow>> ComputeStudyRows(const Study& study, const RunOptions& options) {
  std::vector<StudyRow> rows(study.characteristics.size());
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t threads = std::min<std::size_t>(options.threads ? options.threads : cores, rows.size());
  RowQueue queue(study, rows);
  bool complete = true;
  {
    std::vector<std::jthread> workers;
    for (std::size_t t = 0; t < threads; ++t) workers.emplace_back([&queue] { queue.Work(); });
    complete = queue.Wait(options);
  }  // the workers end here: a stopped queue hands out no further row
  queue.RethrowError();
  if (!complete) return std::nullopt;
  return rows;
}

}  // namespace ketu::study
