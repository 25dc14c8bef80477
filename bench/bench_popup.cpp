// The interaction popup's share of a frame: the shipped game started on floor 1,
// then one frame with no popup and one with the popup's list open (two option
// rows following a world position). The difference is the popup's part of the
// "avatar, camera and open popup within 5 us" figure.
#include <cmath>  // before the records: `floor` (data/floor.h)

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchContent.h"
#include "BenchWorld.h"
#include "app/StartUp.h"
#include "characters/AiMgr.h"
#include "characters/FloorAi.h"
#include "data/ConfigMgr.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "shell/EventMgr.h"
#include "shell/StandInCalls.h"
#include "shell/UIEventConst.h"
#include "shell/UI_manager.h"
#include "world/SelectData.h"
#include "world/SelectUIOne_UICtrl.h"

namespace {

using namespace engine;
using bench::StartWorld;

constexpr int kFrameLimit = 3600;

bool FloorReady(int floor) {
  const FloorAi* coordinator = AiMgr::Instance().GetFloor(floor);
  return coordinator != nullptr && coordinator->is_ready;
}

/// A new player's game, past the film, on floor 1 once its build has ended.
bool StartNewGame(const std::shared_ptr<ManualClock>& clock) {
  Prefs::OpenInMemory();
  Resources::SetRoot(Resources::DefaultRoot());
  if (!app::LoadStartScene()) return false;
  app::StartWatch watch(true, true);
  for (int frame = 0; frame < kFrameLimit && !(app::GameStarted() && FloorReady(1)); ++frame) {
    clock->Advance(Time::kHeadlessFrame);
    Engine::Frame(Time::kHeadlessFrame);
    watch.PressStartButtons();
  }
  return app::GameStarted() && FloorReady(1);
}

void BM_OpenPopupFrame(benchmark::State& state) {
  const bool open = state.range(0) != 0;
  auto clock = StartWorld();
  if (!StartNewGame(clock)) {
    state.SkipWithError("the game did not start");
    return;
  }
  if (open) {
    // The reception's list: recruit students and buy drones, priced from the floor's record.
    ConfigMgr::Instance()._gdata.SetIsOver("isCanGetStudent", true);
    SelectData request;
    request.SetData(SelectTwoType::Reception, nullptr, true, -1, {}, {});
    UI_manager::Instance().ShowOne({2, 1, 3}, request, 1);
    // Landscape waits for the bubble's confirmation; portrait lists at once (and a confirm would buy).
    if (UI_manager::Instance().isHorizontal) EventMgr::Instance().Emit(UIEventConst::UIEvent_Confirm);
  }
  const SelectUIOne_UICtrl* popup = UI_manager::Instance().SelectUIOne.Get();
  if (open && (popup == nullptr || popup->ctrlLst.size() != 2)) {
    state.SkipWithError("the popup's list did not open");
    return;
  }
  for (int i = 0; i < 60; ++i) {
    clock->Advance(Time::kHeadlessFrame);
    Engine::Frame(Time::kHeadlessFrame);
  }
  bench::TimeFrames(state, *clock);
  state.SetLabel(open ? "floor 1, the popup's list open (2 rows)" : "floor 1, no popup");
  Engine::Reset();
}

}  // namespace

BENCHMARK(BM_OpenPopupFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
