// The main screen's own work, on the real "MainUI" under the interface root
// with the launcher's managers:
//   - one frame of the screen with its income running (a burst draining, the
//     1 s tick) and 20 world gold labels live over a panning camera;
//   - crediting one payout raised on the bus, beside a plain money change with
//     the same listeners (its own cost, as bench_data measures it in bulk).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "BenchWorld.h"
#include "data/ConfigMgr.h"
#include "data/GoldData.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "hud/Item_AddGold_UICtrl.h"
#include "hud/MainUI_UICtrl.h"
#include "shell/ClassMgr.h"
#include "shell/EventMgr.h"
#include "shell/Game.h"
#include "shell/GameLanch.h"
#include "shell/StandInCalls.h"
#include "shell/UIEventConst.h"
#include "shell/UI_manager.h"

namespace {

constexpr int kLabels = 20;

/// The interface root, the launcher, a main camera and the main screen.
struct HudWorld {
  std::shared_ptr<engine::ManualClock> clock = bench::StartWorld();
  engine::Camera* camera = nullptr;
  MainUI_UICtrl* hud = nullptr;

  HudWorld() {
    const std::string rel = "AssetsPackage/Scenes/UIRoot.json";
    std::ifstream in(std::filesystem::path(SCHOOL_SOURCE_DIR) / "assets" / rel, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (const auto tmpl = engine::Template::Parse(text.str(), rel)) engine::Instantiate(*tmpl);
    Game::SetLoadForTests([] {});
    engine::CreateObject("GameLanch").AddComponent<GameLanch>();
    engine::GameObject& eye = engine::CreateObject("Main Camera");
    eye.SetTag(std::string(engine::kMainCameraTag));
    eye.transform().SetPosition({0, 0, -10});
    camera = &eye.AddComponent<engine::Camera>();
    hud = dynamic_cast<MainUI_UICtrl*>(UI_manager::Instance().ShowUIView("MainUI"));
    Frame();
  }
  ~HudWorld() { engine::Engine::Reset(); }

  void Frame(double seconds = engine::Time::kHeadlessFrame) {
    clock->Advance(seconds);
    engine::Engine::Frame(seconds);
  }

  static void Pay(engine::Vector3 pos) {
    Pooled<GoldData> data = GameLanch::Instance().DequeueClassObject<GoldData>();
    *data = GoldData{pos, 12.0, 3.0, 1, 2};
    EventMgr::Instance().Emit(UIEventConst::UIEvent_ShowAddGold, data);
  }
};

void BM_HudFrameWithTwentyLabels(benchmark::State& state) {
  HudWorld world;
  MainUI_UICtrl& hud = *world.hud;
  for (int i = 0; i < kLabels; ++i) hud.ShowAddGold(100, 5, {-3.0f + 0.3f * static_cast<float>(i), 1, 0});
  std::vector<Item_AddGold_UICtrl*> labels = engine::Scene::Get().FindObjectsOfType<Item_AddGold_UICtrl>();
  hud.CurrSecRevenue2 = 500;
  int frame = 0;
  for (auto _ : state) {
    // The hooks the frame calls, without the rest of the scene: the labels live on.
    if (frame % 20 == 0) hud.AddRevenueData(40.0);  // a burst now and then
    world.camera->transform().SetPosition({0.001f * static_cast<float>(frame % 1000), 0, -10});
    hud.OnFrame();
    for (Item_AddGold_UICtrl* label : labels) label->OnFrame();
    ++frame;
  }
  state.counters["labels"] = static_cast<double>(labels.size());
}
BENCHMARK(BM_HudFrameWithTwentyLabels)->Unit(benchmark::kMicrosecond);

// For scale: the whole engine frame around the same screen (every pass of the
// interface root and the launcher's managers); labels that went back are shown
// again outside the timing.
void BM_SceneFrameWithTheHud(benchmark::State& state) {
  HudWorld world;
  MainUI_UICtrl& hud = *world.hud;
  hud.CurrSecRevenue2 = 500;
  int frame = 0;
  for (auto _ : state) {
    if (!hud.addGoldPool.empty() || frame == 0) {
      state.PauseTiming();
      for (int i = 0; i < kLabels; ++i) hud.ShowAddGold(100, 5, {-3.0f + 0.3f * static_cast<float>(i), 1, 0});
      StandInCalls::Clear();
      state.ResumeTiming();
    }
    if (frame % 20 == 0) hud.AddRevenueData(40.0);
    world.camera->transform().SetPosition({0.001f * static_cast<float>(frame % 1000), 0, -10});
    world.Frame();
    ++frame;
  }
}
BENCHMARK(BM_SceneFrameWithTheHud)->Unit(benchmark::kMicrosecond);

// Crediting: payouts off screen (no label) raised on the bus; every 256 a
// second of game time passes outside the timing, so pooled sounds come back.
void CreditLoop(benchmark::State& state, bool payout) {
  HudWorld world;
  GData& record = ConfigMgr::Instance()._gdata;
  world.hud->RealSecRevenueTime = 5;
  int n = 0;
  for (auto _ : state) {
    if (payout)
      HudWorld::Pay({500, 0, 0});
    else
      record.ChangeMoney(45.0, "场景金币");
    if (++n % 256 == 0) {
      state.PauseTiming();
      world.Frame(1.0);
      StandInCalls::Clear();  // the stand-ins' record would grow without end
      world.hud->RealSecRevenueTime = 5;
      state.ResumeTiming();
    }
  }
}

void BM_CreditPayout(benchmark::State& state) { CreditLoop(state, true); }
BENCHMARK(BM_CreditPayout)->Unit(benchmark::kMicrosecond);

void BM_MoneyChangeAlone(benchmark::State& state) { CreditLoop(state, false); }
BENCHMARK(BM_MoneyChangeAlone)->Unit(benchmark::kMicrosecond);

}  // namespace
