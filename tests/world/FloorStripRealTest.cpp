// The floor strip over the build's content, headless: from a save whose floor 1
// meets every requirement of floor 2, the player unlocks floor 2 through the
// panel, enters it and comes back, each change done well inside the panel's
// 10 s watchdog and without an error in the log; the pickups lying on each floor
// are kept for it and lie there again when the player comes back.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/StartUp.h"
#include "data/ConfigMgr.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/UiEvents.h"
#include "engine/UiWidgets.h"
#include "progress/FatherUI_UICtrl.h"
#include "shell/EventMgr.h"
#include "shell/Lister.h"
#include "shell/LoadingUI_UICtrl.h"
#include "shell/PrefsConst.h"
#include "shell/UIEventConst.h"
#include "shell/UI_manager.h"
#include "support/RealGame.h"
#include "world/BigGold.h"
#include "world/BigGoldMgr.h"
#include "world/ChangeSceneUI_UICtrl.h"
#include "world/DroneMgr.h"
#include "world/DronesController.h"
#include "world/MapMgr.h"
#include "world/Role.h"

namespace {

constexpr float kWellInside = 4;  ///< seconds a change may take, of the watchdog's 10

class FloorStripRealTest : public RealGameWorld {
 protected:
  /// Floor 1 wholly built, every item with a star, 25 students, money and level to spare; floor 2 locked.
  static void ReadyForFloor2() {
    engine::Prefs::SetInt(PrefsConst::PPConst_newSave, 1);
    engine::Prefs::SetString("GameData_CurMapLayer", "1");
    engine::Prefs::SetString("GameData_MaxMapLayer", "1");
    engine::Prefs::SetString("GameData_Money", "1000000");
    engine::Prefs::SetString("GameData_CurrPlayerLevel", "10");
    engine::Prefs::SetString("1_GameData_studentCount", "25");
    std::map<int, std::vector<std::string>> rooms;
    std::istringstream lines(engine::Resources::LoadText("AssetsPackage/Excels/itemPro").value_or(""));
    for (std::string line; std::getline(lines, line);)
      if (line.rfind("_1_", 0) == 0) rooms[std::stoi(line.substr(3, 2))].push_back(line.substr(0, line.find(',')));
    std::string json = "{";
    for (const auto& [classroom, ids] : rooms) {
      json += (json.size() > 1 ? "," : "") + ("\"" + std::to_string(classroom) + "\":{\"buildItemList\":{");
      for (std::size_t i = 0; i < ids.size(); ++i)
        json += (i > 0 ? "," : "") + ("\"" + ids[i] + "\":{\"uid\":\"" + ids[i] + "\",\"lv\":1,\"starCount\":1}");
      json += "}}";
    }
    engine::Prefs::SetString("1_GameData_roomList", json + "}");
  }

  static ChangeSceneUI_UICtrl* Strip() { return engine::Scene::Get().FindObjectOfType<ChangeSceneUI_UICtrl>(); }
  static bool StripOpen() {
    for (const auto& [id, ref] : UI_manager::Instance().m_UIDic)
      if (UI_ctrl* panel = ref.Get(); panel != nullptr && panel->gameObject().name() == "ChangeSceneUI") return true;
    return false;
  }

  void Swipe(ChangeSceneUI_UICtrl& strip, float dy) {
    engine::PointerEventData down;
    down.position = {300, 500};
    strip.lister.Get()->OnPointerDown(down);
    engine::PointerEventData up = down;
    up.position = {300, 500 + dy};
    strip.lister.Get()->OnPointerUp(up);
    RunFor(0.5);
  }

  /// Throws `count` pickups from the floor's drone pad and lets them land, the avatar out of reach.
  int DropPickups(int floor, int count) {
    if (Role* avatar = Role::Instance.Get()) avatar->transform().SetPosition(MapMgr::Instance().GetStartPostion(floor));
    DronesController* pad = DroneMgr::Instance().GetPad(floor);
    engine::Transform* point = pad != nullptr ? pad->GoldPoint.Get() : nullptr;
    EXPECT_NE(point, nullptr) << "no drone pad gold point on floor " << floor;
    if (point == nullptr) return 0;
    for (int i = 0; i < count; ++i) {
      const float angle = -45.0f + 30.0f * static_cast<float>(i);
      const engine::Vector3 direction = engine::Quaternion::AngleAxis(angle, engine::Vector3::up()) * point->forward();
      EXPECT_NE(BigGoldMgr::Instance().CreateAddGold(point, direction, floor, 100, 1, 15), nullptr);
    }
    Step(180);
    return BigGoldMgr::Instance().LyingCount(floor);
  }

  /// Closes the open mentor dialogue by its button, as a player does.
  void CloseMentorDialogue() {
    if (FatherUI_UICtrl* dialogue = engine::Scene::Get().FindObjectOfType<FatherUI_UICtrl>()) {
      const auto close = dialogue->view.find("Btn_Close");
      ASSERT_NE(close, dialogue->view.end());
      ASSERT_NE(close->second.Get(), nullptr);
      close->second.Get()->GetComponent<engine::Button>()->Press();
      Step();
    }
  }

  /// Opens the strip, swipes to `floor` and enters it; the seconds until the panel has closed on it.
  double ChangeThroughThePanel(int floor) {
    EventMgr::Instance().Emit(UIEventConst::UIEvent_ChangeFloor);
    ChangeSceneUI_UICtrl* strip = Strip();
    EXPECT_NE(strip, nullptr);
    if (strip == nullptr) return 1e9;
    RunFor(1.5);
    while (strip->CurrFloor != floor) Swipe(*strip, strip->CurrFloor < floor ? -200 : 200);
    if (strip->BtnState == ChangeSceneUI_UICtrl::kUnlock) strip->Btn_Lock2.Get()->Press();
    EXPECT_EQ(strip->BtnState, ChangeSceneUI_UICtrl::kEnter) << "floor " << floor << " cannot be entered";
    const double start = engine::Time::time();
    strip->Btn_Lock2.Get()->Press();
    EXPECT_TRUE(StepUntil([] { return !StripOpen(); }, 60 * 10));
    return engine::Time::time() - start;
  }
};

TEST_F(FloorStripRealTest, UnlockingFloor2AndChangingThereAndBackCompletesWellInsideTheWatchdog) {
  // the unlock's achievement toast opens a panel the content does not hold yet
  ExpectError("AchievementTipsUI");
  ReadyForFloor2();
  ASSERT_TRUE(app::LoadStartScene());
  ASSERT_TRUE(StepUntil(Started)) << "the game never left its loading screen";
  Step(60);
  GData& record = ConfigMgr::Instance()._gdata;
  ASSERT_EQ(record.MaxMapLayer, 1);
  const int lying = DropPickups(1, 3);
  ASSERT_GT(lying, 0) << "no pickup landed on floor 1";

  EXPECT_LT(ChangeThroughThePanel(2), kWellInside);
  EXPECT_EQ(record.MaxMapLayer, 2);
  EXPECT_EQ(record.CurMapLayer, 2);
  EXPECT_NE(MapMgr::Instance().GetMapRoot(2), nullptr);
  EXPECT_TRUE(UI_manager::Instance().EventIsMove);
  EXPECT_EQ(BigGoldMgr::Instance().LyingCount(1), 0) << "floor 1's pickups went with their floor";
  const int lyingThere = DropPickups(2, 2);
  EXPECT_GT(lyingThere, 0) << "no pickup landed on floor 2";
  // floor 2's start quest opens with the mentor, who keeps the strip shut until closed
  CloseMentorDialogue();

  EXPECT_LT(ChangeThroughThePanel(1), kWellInside);
  EXPECT_EQ(record.CurMapLayer, 1);
  EXPECT_NE(MapMgr::Instance().GetMapRoot(1), nullptr);
  EXPECT_EQ(MapMgr::Instance().mapList.size(), 1u);
  // the pickups left lying on floor 1 lie there again, and floor 2's wait in its record
  EXPECT_EQ(BigGoldMgr::Instance().LyingCount(1), lying) << "floor 1's saved pickups";
  EXPECT_EQ(BigGoldMgr::Instance().LyingCount(2), 0);
  EXPECT_EQ(static_cast<int>(record.map[2].CurrNoPickBigGold.size()), lyingThere) << "floor 2's saved pickups";
}

}  // namespace
