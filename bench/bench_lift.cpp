// The cargo lift and the drones on the shipped content: stacking a trip of 140
// pooled cubes, and one frame of floor 6's drone pad with every drone flying
// while its lift holds cubes.
#include <cmath>  // before the records: `floor` (data/floor.h)

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchWorld.h"
#include "app/StartUp.h"
#include "data/ConfigMgr.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "shell/StandInCalls.h"
#include "world/CargoLift.h"
#include "world/CargoLiftMgr.h"
#include "world/Drone.h"
#include "world/DroneMgr.h"
#include "world/DronesController.h"
#include "world/MapCreator.h"
#include "world/MapMgr.h"

namespace {

using namespace engine;
using bench::StartWorld;

constexpr int kFloor = 6;
constexpr int kTrip = 140;
constexpr int kFrameLimit = 3600;

void Frames(const std::shared_ptr<ManualClock>& clock, int frames) {
  for (int i = 0; i < frames; ++i) {
    clock->Advance(Time::kHeadlessFrame);
    Engine::Frame(Time::kHeadlessFrame);
  }
}

/// A new game moved to floor 6 once its build has ended; false when it never got there.
bool StartOnFloor6(const std::shared_ptr<ManualClock>& clock) {
  Prefs::OpenInMemory();
  Resources::SetRoot(Resources::DefaultRoot());
  if (!app::LoadStartScene()) return false;
  app::StartWatch watch(true, true);
  for (int frame = 0; frame < kFrameLimit && !app::GameStarted(); ++frame) {
    Frames(clock, 1);
    watch.PressStartButtons();
  }
  if (!app::GameStarted()) return false;
  MapMgr::Instance().ChangeFloor(kFloor);
  Frames(clock, 60);
  return MapMgr::Instance().GetMapRoot(kFloor) != nullptr && CargoLiftMgr::Instance().GetCargo(kFloor) != nullptr;
}

/// The first site of the floor that can be built from cubes, its construction started.
MapCreator* StartSite() {
  for (MapCreator* slot : MapMgr::Instance().GetMapRoot(kFloor)->GetComponentsInChildren<MapCreator>(true)) {
    if (slot->GetItemPro() == nullptr || slot->state != 0 || slot->NeedNum <= 0 || slot->GetItemType() != 1) continue;
    slot->state = 1;
    slot->CreateItem();
    return slot;
  }
  return nullptr;
}

/// Stacking a trip of 140 cubes that all come from the lift's pool.
void BM_StackPooledTrip(benchmark::State& state) {
  auto clock = StartWorld();
  if (!StartOnFloor6(clock)) {
    state.SkipWithError("the game did not reach floor 6");
    return;
  }
  CargoLift& lift = *CargoLiftMgr::Instance().GetCargo(kFloor);
  MapCreator* site = StartSite();
  if (site == nullptr) {
    state.SkipWithError("no site on floor 6");
    return;
  }
  lift.CreateCube(kTrip);  // the pool's cubes are made once
  for (auto _ : state) {
    state.PauseTiming();
    while (!lift.CubeList.empty()) {
      lift.setCube(lift.CubeList.back());
      lift.CubeList.pop_back();
    }
    state.ResumeTiming();
    lift.CreateCube(kTrip);
  }
  state.counters["pool"] = static_cast<double>(lift.BoxList.size() + lift.CubeList.size());
  state.SetLabel("140 pooled cubes; goal 200 us");
  Engine::Reset();
}

/// One frame of floor 6's pad (launch timer, every drone's flight step, charging) with all of
/// the floor's drones out and its lift stocked; the site never completes. Floor 6's drone table
/// prices 10 drones.
void BM_DronePadFrame(benchmark::State& state) {
  auto clock = StartWorld();
  if (!StartOnFloor6(clock)) {
    state.SkipWithError("the game did not reach floor 6");
    return;
  }
  GData& record = ConfigMgr::Instance()._gdata;
  const int owned = static_cast<int>(state.range(0));
  record.map[kFloor].droneCount = owned;
  DroneMgr::Instance().UpdateDroneCount("", kFloor);
  MapCreator* site = StartSite();
  CargoLift& lift = *CargoLiftMgr::Instance().GetCargo(kFloor);
  DronesController* pad = DroneMgr::Instance().GetPad(kFloor);
  if (site == nullptr || pad == nullptr) {
    state.SkipWithError("no site or pad on floor 6");
    return;
  }
  site->NeedNum = 1 << 30;  // under construction for good
  lift.LeftNum = 1 << 30;
  const auto allFlying = [pad, owned] {
    int flying = 0;
    for (const auto& drone : pad->drones)
      if (const Drone* live = drone.Get(); live != nullptr && live->droneState >= 1 && live->droneState <= 4) ++flying;
    return flying == owned;
  };
  for (int frame = 0; frame < kFrameLimit && !allFlying(); ++frame) Frames(clock, 1);
  if (!allFlying()) {
    state.SkipWithError("the drones never all flew");
    return;
  }
  StandInCalls::Clear();
  long frames = 0;
  for (auto _ : state) {
    pad->OnFrame();
    if (++frames % 1024 == 0) {  // keep the lift stocked, as its next trips would
      state.PauseTiming();
      if (lift.CubeList.size() < static_cast<std::size_t>(owned) * 4) lift.CreateCube(kTrip);
      StandInCalls::Clear();
      state.ResumeTiming();
    }
  }
  state.counters["drones"] = static_cast<double>(pad->drones.size());
  state.SetLabel("floor 6's pad, its drones flying; goal 5 us");
  Engine::Reset();
}

}  // namespace

BENCHMARK(BM_StackPooledTrip)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DronePadFrame)->Arg(10)->Unit(benchmark::kMicrosecond);
