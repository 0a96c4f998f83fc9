// The goal table of scripts/bench. The classic computations' goals are listed
// in ketu_bench.cpp; a benchmark file of its own adds its goals with
// KETU_BENCH_GOAL at namespace scope, so that files need not share one list.
#pragma once

#include <string>
#include <vector>

namespace ketu::bench {

struct Goal {
  const char* what;
  std::string benchmark;  // the benchmark's full name as Google Benchmark reports it
  double goalMicros;
  double stretchMicros = 0;  // 0: none
};

// A benchmark whose work runs on threads of its own sets this counter (to 1):
// the table then reads its time by the clock, not the CPU time of the
// benchmark's thread, which only waits.
inline constexpr const char* kWallClockCounter = "wall_clock";

// Goals added by other benchmark files, in the order of their registration.
inline std::vector<Goal>& RegisteredGoals() {
  static std::vector<Goal> goals;
  return goals;
}

struct GoalRegistration {
  explicit GoalRegistration(Goal goal) { RegisteredGoals().push_back(std::move(goal)); }
};

}  // namespace ketu::bench

#define KETU_BENCH_GOAL_CONCAT2(a, b) a##b
#define KETU_BENCH_GOAL_CONCAT(a, b) KETU_BENCH_GOAL_CONCAT2(a, b)
// KETU_BENCH_GOAL("what", "Benchmark/name/1000", goal_us [, stretch_us])
#define KETU_BENCH_GOAL(...)                                                                    \
  static const ::ketu::bench::GoalRegistration KETU_BENCH_GOAL_CONCAT(kGoal_, __LINE__)( \
      ::ketu::bench::Goal{__VA_ARGS__})
