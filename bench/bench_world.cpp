// The world services' costs: the navigation mesh of a floor (its build, a path
// query, agents walking, an obstacle's update), and rigid bodies crossing
// triggers in the fixed step; with the shipped content, a fully built floor's
// build and one frame of it with every seat in use.
#include <cmath>  // before the records: `floor` (data/floor.h)

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "BenchContent.h"
#include "BenchWorld.h"
#include "app/StartUp.h"
#include "characters/AIBase.h"
#include "characters/AiMgr.h"
#include "characters/FloorAi.h"
#include "characters/StudentAi.h"
#include "characters/Teacher.h"
#include "characters/TeacherAi.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "shell/PrefsConst.h"
#include "shell/StandInCalls.h"
#include "world/MapCreator.h"
#include "world/MapMgr.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Nav.h"
#include "engine/Physics.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace {

using namespace engine;
using bench::Lcg;
using bench::StartWorld;

// A floor-sized mesh: ground of 100 by 60, an upper level of 40 by 20 joined by
// a ramp, 80 carved desks and a few walls.
constexpr float kUpperTop = 4.0f;

GameObject& Box(const char* name, Vector3 at, Vector3 scale, Vector3 euler = {}) {
  auto& o = CreateObject(name);
  o.transform().SetPosition(at);
  o.transform().SetLocalScale(scale);
  o.transform().SetEulerAngles(euler);
  return o;
}

NavMeshObstacle& Carve(const char* name, Vector3 at, Vector3 scale) {
  auto& obstacle = Box(name, at, scale).AddComponent<NavMeshObstacle>();
  obstacle.carving = true;
  return obstacle;
}

std::vector<NavMeshObstacle*> BuildFloor() {
  Box("Ground", {0, 0, 0}, {100, 1, 60}).AddComponent<NavMeshSource>();
  Box("Upper", {-30, kUpperTop - 0.25f, 20}, {40, 0.5f, 20}).AddComponent<NavMeshSource>().size = Vector3::one();
  // Up along -x from (0, 0, 16) to the upper level's edge at (-10, 4, 16).
  const float run = 10.0f, tilt = std::atan2(kUpperTop, run) * 180.0f / 3.14159265f;
  Box("Ramp", {-5, kUpperTop * 0.5f, 16}, {std::hypot(run, kUpperTop), 1, 4}, {0, 0, -tilt})
      .AddComponent<NavMeshSource>();
  std::vector<NavMeshObstacle*> desks;
  for (int row = 0; row < 6; ++row)
    for (int col = 0; col < 10; ++col)
      desks.push_back(&Carve("Desk", {6.0f + 4.0f * col, 0.5f, -26.0f + 5.0f * row}, {2, 1, 1}));
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 5; ++col)
      desks.push_back(&Carve("Desk", {-45.0f + 5.0f * col, kUpperTop + 0.5f, 13.0f + 4.5f * row}, {2, 1, 1}));
  Carve("Wall", {-32, 1.5f, -5}, {36, 3, 0.5f});
  Carve("Wall", {-25, 1.5f, -20}, {0.5f, 3, 20});
  Carve("Wall", {20, 1.5f, 8}, {40, 3, 0.5f});
  Carve("Wall", {45, 1.5f, 20}, {0.5f, 3, 20});
  return desks;
}

/// Points on the floor's mesh, below and above, in a fixed order.
std::vector<Vector3> FloorPoints(int count) {
  Lcg rng;
  std::vector<Vector3> points;
  while (static_cast<int>(points.size()) < count) {
    const bool upper = points.size() % 4 == 3;
    const Vector3 at = upper ? Vector3(rng.Next(-49, -11), kUpperTop, rng.Next(11, 29))
                             : Vector3(rng.Next(-49, 49), 0, rng.Next(-29, 29));
    NavMeshHit hit;
    if (NavMesh::SamplePosition(at, 0.1f, hit)) points.push_back(hit.position);
  }
  return points;
}

void BM_NavFloorBuild(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto clock = StartWorld();
    BuildFloor();
    state.ResumeTiming();
    benchmark::DoNotOptimize(NavMesh::IsWalkable({0, 0, 0}));  // the whole mesh is made here
    state.PauseTiming();
    Engine::Reset();
    state.ResumeTiming();
  }
  state.SetLabel("100 x 60, two levels and a ramp, 80 desks, 4 walls");
}

void BM_NavPathQuery(benchmark::State& state) {
  auto clock = StartWorld();
  BuildFloor();
  const std::vector<Vector3> points = FloorPoints(128);
  std::vector<Vector3> corners;
  std::size_t i = 0;
  long complete = 0;
  for (auto _ : state) {
    const Vector3 from = points[i % points.size()], to = points[(i * 7 + 3) % points.size()];
    complete += detail::CalculatePath(from, to, corners) == NavMeshPathStatus::Complete ? 1 : 0;
    benchmark::DoNotOptimize(corners.data());
    ++i;
  }
  state.counters["complete"] = benchmark::Counter(static_cast<double>(complete), benchmark::Counter::kAvgIterations);
  state.SetLabel("nearest points, path and corners across the floor");
  Engine::Reset();
}

/// Every 30 frames gives half the agents (the other half each time) a new
/// destination; or, onlyOnArrival, gives one to each agent that has arrived.
struct Dispatcher {
  void Frame() {
    if (onlyOnArrival) {
      for (NavMeshAgent* agent : agents)
        if (!agent->pathPending() && agent->remainingDistance() <= 0.5f) Send(*agent);
      return;
    }
    if (frame++ % 30 != 0) return;
    const std::size_t half = (frame / 30) % 2;
    for (std::size_t i = half; i < agents.size(); i += 2) Send(*agents[i]);
  }
  void Send(NavMeshAgent& agent) {
    agent.SetDestination((*points)[next++ % points->size()]);
    ++trips;
  }
  bool onlyOnArrival = false;
  std::vector<NavMeshAgent*> agents;
  const std::vector<Vector3>* points = nullptr;
  std::size_t next = 0;
  int frame = 0;
  long trips = 0;
};

class DispatchEachFrame : public Component {
 public:
  void OnFrame() override { dispatcher->Frame(); }
  Dispatcher* dispatcher = nullptr;
};

/// range(1): 0 times the navigation step alone, 1 the whole engine frame, 2 the
/// navigation step with new destinations only on arrival (the walking alone, nearly).
void BM_NavAgentsWalking(benchmark::State& state) {
  auto clock = StartWorld();
  const int count = static_cast<int>(state.range(0));
  const bool wholeFrame = state.range(1) == 1;
  BuildFloor();
  const std::vector<Vector3> points = FloorPoints(256);
  Dispatcher dispatcher;
  dispatcher.onlyOnArrival = state.range(1) == 2;
  dispatcher.points = &points;
  dispatcher.next = static_cast<std::size_t>(count);
  for (int i = 0; i < count; ++i) {
    auto& o = CreateObject("Agent");
    o.transform().SetPosition(points[static_cast<std::size_t>(i)]);
    auto& agent = o.AddComponent<NavMeshAgent>();
    agent.speed = 4;
    agent.angularSpeed = 300;  // as the floor's walkers turn
    dispatcher.agents.push_back(&agent);
  }
  if (wholeFrame) CreateObject("Dispatcher").AddComponent<DispatchEachFrame>().dispatcher = &dispatcher;
  clock->Advance(Time::kHeadlessFrame);
  Engine::Frame(Time::kHeadlessFrame);  // deltaTime is a frame from here on
  for (auto _ : state) {
    if (wholeFrame) {
      clock->Advance(Time::kHeadlessFrame);
      Engine::Frame(Time::kHeadlessFrame);
    } else {
      dispatcher.Frame();
      NavMesh::Step();
    }
  }
  state.counters["trips"] = static_cast<double>(dispatcher.trips);
  state.SetLabel(std::to_string(count) + " agents" +
                 (dispatcher.onlyOnArrival ? ", new destinations on arrival" : ", half re-planned every 30 frames") +
                 (wholeFrame ? ", whole engine frame" : ", navigation step"));
  Engine::Reset();
}

void BM_NavObstacleToggle(benchmark::State& state) {
  auto clock = StartWorld();
  std::vector<NavMeshObstacle*> desks = BuildFloor();
  NavMesh::IsWalkable({0, 0, 0});
  NavMeshObstacle& desk = *desks[23];
  for (auto _ : state) {
    desk.SetEnabled(!desk.enabled());
    benchmark::DoNotOptimize(NavMesh::IsWalkable(desk.transform().position()));  // brought up to date here
  }
  state.SetLabel("one desk added or removed, with its tiles");
  Engine::Reset();
}

/// Turns its body round at the edge of the field.
class Bouncer : public Component {
 public:
  void OnFixedStep() override {
    auto* body = GetComponent<Rigidbody>();
    const Vector3 p = transform().position();
    if ((p.x > 40 && body->velocity.x > 0) || (p.x < -40 && body->velocity.x < 0)) body->velocity.x = -body->velocity.x;
    if ((p.z > 40 && body->velocity.z > 0) || (p.z < -40 && body->velocity.z < 0)) body->velocity.z = -body->velocity.z;
  }
  void OnContactBegin(Collider&) override { ++contacts; }
  long contacts = 0;
};

void BM_ContactsInFixedStep(benchmark::State& state) {
  auto clock = StartWorld();
  const int colliders = static_cast<int>(state.range(0));
  Lcg rng;
  std::vector<Bouncer*> bouncers;
  for (int i = 0; i < colliders; ++i) {
    auto& o = CreateObject(i % 2 == 0 ? "Trigger" : "Body");
    o.transform().SetPosition({rng.Next(-40, 40), 0, rng.Next(-40, 40)});
    if (i % 2 == 0) {
      auto& box = o.AddComponent<BoxCollider>();
      box.size = {3, 3, 3};
      box.isTrigger = true;
    } else {
      o.AddComponent<CapsuleCollider>();
      o.AddComponent<Rigidbody>().velocity = {rng.Next(-6, 6), 0, rng.Next(-6, 6)};
      bouncers.push_back(&o.AddComponent<Bouncer>());
    }
  }
  // One fixed step a frame.
  const double frame = 0.02;
  for (auto _ : state) {
    clock->Advance(frame);
    Engine::Frame(frame);
  }
  long contacts = 0;
  for (const Bouncer* b : bouncers) contacts += b->contacts;
  state.counters["begins"] = static_cast<double>(contacts);
  state.SetLabel(std::to_string(colliders) + " colliders, half of them moving bodies");
  Engine::Reset();
}

// --- the shipped floors ------------------------------------------------------------

bool FloorReady(int floor) {
  const FloorAi* coordinator = AiMgr::Instance().GetFloor(floor);
  return coordinator != nullptr && coordinator->is_ready;
}

constexpr int kLastBuildFrame = 50;  // the floor build's buffs and gold pickups come at frame 50
constexpr int kFrameLimit = 3600;

/// A returning player with every item of floors 1 and 6 built, started on `floor`
/// up to the end of that floor's build; false when the game never got there.
bool StartOnFullyBuiltFloor(const std::shared_ptr<ManualClock>& clock, int floor) {
  Prefs::OpenInMemory();
  Resources::SetRoot(Resources::DefaultRoot());
  Prefs::SetInt(PrefsConst::PPConst_newSave, 1);
  Prefs::SetString("GameData_CurMapLayer", std::to_string(floor));
  Prefs::SetString("GameData_MaxMapLayer", "6");
  bench::SaveFloorFullyBuilt(1);
  bench::SaveFloorFullyBuilt(6);
  if (!app::LoadStartScene()) return false;
  app::StartWatch watch(true, true);
  for (int frame = 0; frame < kFrameLimit && !(app::GameStarted() && FloorReady(floor)); ++frame) {
    clock->Advance(Time::kHeadlessFrame);
    Engine::Frame(Time::kHeadlessFrame);
    watch.PressStartButtons();
  }
  return app::GameStarted() && FloorReady(floor);
}

/// Floor 1 or 6 built from a fully built save, from the floor change to the end of
/// its build (its last step done and its students in place). The game starts on
/// the other floor, whose teardown is left out of the time.
void BM_FullyBuiltFloorBuild(benchmark::State& state) {
  const int floor = static_cast<int>(state.range(0));
  int frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto clock = StartWorld();
    if (!StartOnFullyBuiltFloor(clock, floor == 1 ? 6 : 1)) {
      state.SkipWithError("the game did not start");
      break;
    }
    MapMgr::Instance().DeleteMap(floor == 1 ? 6 : 1);
    clock->Advance(Time::kHeadlessFrame);
    Engine::Frame(Time::kHeadlessFrame);  // the old floor's objects are gone
    StandInCalls::Clear();
    state.ResumeTiming();
    MapMgr::Instance().ChangeFloor(floor);
    for (frames = 0; frames < kFrameLimit && !(frames > kLastBuildFrame && FloorReady(floor)); ++frames) {
      clock->Advance(Time::kHeadlessFrame);
      Engine::Frame(Time::kHeadlessFrame);
    }
    if (!FloorReady(floor)) state.SkipWithError("the floor's build never ended");
  }
  state.counters["frames"] = frames;
  state.SetLabel("floor " + std::to_string(floor) + ", every item built");
  Engine::Reset();
}

/// Keeps a visitor on every seat it was given: a visit that has paid its last
/// payout ends and the same visitor sits down again, as a floor's students do.
class SeatVisitors : public Component {
 public:
  void OnFrame() override {
    for (std::size_t i = 0; i < seats.size(); ++i) {
      MapCreator* seat = seats[i].Get();
      if (seat == nullptr || (seat->IsLearn && seat->tempTimes > 0)) continue;
      seat->stopSkillAnimator();
      seat->playSkillAnimator(visitors[i], std::string(), {}, 1, 1);
      ++visits;
    }
  }
  std::vector<Ref<MapCreator>> seats;
  std::vector<Ref<AIBase>> visitors;
  long visits = 0;
};

/// One frame of fully built floor 6 with every study seat paying its visitor
/// (payouts, talk bubbles, progress bars, the seated clips' loop); with argument
/// 0 the seats stay empty, which leaves the floor's standing cost; with 2 the
/// seats pay and the characters' own walkers and teacher models are gone, which
/// leaves the world's share (the characters have a budget of their own).
void BM_FullyBuiltFloorFrame(benchmark::State& state) {
  const bool seated = state.range(0) != 0;
  const bool worldOnly = state.range(0) == 2;
  auto clock = StartWorld();
  if (!StartOnFullyBuiltFloor(clock, 6)) {
    state.SkipWithError("the game did not start");
    return;
  }
  auto& driver = CreateObject("SeatVisitors").AddComponent<SeatVisitors>();
  for (MapCreator* slot : MapMgr::Instance().GetMapRoot(6)->GetComponentsInChildren<MapCreator>(true)) {
    if (!seated || slot->npcExType != 1 || slot->child.Get() == nullptr) continue;
    driver.seats.emplace_back(slot);
    driver.visitors.emplace_back(&CreateObject("Visitor").AddComponent<AIBase>());
  }
  if (worldOnly) {
    for (StudentAi* student : Scene::Get().FindObjectsOfType<StudentAi>(true)) Destroy(student->gameObject());
    for (TeacherAi* teacher : Scene::Get().FindObjectsOfType<TeacherAi>(true)) Destroy(teacher->gameObject());
    for (Teacher* model : Scene::Get().FindObjectsOfType<Teacher>(true)) Destroy(*model);
  }
  for (int i = 0; i < 600; ++i) {  // ten seconds in: every visit under way
    clock->Advance(Time::kHeadlessFrame);
    Engine::Frame(Time::kHeadlessFrame);
  }
  const long visitsBefore = driver.visits;
  bench::TimeFrames(state, *clock);
  state.counters["seats"] = static_cast<double>(driver.seats.size());
  state.counters["components"] = static_cast<double>(Scene::Get().AllComponents().size());
  state.counters["visits"] =
      benchmark::Counter(static_cast<double>(driver.visits - visitsBefore), benchmark::Counter::kAvgIterations);
  state.SetLabel(worldOnly ? "floor 6, every item built, a visitor on every seat, no characters; goal 10 us"
                 : seated  ? "floor 6, every item built, a visitor on every seat and the floor's characters"
                           : "floor 6, every item built, seats empty");
  Engine::Reset();
}

BENCHMARK(BM_NavFloorBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NavPathQuery)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NavAgentsWalking)->Args({120, 0})->Args({120, 1})->Args({120, 2})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NavObstacleToggle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ContactsInFixedStep)->Arg(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullyBuiltFloorBuild)->Arg(1)->Arg(6)->Iterations(5)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_FullyBuiltFloorFrame)->Arg(1)->Arg(2)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
