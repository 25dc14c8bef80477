// A floor change through the floor strip with the shipped content: the player
// on floor 1 opens the strip, swipes to the floor and presses enter; timed
// from the press to the end of the new floor's build (its last build step done
// and its students in place), with the frames it took as a counter.
#include <cmath>  // before the records: `floor` (data/floor.h)

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "BenchContent.h"
#include "BenchWorld.h"
#include "app/StartUp.h"
#include "characters/AiMgr.h"
#include "characters/FloorAi.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/UiEvents.h"
#include "engine/UiWidgets.h"
#include "shell/EventMgr.h"
#include "shell/Lister.h"
#include "shell/PrefsConst.h"
#include "shell/StandInCalls.h"
#include "shell/UIEventConst.h"
#include "world/ChangeSceneUI_UICtrl.h"
#include "world/MapMgr.h"

namespace {

using namespace engine;
using bench::StartWorld;

constexpr int kLastBuildFrame = 50;  // the floor build's buffs and gold pickups come at frame 50
constexpr int kFrameLimit = 3600;

void Frame(ManualClock& clock) {
  clock.Advance(Time::kHeadlessFrame);
  Engine::Frame(Time::kHeadlessFrame);
}

bool FloorReady(int floor) {
  const FloorAi* coordinator = AiMgr::Instance().GetFloor(floor);
  return coordinator != nullptr && coordinator->is_ready;
}

/// A returning player on floor 1 with `floor` unlocked and fully built, up to the end of floor 1's build.
bool StartOnFloor1(ManualClock& clock, int floor) {
  Prefs::OpenInMemory();
  Resources::SetRoot(Resources::DefaultRoot());
  Prefs::SetInt(PrefsConst::PPConst_newSave, 1);
  Prefs::SetString("GameData_CurMapLayer", "1");
  Prefs::SetString("GameData_MaxMapLayer", "6");
  bench::SaveFloorFullyBuilt(1);
  bench::SaveFloorFullyBuilt(floor);
  if (!app::LoadStartScene()) return false;
  app::StartWatch watch(true, true);
  for (int frame = 0; frame < kFrameLimit && !(app::GameStarted() && FloorReady(1)); ++frame) {
    Frame(clock);
    watch.PressStartButtons();
  }
  for (int frame = 0; frame <= kLastBuildFrame; ++frame) Frame(clock);
  return app::GameStarted() && FloorReady(1);
}

/// The strip opened by its event and swiped up to `floor`; nullptr when it did not open.
ChangeSceneUI_UICtrl* StripOn(ManualClock& clock, int floor) {
  EventMgr::Instance().Emit(UIEventConst::UIEvent_ChangeFloor);
  auto* strip = Scene::Get().FindObjectOfType<ChangeSceneUI_UICtrl>();
  if (strip == nullptr || strip->lister.Get() == nullptr) return nullptr;
  for (int frame = 0; frame < 90; ++frame) Frame(clock);  // the opening move
  while (strip->CurrFloor < floor) {
    PointerEventData touch;
    touch.position = {300, 500};
    strip->lister.Get()->OnPointerDown(touch);
    touch.position = {300, 300};
    strip->lister.Get()->OnPointerUp(touch);
    for (int frame = 0; frame < kFrameLimit && strip->startMove; ++frame) Frame(clock);
  }
  return strip;
}

void BM_FloorChangeThroughTheStrip(benchmark::State& state) {
  const int floor = static_cast<int>(state.range(0));
  int frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto clock = StartWorld();
    ChangeSceneUI_UICtrl* strip = StartOnFloor1(*clock, floor) ? StripOn(*clock, floor) : nullptr;
    if (strip == nullptr || strip->BtnState != ChangeSceneUI_UICtrl::kEnter) {
      state.SkipWithError("the strip did not offer the floor");
      break;
    }
    StandInCalls::Clear();
    state.ResumeTiming();
    strip->Btn_Lock2.Get()->Press();
    for (frames = 0; frames < kFrameLimit && !(frames > kLastBuildFrame && FloorReady(floor)); ++frames) Frame(*clock);
    if (!FloorReady(floor)) state.SkipWithError("the floor's build never ended");
  }
  state.counters["frames"] = frames;
  state.SetLabel("floor 1 to " + std::to_string(floor) + ", every item built");
  Engine::Reset();
}

}  // namespace

BENCHMARK(BM_FloorChangeThroughTheStrip)->Arg(2)->Arg(6)->Unit(benchmark::kMillisecond)->Iterations(5);
