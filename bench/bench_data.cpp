// The player record's money changes: a burst of 1,000 changes in one frame,
// each stored at once (write-through) and raising its gold events, then the
// frame's end that commits them to a store file in a temporary folder.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "data/ConfigMgr.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Time.h"
#include "shell/EventMgr.h"
#include "shell/LauncherOwned.h"
#include "shell/StandInCalls.h"

namespace {

namespace fs = std::filesystem;

constexpr int kChanges = 1000;

void BM_ThousandMoneyChangesInOneFrame(benchmark::State& state) {
  engine::Engine::Reset();
  engine::Log::SetEcho(false);
  auto clock = std::make_shared<engine::ManualClock>();
  engine::Time::SetClock(clock);
  const fs::path dir = fs::temp_directory_path() / ("data-bench-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  engine::Prefs::Open(dir / "prefs.sqlite");
  LauncherOwned::MarkAdded<EventMgr>();
  GData& record = ConfigMgr::Instance()._gdata;

  for (auto _ : state) {
    for (int i = 0; i < kChanges; ++i) record.ChangeMoney(i % 2 == 0 ? 1234.5 : -617.25, "场景金币");
    clock->Advance(engine::Time::kHeadlessFrame);
    engine::Engine::Frame(engine::Time::kHeadlessFrame);  // commits the frame's changes
    state.PauseTiming();
    StandInCalls::Clear();  // the analytics stand-in's record would grow without end
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kChanges);

  engine::Prefs::Close();
  fs::remove_all(dir);
  engine::Engine::Reset();
}
BENCHMARK(BM_ThousandMoneyChangesInOneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
