#pragma once
// The world fixture with what the floor panels read: the floor rows, the texts
// they show, a toast and event log, and hands to drive them (open a panel by
// its event or by name, swipe the floor strip, press a child button, script
// the next rewarded video).
//   class MyTest : public PanelsFixture {};
//   ChangeSceneUI_UICtrl& strip = OpenStrip();
//   Swipe(strip, -200);  // one floor up the school
#include <any>
#include <string>
#include <vector>

#include "data/DClassRoom.h"
#include "data/GameConfigDataBase.h"
#include "data/floor.h"
#include "engine/Ads.h"
#include "engine/UiEvents.h"
#include "engine/UiWidgets.h"
#include "online/AdSDKInit.h"
#include "shell/EventPayload.h"
#include "shell/Lister.h"
#include "shell/UIEventConst.h"
#include "shell/UI_manager.h"
#include "world/ChangeSceneUI_UICtrl.h"
#include "world/WorldFixture.h"

class PanelsFixture : public WorldFixture {
 protected:
  // Floor rows: id, unlock price, unlock level.
  static constexpr const char* kFloorRows =
      "id,unlockGold,unlockLevel\n"
      "note,,\n"
      "1,0,0\n2,1000,2\n3,2000,3\n4,3000,4\n5,4000,5\n6,5000,6\n";

  void SetUp() override {
    WorldFixture::SetUp();
    ASSERT_NE(GameConfigDataBase::LoadConfigTable<struct floor>("floor", std::string(kFloorRows)), nullptr);
    auto& texts = ConfigMgr::Instance().languageDic;
    texts[10029] = "Level";
    texts[100231] = "Build";
    texts[100424] = "Students";
    texts[100915] = "Stars";
    texts[100439] = "no";
    texts[100440] = "yes";
    for (int key : {10008, 10014, 100232, 100233, 100425, 100426}) texts[key] = "toast " + std::to_string(key);
    for (const char* key : {UIEventConst::UIEvent_ShowTips, UIEventConst::UIEvent_ChangeToFloor}) {
      EventMgr::Instance().AddListener(key, [this, key](const std::string&, const std::any& udata) {
        const auto* text = PayloadAs<std::string>(udata);
        heard.push_back(text != nullptr ? *text : std::string(key));
      });
    }
  }

  static UI_manager& Ui() { return UI_manager::Instance(); }

  /// The open panel of that name as its controller, or nullptr.
  template <class T>
  static T* OpenPanel(const std::string& name) {
    for (const auto& [id, ref] : Ui().m_UIDic)
      if (UI_ctrl* panel = ref.Get(); panel != nullptr && panel->gameObject().name() == name)
        return dynamic_cast<T*>(panel);
    return nullptr;
  }

  /// The floor strip, opened by its event, after its opening move.
  ChangeSceneUI_UICtrl& OpenStrip() {
    EventMgr::Instance().Emit(UIEventConst::UIEvent_ChangeFloor);
    auto* strip = OpenPanel<ChangeSceneUI_UICtrl>("ChangeSceneUI");
    EXPECT_NE(strip, nullptr) << "the floor strip did not open";
    RunFor(1.5);
    return *strip;
  }

  /// A touch on the strip released `dy` screen units above where it went down; the strip then settles.
  void Swipe(ChangeSceneUI_UICtrl& strip, float dy, bool settle = true) {
    Lister* lister = strip.lister.Get();
    ASSERT_NE(lister, nullptr);
    engine::PointerEventData down;
    down.position = {300, 500};
    lister->OnPointerDown(down);
    engine::PointerEventData up = down;
    up.position = {300, 500 + dy};
    lister->OnPointerUp(up);
    if (settle) RunFor(0.5);
  }

  /// Presses the button on the panel's child of that name; whether it ran.
  static bool Press(UI_ctrl& panel, const std::string& child) {
    engine::GameObject* object = panel.view.contains(child) ? panel.view.at(child).Get() : nullptr;
    auto* button = object != nullptr ? object->GetComponent<engine::Button>() : nullptr;
    EXPECT_NE(button, nullptr) << child;
    return button != nullptr && button->Press();
  }

  static std::string TextOf(const engine::Ref<engine::Text>& text) {
    return text.Get() != nullptr ? text.Get()->text : "<none>";
  }

  /// The ad wrapper with a rewarded video loaded, and the outcome of the next show.
  void NextVideo(engine::AdShowScript outcome) {
    engine::AdNetwork::ScriptShow(engine::AdFormat::Rewarded, std::move(outcome));
    if (!wrapper_) {
      engine::CreateObject("AdSDKInit").AddComponent<AdSDKInit>();
      RunFor(2);
      wrapper_ = true;
    }
  }

  /// Floor `floor`'s records hold `items` built items of the 20 it has.
  void Built(int floor, int items) {
    DClassRoom& room = Record().map[static_cast<std::size_t>(floor)].getRoomList()[1];
    room.id = 1;
    room.buildItemList.clear();
    for (int i = 0; i < items; ++i) {
      DItem item;
      item.uid = "_" + std::to_string(floor) + "_01_" + std::to_string(500 + i);
      room.buildItemList[item.uid] = item;
    }
    ConfigMgr::Instance().buildMaxCount[floor] = 20;
  }

  /// The school's stars: one item of floor 6 (whose progress no test reads) holds them all.
  void Stars(int stars) {
    DItem item;
    item.uid = "_6_09_500";
    item.starCount = stars;
    DClassRoom& room = Record().map[6].getRoomList()[9];
    room.id = 9;
    room.buildItemList[item.uid] = item;
  }

  std::vector<std::string> heard;  ///< toasts by their text, and the other events by key

 private:
  bool wrapper_ = false;
};
