#pragma once
// The main screen for tests: the interface root and the launcher, a main
// camera at (0, 0, -10) looking along +z, and the real "MainUI" template opened
// by the panel manager on OneCanvas, as the game opens it.
//   class MyTest : public HudFixture {};
//   MainUI_UICtrl& hud = OpenHud();
//   Pay(10, 0, 2);     // a payout of the world, raised on the bus
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "data/ConfigMgr.h"
#include "data/GoldData.h"
#include "data/GoodsAddInfo.h"
#include "data/goodsPro.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/UiWidgets.h"
#include "hud/Item_AddGetGold_UICtrl.h"
#include "hud/Item_AddGold_UICtrl.h"
#include "hud/MainUI_UICtrl.h"
#include "shell/ClassMgr.h"
#include "shell/EventMgr.h"
#include "shell/GameLanch.h"
#include "shell/LanguageMgr.h"
#include "shell/NumChange.h"
#include "shell/UIEventConst.h"
#include "shell/UI_manager.h"
#include "support/Calls.h"
#include "support/Launcher.h"
#include "support/TestWorld.h"

namespace hud_fixture {

class HudFixture : public TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    testing_world::MakeLauncher();
    engine::GameObject& eye = engine::CreateObject("Main Camera");
    eye.SetTag(std::string(engine::kMainCameraTag));
    eye.transform().SetPosition({0, 0, -10});
    camera = &eye.AddComponent<engine::Camera>();
  }

  static GData& Record() { return ConfigMgr::Instance()._gdata; }

  MainUI_UICtrl& OpenHud() {
    auto* hud = dynamic_cast<MainUI_UICtrl*>(UI_manager::Instance().ShowUIView("MainUI"));
    EXPECT_NE(hud, nullptr) << "the main screen does not open";
    if (hud != nullptr) hud->transform().SetParent(UI_manager::Instance().OneCanvas.Get(), false);
    return *hud;
  }

  /// A payout raised as the world raises it; the record it took from the pool.
  static Pooled<GoldData> Pay(double main, double extra, int goldType, engine::Vector3 pos = {0, 0, 0}, int floor = 1) {
    Pooled<GoldData> data = GameLanch::Instance().DequeueClassObject<GoldData>();
    *data = GoldData{pos, main, extra, floor, goldType};
    EventMgr::Instance().Emit(UIEventConst::UIEvent_ShowAddGold, data);
    return data;
  }

  static double Sum(const std::array<double, MainUI_UICtrl::kBuckets>& buckets) {
    double sum = 0;
    for (double b : buckets) sum += b;
    return sum;
  }

  /// Owned goods granting these percents (one skin each, a "goodsPro" row each), summed as the start does.
  void OwnGoods(const std::vector<std::pair<GoodsAddInfo, int>>& effects) {
    int skinId = 100;
    for (const auto& [kind, percent] : effects) {
      if (percent == 0) continue;
      goodsPro& row = goodsPro_.emplace_back();
      row.id = static_cast<int>(goodsPro_.size());
      row.type1 = static_cast<int>(kind);
      row.type1ver = percent;
      ConfigMgr::Instance()._goodsPro.push_back(&row);
      DSkinData skin;
      skin.SkinId = skinId;
      skin.GoodsPreId = row.id;
      Record().CurrSkinDic[skinId++] = skin;
    }
    ConfigMgr::Instance().CheckGoodsAddData();
  }

  static void RunBuff(const char* name) {
    BuffData buff;
    buff.BuffName = name;
    buff.SurplusTime = 60;
    Record().buffDatas.push_back(buff);
  }

  /// The live widgets of a type, active ones only unless `inactiveToo`.
  template <class T>
  static std::vector<T*> Widgets(bool inactiveToo = false) {
    return engine::Scene::Get().FindObjectsOfType<T>(inactiveToo);
  }

  /// "{0}/s" of the language table with that income's short form.
  static std::string PerSecond(double value) {
    std::string text = LanguageMgr::Instance().GetString(100870);
    const std::size_t at = text.find("{0}");
    if (at != std::string::npos) text.replace(at, 3, NumChange::ToLargeNum(value));
    return text;
  }

  static std::string TextOf(const engine::Ref<engine::Text>& text) {
    return text.Get() != nullptr ? text->text : std::string("<no text>");
  }

  engine::Camera* camera = nullptr;

 private:
  std::deque<goodsPro> goodsPro_;  ///< rows the configuration points at
};

}  // namespace hud_fixture

using hud_fixture::HudFixture;
