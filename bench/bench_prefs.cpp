// The preference store's cost per frame, on a real file in a temporary folder:
// the main thread's share of a frame's commit (the hand-over to the writer),
// the writer's time for one transaction of 1,000 changed keys, and the same
// 1,000 sets committed one transaction each, side by side.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Prefs.h"

namespace {

namespace fs = std::filesystem;
using engine::Prefs;
using Clock = std::chrono::steady_clock;

/// A store file of its own for one benchmark, removed afterwards.
class BenchStore {
 public:
  BenchStore(const char* name, int keys)
      : dir_(fs::temp_directory_path() / ("prefs-bench-" + std::to_string(::getpid()) + "-" + name)) {
    fs::remove_all(dir_);
    Prefs::Open(dir_ / "prefs.sqlite");
    for (int i = 0; i < keys; ++i) keys_.push_back("floor." + std::to_string(i % 6) + ".room." + std::to_string(i));
  }
  ~BenchStore() {
    Prefs::Close();
    fs::remove_all(dir_);
  }
  /// One frame's worth of sets; `round` makes every value differ from the last frame's.
  void SetAll(int round) const {
    const int n = static_cast<int>(keys_.size());
    for (int i = 0; i < n; ++i) Prefs::SetInt(keys_[static_cast<std::size_t>(i)], round * n + i);
  }
  void SetOne(int round, int i) const {
    Prefs::SetInt(keys_[static_cast<std::size_t>(i)], round * static_cast<int>(keys_.size()) + i);
  }

 private:
  fs::path dir_;
  std::vector<std::string> keys_;
};

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

/// Sets of one frame, without their commit.
void BM_SetsInOneFrame(benchmark::State& state) {
  BenchStore store("sets", static_cast<int>(state.range(0)));
  int round = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    store.SetAll(++round);
    state.SetIterationTime(secondsSince(start));
    Prefs::Commit();  // every timed frame starts with an empty queue
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
// Fixed iterations: each one waits for a real commit, which the manual time leaves out.
BENCHMARK(BM_SetsInOneFrame)->Arg(20)->Arg(1000)->UseManualTime()->Iterations(1000)->Unit(benchmark::kMicrosecond);

/// What the frame loop pays at the end of a frame that changed N keys; the
/// writer finished the frame before (a frame lasts longer than a commit).
void BM_MainThreadShareOfAFrameCommit(benchmark::State& state) {
  BenchStore store("main", static_cast<int>(state.range(0)));
  int round = 0;
  for (auto _ : state) {
    store.SetAll(++round);
    const auto start = Clock::now();
    Prefs::CommitFrame();
    state.SetIterationTime(secondsSince(start));
    Prefs::WaitForWriter();
  }
}
BENCHMARK(BM_MainThreadShareOfAFrameCommit)
    ->Arg(20)
    ->Arg(1000)
    ->UseManualTime()
    ->Iterations(1000)
    ->Unit(benchmark::kMicrosecond);

/// The writer's time for one transaction of 1,000 changed keys, from taking
/// the hand-over to having committed it; "wall_ms" adds the waking up.
void BM_WriterCommitOf1000Sets(benchmark::State& state) {
  BenchStore store("writer", 1000);
  int round = 0;
  double wall = 0;
  for (auto _ : state) {
    store.SetAll(++round);
    const double busyBefore = Prefs::WriterBusySeconds();
    const auto start = Clock::now();
    Prefs::CommitFrame();
    Prefs::WaitForWriter();
    wall += secondsSince(start);
    state.SetIterationTime(Prefs::WriterBusySeconds() - busyBefore);
  }
  state.counters["wall_ms"] = benchmark::Counter(wall * 1e3 / static_cast<double>(state.iterations()));
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_WriterCommitOf1000Sets)->UseManualTime()->Unit(benchmark::kMillisecond);

/// The same 1,000 sets, one transaction each; "x" is how many times longer
/// that takes than one transaction of all of them, measured in the same iteration.
void BM_OneTransactionPerSet1000(benchmark::State& state) {
  BenchStore store("each", 1000);
  int round = 0;
  double each = 0;
  double batched = 0;
  for (auto _ : state) {
    ++round;
    const auto start = Clock::now();
    for (int i = 0; i < 1000; ++i) {
      store.SetOne(round, i);
      Prefs::Commit();
    }
    const double seconds = secondsSince(start);
    state.SetIterationTime(seconds);
    each += seconds;
    store.SetAll(++round);
    const auto one = Clock::now();
    Prefs::Commit();
    batched += secondsSince(one);
  }
  state.counters["x"] = batched > 0 ? each / batched : 0;
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_OneTransactionPerSet1000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
