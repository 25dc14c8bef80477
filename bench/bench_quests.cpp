// The quest chain's completion on floor 1 holding 80 finished quests, with the
// launcher's managers under the interface root: the progress check that completes
// the running quest (reward, its floor's three lists stored, the chain's next quest
// started and stored), then the frame whose end hands the store's changes to its
// writer (the main thread's share of the commit to a file). Target: at most 0.5 ms.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "BenchWorld.h"
#include "data/ConfigMgr.h"
#include "data/DQuest.h"
#include "data/GameConfigDataBase.h"
#include "data/quest.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "progress/QuestMgr.h"
#include "shell/Game.h"
#include "shell/GameLanch.h"
#include "shell/StandInCalls.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

constexpr int kFinished = 80;

/// 80 finished quests of floor 1, then "900" (met at once) leading to "901" (not met).
std::string QuestTable() {
  std::string text =
      "id,floorID,questTextNote,questText,questType,isRepeat,UIType,UISelect,questReqCount,PointingItemID,PointingY,"
      "questRew,nextEvent,nextQuest,startYY,endYY,systemOpen,tempTextStartYY,tempTextEndYY\n"
      "column,,,,,,,,,,,,,,,,,,\n";
  for (int i = 1; i <= kFinished; ++i)
    text += std::to_string(i) + ",1,,0,1,0,GameEvent_UpdateBuild,0,1,_1_01_101,150,10,0,0,0,0,0,,\n";
  text += "900,1,,0,4,0,0,0,1,_1_00_301,150,25,0,901,0,0,Btn_Shop,,\n";
  text += "901,1,,0,4,0,0,0,6,_1_00_301,150,30,0,0,0,0,0,,\n";
  return text;
}

DQuest Record(const std::string& id, int progress, int type) {
  DQuest q;
  q.uid = id;
  q.progress = progress;
  q.StartBBisOver = false;
  q.UIType = "GameEvent_UpdateBuild";
  q.QuestType = type;
  q.PointingItemID = "_1_01_101";
  return q;
}

/// Argument 1: with the frame that commits the store (the figure); 0: the chain's own calls alone.
/// The frame is the main thread's share: the hand-over to the store's writer.
void BM_CompletionWithStoresAndTheNextStart(benchmark::State& state) {
  const bool withFrame = state.range(0) != 0;
  std::shared_ptr<engine::ManualClock> clock = bench::StartWorld();
  const fs::path dir = fs::temp_directory_path() / ("quests-bench-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  engine::Prefs::Open(dir / "prefs.sqlite");
  const std::string rel = "AssetsPackage/Scenes/UIRoot.json";
  std::ifstream in(fs::path(SCHOOL_SOURCE_DIR) / "assets" / rel, std::ios::binary);
  std::ostringstream scene;
  scene << in.rdbuf();
  if (const auto tmpl = engine::Template::Parse(scene.str(), rel)) engine::Instantiate(*tmpl);
  Game::SetLoadForTests([] {});
  engine::CreateObject("GameLanch").AddComponent<GameLanch>();
  ConfigMgr& config = ConfigMgr::Instance();
  const auto* rows = GameConfigDataBase::LoadConfigTable<quest>("quest", QuestTable());
  const quest* running = config.Get_quest("900");
  if (rows == nullptr || running == nullptr) {
    state.SkipWithError("the quest table did not load");
    engine::Engine::Reset();
    return;
  }
  config._quest = *rows;
  GData& record = config._gdata;
  DMap& floor = record.map[1];
  floor.CurrFloor = 1;
  record.MaxMapLayer = 1;
  QuestMgr& quests = QuestMgr::Instance();
  clock->Advance(engine::Time::kHeadlessFrame);
  engine::Engine::Frame(engine::Time::kHeadlessFrame);

  for (auto _ : state) {
    floor.questlst = {Record("900", 0, 4)};
    floor.questOverlst.clear();
    for (int i = 1; i <= kFinished; ++i) floor.questOverlst.push_back(Record(std::to_string(i), 1, 1));
    floor.WaitQuestLst.clear();
    StandInCalls::Clear();  // the recorder of the stand-ins around would grow without end
    const auto start = Clock::now();
    quests.CheckQuestOver(*running, floor, false);  // met: completes, pays, stores and starts "901"
    double seconds = secondsSince(start);
    clock->Advance(engine::Time::kHeadlessFrame);
    const auto frame = Clock::now();
    engine::Engine::Frame(engine::Time::kHeadlessFrame);  // commits the frame's changes
    if (withFrame) seconds += secondsSince(frame);
    state.SetIterationTime(seconds);
    engine::Prefs::WaitForWriter();  // a frame lasts longer than a commit: the next hand-over finds it done
  }
  state.counters["finished"] = kFinished;
  if (floor.questlst.size() != 1 || floor.questlst[0].uid != "901") state.SkipWithError("the chain did not go on");

  engine::Prefs::Close();
  fs::remove_all(dir);
  engine::Engine::Reset();
}

}  // namespace

// Manual time: the writer's own transaction, waited for between iterations, is left out.
BENCHMARK(BM_CompletionWithStoresAndTheNextStart)
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Iterations(2000)
    ->Unit(benchmark::kMicrosecond);
