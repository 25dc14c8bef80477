// The start-up with the shipped content: from an empty scene and an empty store
// to "GameEvent_StartToGame" (start scene, launcher and managers, version gate
// without a server, loading screen, the 24 tables, the new player's progress).
// Real and process CPU time per start-up; "peak_rss_kib" is the process's
// largest resident set so far (the whole run's, not one start's).
#include <cmath>  // before the records: `floor` (data/floor.h)

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <memory>

#include "BenchContent.h"
#include "app/StartUp.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "engine/Time.h"

namespace {

using namespace engine;

double PeakRssKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss);  // KiB on Linux
}

void BM_StartUpToStartToGame(benchmark::State& state) {
  Log::SetEcho(false);
  int frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto clock = bench::FreshGame();
    state.ResumeTiming();

    if (!app::LoadStartScene()) {
      state.SkipWithError("the start scene did not load");
      break;
    }
    frames = 0;
    while (!app::GameStarted() && frames < 600) {
      clock->Advance(Time::kHeadlessFrame);
      Engine::Frame(Time::kHeadlessFrame);
      ++frames;
    }
    if (!app::GameStarted()) state.SkipWithError("the game did not start");
  }
  state.counters["frames"] = frames;
  state.counters["peak_rss_kib"] = PeakRssKiB();
  Engine::Reset();
}
BENCHMARK(BM_StartUpToStartToGame)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

}  // namespace
