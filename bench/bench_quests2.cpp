// The research timer's second: one frame of the launcher's world in which the
// running project counts a second (its tick payload, the stored research
// record, the rows' refresh event) and the frame's end hands the change to the
// store file's writer; beside it a frame in which no second completes.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "BenchWorld.h"
#include "data/ConfigMgr.h"
#include "data/DProjectPay.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "progress/QuestMgr.h"
#include "shell/Game.h"
#include "shell/GameLanch.h"
#include "shell/StandInCalls.h"

namespace {

namespace fs = std::filesystem;

/// The interface root and the launcher with its managers, a store file, and the
/// school's four timed projects with one of them running.
struct ResearchWorld {
  std::shared_ptr<engine::ManualClock> clock = bench::StartWorld();
  fs::path dir = fs::temp_directory_path() / ("quests2-bench-" + std::to_string(::getpid()));
  QuestMgr* quests = nullptr;

  ResearchWorld() {
    fs::remove_all(dir);
    engine::Prefs::Open(dir / "prefs.sqlite");
    const std::string rel = "AssetsPackage/Scenes/UIRoot.json";
    std::ifstream in(fs::path(SCHOOL_SOURCE_DIR) / "assets" / rel, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (const auto tmpl = engine::Template::Parse(text.str(), rel)) engine::Instantiate(*tmpl);
    Game::SetLoadForTests([] {});
    engine::CreateObject("GameLanch").AddComponent<GameLanch>();
    GData& record = ConfigMgr::Instance()._gdata;
    for (int type = 11; type <= 14; ++type) {
      DProjectPay& p = record.CommonResearchDic[type];
      p.TypeIndex = type;
      p.Level = 2;
      p.payID = type;
      p.NameIndex = 100000 + type;
    }
    DProjectPay& running = record.CommonResearchDic[12];
    running.isDoing = true;
    running.targetTime = 1 << 30;  // never finishes within the run
    quests = &QuestMgr::Instance();
    quests->AddProjectItem(running);
    Frame();
  }
  ~ResearchWorld() {
    engine::Prefs::Close();
    fs::remove_all(dir);
    engine::Engine::Reset();
  }

  void Frame() {
    clock->Advance(engine::Time::kHeadlessFrame);
    engine::Engine::Frame(engine::Time::kHeadlessFrame);
  }
};

void RunFrames(benchmark::State& state, bool secondCompletes) {
  ResearchWorld world;
  for (auto _ : state) {
    world.quests->currTime = secondCompletes ? 1.0f : 0.0f;
    world.Frame();
    state.PauseTiming();
    engine::Prefs::WaitForWriter();  // the disk's own sync is the writer thread's, not the frame's
    StandInCalls::Clear();
    state.ResumeTiming();
  }
  const DProjectPay* running = world.quests->GetCurrDoingProject();
  // seconds counted per frame: 1 for the tick, 0 for the quiet frame
  state.counters["counted"] =
      running != nullptr ? static_cast<double>(running->currTime) / static_cast<double>(state.iterations()) : -1.0;
}

void BM_ResearchTickSecond(benchmark::State& state) { RunFrames(state, true); }
BENCHMARK(BM_ResearchTickSecond)->Unit(benchmark::kMicrosecond);

void BM_ResearchQuietFrame(benchmark::State& state) { RunFrames(state, false); }
BENCHMARK(BM_ResearchQuietFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
