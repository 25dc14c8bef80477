// The floor coordinator's step on floor 6 at its capacity of 80 students (stand-ins
// whose own step only counts itself), 8 walking teachers, free activity places and
// seats in 8 taught classrooms: what the coordinator itself costs a frame, with the
// once-a-second seating test and the crazy-goods timer running. Target: 20 us with
// the walkers' own steps.
//
// Then the real thing: a returning player's floor 6, every slot built, every classroom
// taught and its 80 real students (the shipped templates) going about their day, a few
// minutes into the game: the coordinator's step with its walkers' steps (target 20 us),
// the whole frame (target 50 us) and one hour of game time headless (target 12 s).
#include <benchmark/benchmark.h>

#include <chrono>

#include <memory>
#include <string>

#include "BenchContent.h"
#include "BenchWorld.h"
#include "app/StartUp.h"
#include "characters/AiMgr.h"
#include "characters/FloorAi.h"
#include "characters/SecurityCtrl.h"
#include "characters/StudentAi.h"
#include "characters/TeacherAi.h"
#include "data/ConfigMgr.h"
#include "data/DBoss.h"
#include "data/DProjectPay.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "progress/QuestMgr.h"
#include "shell/StandInCalls.h"
#include "world/MapCreator.h"
#include "world/MapMgr.h"

namespace {

constexpr int kFloor = 6;
constexpr int kStudents = 80;  ///< floor 6's capacity
constexpr int kQueued = 12;    ///< of them waiting in the queue
constexpr int kTeachers = 8;
constexpr int kClassrooms = 8;
constexpr int kFreePlaces = 20;
constexpr int kFreeSeatsPerRoom = 3;

FloorAi* Build(std::shared_ptr<engine::ManualClock>& clock) {
  clock = bench::StartWorld();
  engine::Resources::SetRoot(std::string(SCHOOL_SOURCE_DIR) + "/assets");
  GData& record = ConfigMgr::Instance()._gdata;
  DMap& floorRecord = record.map[kFloor];
  floorRecord.CurrFloor = kFloor;
  for (int room = 1; room <= kClassrooms; ++room) {
    DClassRoom classroom;
    classroom.id = room;
    classroom.isHaveTeacher = true;
    floorRecord.roomList[room] = classroom;
  }
  engine::GameObject& root = engine::CreateObject("Floor_6");
  root.transform().SetPosition({3000, 0, 0});
  AiMgr::Instance().InitFloor(kFloor, root);
  FloorAi* floor = AiMgr::Instance().GetFloor(kFloor);
  if (floor == nullptr) return nullptr;
  floor->SetReception({2958, 2, 9});
  bench::Lcg lcg;
  for (int i = 0; i < kStudents; ++i) {
    engine::GameObject& object = engine::CreateObject("student" + std::to_string(i), &root.transform());
    object.transform().SetPosition({3000 + lcg.Next(-20, 20), 2, lcg.Next(-20, 20)});
    StudentAi& student = object.AddComponent<StudentAi>();
    if (i < kQueued) {
      floor->AddQueue(&student);
    } else {
      floor->AddAction(&student);
    }
  }
  for (int i = 0; i < kTeachers; ++i) {
    engine::GameObject& object = engine::CreateObject("teacher" + std::to_string(i), &root.transform());
    floor->TeacherActList.emplace_back(&object.AddComponent<TeacherAi>());
  }
  engine::GameObject& facility = engine::CreateObject("_6_01_101", &root.transform());
  MapCreator& item = facility.AddComponent<MapCreator>();
  for (int i = 0; i < kFreePlaces; ++i) floor->TargetList.push_back({{3000 + lcg.Next(-20, 20), 2, 0}, {}, &item});
  for (int room = 1; room <= kClassrooms; ++room)
    for (int i = 0; i < kFreeSeatsPerRoom; ++i)
      floor->RoomList[room].push_back({{3000 + lcg.Next(-20, 20), 2, 5}, {}, &item});
  floor->is_ready = true;
  clock->Advance(engine::Time::kHeadlessFrame);
  engine::Engine::Frame(engine::Time::kHeadlessFrame);  // the frame time the steps read
  return floor;
}

void BM_CoordinatorStep(benchmark::State& state) {
  std::shared_ptr<engine::ManualClock> clock;
  FloorAi* floor = Build(clock);
  if (floor == nullptr) {
    state.SkipWithError("floor 6 did not load");
    return;
  }
  int frames = 0;
  for (auto _ : state) {
    floor->OnFrame();
    // The stand-ins' recorder would grow for ever at the seating tests: keep it empty.
    if (++frames % 600 == 0) StandInCalls::Clear();
  }
  state.counters["walkers"] = kStudents + kTeachers;
  engine::Engine::Reset();  // the scene goes before the handle table it reads at exit
}

constexpr int kStartFrames = 3600;    ///< the most frames the start and the floor's build may take
constexpr int kSettleSeconds = 180;   ///< game time before the timing: students seated, visiting, resting
constexpr int kHourFrames = 216'000;  ///< one hour of headless frames
constexpr int kClearEvery = 4096;     ///< frames between two clears of the stand-ins' record

void Frame(engine::ManualClock& clock) {
  clock.Advance(engine::Time::kHeadlessFrame);
  engine::Engine::Frame(engine::Time::kHeadlessFrame);
}

/// The game started on a fully built floor 6 at capacity, its students settled in;
/// nullptr when the floor never got ready.
FloorAi* StartFullFloor(engine::ManualClock& clock) {
  engine::Log::SetEcho(false);
  floor_save::SaveFloorAtCapacity(kFloor);
  if (!app::LoadStartScene()) return nullptr;
  app::StartWatch watch(true, true);
  const auto ready = [] {
    const FloorAi* floor = AiMgr::Instance().GetFloor(kFloor);
    return app::GameStarted() && floor != nullptr && floor->is_ready;
  };
  for (int frame = 0; frame < kStartFrames && !ready(); ++frame) {
    Frame(clock);
    watch.PressStartButtons();
  }
  if (!ready()) return nullptr;
  for (int frame = 0; frame < kSettleSeconds * 60; ++frame) {
    Frame(clock);
    if (frame % kClearEvery == 0) StandInCalls::Clear();
  }
  return AiMgr::Instance().GetFloor(kFloor);
}

void CountStudents(benchmark::State& state, const FloorAi& floor) {
  state.counters["students"] = static_cast<double>(floor.StudentList.size() + floor.StudentActList.size());
  state.counters["limits"] =
      AiMgr::Instance().GetWalkFaults(kFloor).timeOuts + AiMgr::Instance().GetWalkFaults(kFloor).offMesh;
}

constexpr int kHelicopterVips = 8;  ///< a full helicopter: as many as its queue seats
constexpr int kRewardVips = 3;

/// With `visitors`: a full helicopter of VIPs, reward VIPs, a boss waiting for the panel's
/// choice and the permanent guard, a minute in.
void AddVisitors(engine::ManualClock& clock, bool visitors) {
  if (!visitors) return;
  AiMgr& ai = AiMgr::Instance();
  ai.CreatePlane(kFloor, kHelicopterVips);
  ai.CreateVipAi_1(kFloor, kRewardVips);
  ai.CreateBossAi(kFloor, DBoss{}, true);
  QuestMgr::Instance().Createsecurity(false);
  for (int frame = 0; frame < 60 * 60; ++frame) Frame(clock);
}

void CountVisitors(benchmark::State& state, const FloorAi& floor) {
  state.counters["vips"] = static_cast<double>(floor.VipStudentList.size() + floor.VipStudentActList.size() +
                                               floor.VipStudentList_1.size() + floor.VipStudentActList_1.size());
  state.counters["guard"] = QuestMgr::Instance().securityCtrl.Get() != nullptr;
}

/// StartFullFloor, or nothing with the benchmark skipped and the game reset.
FloorAi* StartFullFloorOrSkip(benchmark::State& state, engine::ManualClock& clock) {
  FloorAi* floor = StartFullFloor(clock);
  if (floor != nullptr) return floor;
  state.SkipWithError("floor 6 never got ready");
  engine::Engine::Reset();
  return nullptr;
}

/// The coordinator's step with its walkers' steps, in real frames: the frame does not step
/// the coordinator itself; the benchmark does, between frames, and times that alone.
void BM_FullFloorCoordinatorStep(benchmark::State& state) {
  auto clock = bench::FreshGame();
  FloorAi* floor = StartFullFloorOrSkip(state, *clock);
  if (floor == nullptr) return;
  floor->SetEnabled(false);
  long frames = 0;
  for (auto _ : state) {
    Frame(*clock);
    const auto start = std::chrono::steady_clock::now();
    floor->OnFrame();
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    if (++frames % kClearEvery == 0) StandInCalls::Clear();
  }
  CountStudents(state, *floor);
  engine::Engine::Reset();
}

/// The whole headless frame on that floor (argument 1: with the visitors).
void BM_FullFloorFrame(benchmark::State& state) {
  auto clock = bench::FreshGame();
  FloorAi* floor = StartFullFloorOrSkip(state, *clock);
  if (floor == nullptr) return;
  AddVisitors(*clock, state.range(0) != 0);
  CountVisitors(state, *floor);
  bench::TimeFrames(state, *clock);
  CountStudents(state, *floor);
  engine::Engine::Reset();
}

/// One hour of game time headless from the save, once: 216,000 frames, in seconds
/// (argument 1: with the visitors, who come a minute before the hour starts).
void BM_FullFloorHour(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto clock = bench::FreshGame();
    FloorAi* floor = StartFullFloor(*clock);
    if (floor == nullptr) {
      state.SkipWithError("floor 6 never got ready");
      break;
    }
    AddVisitors(*clock, state.range(0) != 0);
    CountVisitors(state, *floor);
    // A timed research project runs all hour: each second it counts, stores the projects and
    // raises its tick for the main screen.
    auto& projects = ConfigMgr::Instance()._gdata.CommonResearchDic;
    if (projects.empty()) {
      state.SkipWithError("no research project to run");
      break;
    }
    DProjectPay& project = projects.begin()->second;
    project.isDoing = true;
    project.currTime = 0;
    project.targetTime = 2 * 3600;
    QuestMgr::Instance().AddProjectItem(project);
    state.ResumeTiming();
    // The first and the last ten minutes on their own: a frame must not cost more as the hour goes on.
    constexpr int kSixth = kHourFrames / 6;
    auto sixthStart = std::chrono::steady_clock::now();
    for (int frame = 0; frame < kHourFrames; ++frame) {
      Frame(*clock);
      if (frame % kClearEvery == 0) StandInCalls::Clear();
      if ((frame + 1) % kSixth != 0) continue;
      const auto now = std::chrono::steady_clock::now();
      const double seconds = std::chrono::duration<double>(now - sixthStart).count();
      if (frame + 1 == kSixth) state.counters["first10min_s"] = seconds;
      if (frame + 1 == kHourFrames) state.counters["last10min_s"] = seconds;
      sixthStart = now;
    }
    state.PauseTiming();
    CountStudents(state, *floor);
    state.counters["research_s"] = project.currTime;
    state.ResumeTiming();
  }
  engine::Engine::Reset();
}

}  // namespace

BENCHMARK(BM_CoordinatorStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullFloorCoordinatorStep)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_FullFloorFrame)->Arg(0)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
// 100 s of game time: the helicopter's VIPs are still visiting.
BENCHMARK(BM_FullFloorFrame)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(6000);
BENCHMARK(BM_FullFloorHour)->Arg(0)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_FullFloorHour)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);
