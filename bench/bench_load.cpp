// The configuration load from Init to "GameEvent_StartToGame": the 24 tables
// read, parsed and registered, the 16 initialisation steps and the progress
// choice of a new player. Uses the test fixture tables until the game's own
// tables ship.
#include <cmath>  // before the records: `floor` (data/floor.h)

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "data/ConfigMgr.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "shell/EventMgr.h"
#include "shell/GameEventConst.h"
#include "shell/LauncherOwned.h"
#include "shell/ResMgr.h"

namespace {

using namespace engine;

void BM_LoadFixtureTables(benchmark::State& state) {
  Log::SetEcho(false);
  auto clock = std::make_shared<ManualClock>();
  int frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Engine::Reset();  // drops the registered tables, the scene and the store
    Time::SetClock(clock);
    Prefs::OpenInMemory();
    Resources::SetRoot(std::filesystem::path(SCHOOL_SOURCE_DIR) / "tests/data/fixtures/tables");
    GameObject& launcher = CreateObject("GameLanch");
    LauncherOwned::Add<ResMgr>(launcher);
    LauncherOwned::Add<EventMgr>(launcher);
    bool started = false;
    EventMgr::Instance().AddListener(GameEventConst::GameEvent_StartToGame,
                                     [&started](const std::string&, const std::any&) { started = true; });
    ConfigMgr& config = ConfigMgr::Instance();
    state.ResumeTiming();

    config.StartRoutine(config.Init());
    frames = 0;
    while (!started && frames < 100) {
      clock->Advance(Time::kHeadlessFrame);
      Engine::Frame(Time::kHeadlessFrame);
      ++frames;
    }
    if (!started) state.SkipWithError("the load did not finish");
  }
  state.counters["frames"] = frames;
  Engine::Reset();
}
BENCHMARK(BM_LoadFixtureTables)->Unit(benchmark::kMillisecond);

}  // namespace
