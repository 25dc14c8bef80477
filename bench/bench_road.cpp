// The headless main road with the shipped content: from an empty store through
// the start-up, the walk to floor 1's first slot, its build through the popup,
// every cube carried from the lift, then the slot it opens the same way, to a
// visitor's payout there. Real and process CPU time per road, beside
// bench_startup's start-up alone; "frames" counts the road's frames.
#include <cmath>  // before the records: `floor` (data/floor.h)

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>

#include "../tests/world/MainRoad.h"
#include "BenchContent.h"
#include "data/quest.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "engine/Time.h"

namespace {

using namespace engine;

constexpr const char* kFirstSlot = "_1_00_301";

MapCreator* SlotWhere(const std::function<bool(const itemPro&)>& is) {
  GameObject* root = MapMgr::Instance().GetMapRoot(1);
  if (root == nullptr) return nullptr;
  for (MapCreator* slot : root->GetComponentsInChildren<MapCreator>(true))
    if (slot->GetItemPro() != nullptr && is(*slot->GetItemPro())) return slot;
  return nullptr;
}

/// The road after the start-up; an empty string when it was walked to its end.
std::string Road(main_road::Player& player) {
  MapCreator* first = SlotWhere([](const itemPro& row) { return row.id == kFirstSlot; });
  if (first == nullptr) return "no first slot";
  if (!player.WalkTo(first->transform()) || !player.Build(*first) || !player.SupplyUntilBuilt(*first))
    return player.failure;
  MapCreator* next = SlotWhere([](const itemPro& row) { return row.frontItem == kFirstSlot; });
  if (next == nullptr) return "no next slot";
  GData& record = ConfigMgr::Instance()._gdata;
  // the first quest's reward, which the quest manager's stand-in does not pay
  if (const quest* built = ConfigMgr::Instance().Get_quest("1")) record.ChangeMoney(built->questRew, "quest reward");
  if (!player.WalkTo(next->transform()) || !player.Build(*next) || !player.SupplyUntilBuilt(*next))
    return player.failure;
  const double before = record.GetCurrMoney();
  next->StartLoopAddGold({}, next->tips_position, 1, 2, next->GetItemPro()->itemGoldType);
  return record.GetCurrMoney() > before ? "" : "the payout was not credited";
}

void BM_MainRoad(benchmark::State& state) {
  Log::SetEcho(false);
  int frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto clock = bench::FreshGame();
    state.ResumeTiming();

    frames = 0;
    main_road::Player player([&] {
      clock->Advance(Time::kHeadlessFrame);
      Engine::Frame(Time::kHeadlessFrame);
      ++frames;
    });
    if (!app::LoadStartScene()) {
      state.SkipWithError("the start scene did not load");
      break;
    }
    if (!player.StepUntil(main_road::Player::Started, main_road::kLoadingFrames, "the loading screen")) {
      state.SkipWithError(player.failure.c_str());
      break;
    }
    if (const std::string failed = Road(player); !failed.empty()) {
      state.SkipWithError(failed.c_str());
      break;
    }
  }
  state.counters["frames"] = frames;
  Engine::Reset();
}
BENCHMARK(BM_MainRoad)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->Iterations(3);

}  // namespace
