// All rows of a study on several threads: the same bytes as one row after
// another, progress that counts up to the total, and a stop that ends the
// run with nothing. Also built alone under ThreadSanitizer (scripts/test).
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "study/study_run.h"
#include "study_fixtures.h"

namespace ketu::study {
namespace {

using test::SameBits;

::testing::AssertionResult SameRow(const StudyRow& a, const StudyRow& b) {
  // The order of these arrays sets the index printed on failure: 0 is mean, 4 is Cpk, 10 is
  // verdictPpk. SameBits fails when only one side holds a value.
  const std::optional<double> first[] = {a.mean, a.sd, a.withinSigma, a.Cp, a.Cpk, a.withinPpmTotal, a.Pp, a.Ppk,
                                         a.overallPpmTotal, a.normalP, a.verdictPpk};
  const std::optional<double> second[] = {b.mean, b.sd, b.withinSigma, b.Cp, b.Cpk, b.withinPpmTotal, b.Pp, b.Ppk,
                                          b.overallPpmTotal, b.normalP, b.verdictPpk};
  for (std::size_t i = 0; i < std::size(first); ++i)
    if (!SameBits(first[i], second[i])) return ::testing::AssertionFailure() << "quantity " << i << " differs";
  // Only the presence of bestFit and goalPoint is compared here, so once a holds one, b does too,
  // and the dereferences of b below are valid.
  if (a.n != b.n || a.verdict != b.verdict || a.verdictBasis != b.verdictBasis ||
      a.bestFit.has_value() != b.bestFit.has_value() || a.goalPoint.has_value() != b.goalPoint.has_value())
    return ::testing::AssertionFailure() << "n, verdict, basis or presence differs";
  // Only the family and two numbers of the best fit are compared, not the whole fit.
  if (a.bestFit && (a.bestFit->family != b.bestFit->family || !SameBits(a.bestFit->Ppk, b.bestFit->Ppk) ||
                    !SameBits(a.bestFit->ppmTotal, b.bestFit->ppmTotal)))
    return ::testing::AssertionFailure() << "best fit differs";
  if (a.goalPoint && (!SameBits(a.goalPoint->x, b.goalPoint->x) || !SameBits(a.goalPoint->y, b.goalPoint->y)))
    return ::testing::AssertionFailure() << "goal point differs";
  return ::testing::AssertionSuccess();
}

// One row after another on this thread: what every run must reproduce.
std::vector<StudyRow> SerialRows(const Study& study) {
  // The reference rows, in study order, each from ComputeStudyRow with the study's own settings.
  std::vector<StudyRow> rows;
  for (const Characteristic& c : study.characteristics)
    rows.push_back(ComputeStudyRow(c.values, c.limits, study.settings));
  return rows;
}

// MixedStudy(36, 30) cycles its six kinds six times, so every kind of row runs on each thread
// count.
TEST(StudyRun, AnyNumberOfThreadsGivesTheSerialRowsBitForBit) {
  Study study = test::MixedStudy(36, 30);
  study.settings = {3, WithinMethod::Pooled, 1.5};
  const std::vector<StudyRow> serial = SerialRows(study);
  // Every count, 0 among them, must give the serial rows in study order.
  for (unsigned threads : {1u, 2u, 3u, 8u, 0u}) {
    RunOptions options;
    options.threads = threads;
    const std::optional<std::vector<StudyRow>> rows = ComputeStudyRows(study, options);
    ASSERT_TRUE(rows) << threads << " threads";
    ASSERT_EQ(rows->size(), serial.size());
    for (std::size_t i = 0; i < serial.size(); ++i)
      EXPECT_TRUE(SameRow(serial[i], (*rows)[i])) << "row " << i << ", " << threads << " threads";
  }
}

TEST(StudyRun, ProgressCountsUpToTheTotalOnTheCallingThread) {
  const Study study = test::MixedStudy(20, 20);
  std::vector<std::size_t> seen;
  bool otherThread = false;
  const std::thread::id caller = std::this_thread::get_id();
  RunOptions options;
  options.threads = 3;
  // The callback writes `seen` and `otherThread` without a lock. That holds only while it runs on
  // the calling thread, which otherThread checks.
  options.progress = [&](std::size_t done, std::size_t total) {
    EXPECT_EQ(total, 20u);
    otherThread = otherThread || std::this_thread::get_id() != caller;
    seen.push_back(done);
  };
  ASSERT_TRUE(ComputeStudyRows(study, options));
  ASSERT_FALSE(seen.empty());
  EXPECT_FALSE(otherThread);
  // Repeated counts pass is_sorted; a count that goes down does not.
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_EQ(seen.back(), 20u);
}

// Even with no rows, progress is reported exactly once, as 0 of 0.
TEST(StudyRun, EmptyStudyGivesNoRowsAndReportsTheEnd) {
  std::size_t calls = 0;
  RunOptions options;
  options.progress = [&](std::size_t done, std::size_t total) {
    EXPECT_EQ(done, 0u);
    EXPECT_EQ(total, 0u);
    ++calls;
  };
  const std::optional<std::vector<StudyRow>> rows = ComputeStudyRows(Study{}, options);
  ASSERT_TRUE(rows);
  EXPECT_TRUE(rows->empty());
  EXPECT_EQ(calls, 1u);
}

// A stop that is already requested must give nullopt, not an empty vector.
TEST(StudyRun, StopRequestedBeforeTheRunGivesNothing) {
  std::stop_source stop;
  stop.request_stop();
  RunOptions options;
  options.cancel = stop.get_token();
  options.threads = 2;
  EXPECT_FALSE(ComputeStudyRows(test::MixedStudy(12, 20), options));
}

// Cancel from the progress callback (as a window's Cancel button would,
// between two reports) and from another thread while the workers run.
TEST(StudyRun, StopDuringTheRunEndsItWithNothing) {
  // Far more rows than run before the stop arrives, even on a busy machine.
  const Study study = test::MixedStudy(2000, 60);
  std::stop_source fromProgress;
  std::size_t lastDone = 0;
  RunOptions options;
  options.threads = 2;
  options.cancel = fromProgress.get_token();
  options.progress = [&](std::size_t done, std::size_t) {
    lastDone = done;
    // Stopping once three rows are reported leaves most of the 2000 rows undone. lastDone below
    // the total shows the run never reported its end.
    if (done >= 3) fromProgress.request_stop();
  };
  EXPECT_FALSE(ComputeStudyRows(study, options));
  EXPECT_LT(lastDone, study.characteristics.size());

  std::stop_source fromOutside;
  std::atomic<bool> started = false;
  // The canceller spins until the first progress report, so the stop lands while workers run.
  // `started` is atomic because the progress callback sets it and this thread reads it.
  std::thread canceller([&] {
    while (!started) std::this_thread::yield();
    fromOutside.request_stop();
  });
  RunOptions outside;
  outside.progress = [&](std::size_t, std::size_t) { started = true; };
  outside.cancel = fromOutside.get_token();
  outside.threads = 2;
  const std::optional<std::vector<StudyRow>> rows = ComputeStudyRows(study, outside);
  // The join comes before the check, since destroying a joinable std::thread calls std::terminate.
  canceller.join();
  EXPECT_FALSE(rows);
}

}  // namespace
}  // namespace ketu::study
