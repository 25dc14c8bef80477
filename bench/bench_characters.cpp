// The floor coordinator's step on floor 6 at its capacity of 80 students (stand-ins
// whose own step only counts itself), 8 walking teachers, free activity places and
// seats in 8 taught classrooms: what the coordinator itself costs a frame, with the
// once-a-second seating test and the crazy-goods timer running. Target: 20 us with
// the walkers' own steps.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchWorld.h"
#include "characters/AiMgr.h"
#include "characters/FloorAi.h"
#include "characters/StudentAi.h"
#include "characters/TeacherAi.h"
#include "data/ConfigMgr.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "shell/StandInCalls.h"
#include "world/MapCreator.h"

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

}  // namespace

BENCHMARK(BM_CoordinatorStep)->Unit(benchmark::kMicrosecond);
