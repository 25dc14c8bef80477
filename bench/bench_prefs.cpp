// The preference store's cost per frame: queuing a burst of sets, and the
// end-of-frame commit that writes them, on a real file in a temporary folder.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/Prefs.h"

namespace {

namespace fs = std::filesystem;
using engine::Prefs;

constexpr int kKeys = 1000;

/// A store file of its own for one benchmark, removed afterwards.
class BenchStore {
 public:
  explicit BenchStore(const char* name)
      : dir_(fs::temp_directory_path() / ("prefs-bench-" + std::to_string(::getpid()) + "-" + name)) {
    fs::remove_all(dir_);
    Prefs::Open(dir_ / "prefs.sqlite");
    for (int i = 0; i < kKeys; ++i) keys_.push_back("floor." + std::to_string(i % 6) + ".room." + std::to_string(i));
  }
  ~BenchStore() {
    Prefs::Close();
    fs::remove_all(dir_);
  }
  /// One frame's worth of sets; `round` makes every value differ from the last frame's.
  void SetAll(int round) const {
    for (int i = 0; i < kKeys; ++i) Prefs::SetInt(keys_[static_cast<std::size_t>(i)], round * kKeys + i);
  }

 private:
  fs::path dir_;
  std::vector<std::string> keys_;
};

void BM_SetsInOneFrame(benchmark::State& state) {
  BenchStore store("sets");
  int round = 0;
  for (auto _ : state) {
    store.SetAll(++round);
    state.PauseTiming();
    Prefs::CommitFrame();  // so that every timed frame starts with an empty queue
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_SetsInOneFrame)->Unit(benchmark::kMicrosecond);

void BM_CommitOf1000ChangedKeys(benchmark::State& state) {
  BenchStore store("commit");
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    store.SetAll(++round);
    state.ResumeTiming();
    Prefs::CommitFrame();
  }
  state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_CommitOf1000ChangedKeys)->Unit(benchmark::kMicrosecond);

}  // namespace
