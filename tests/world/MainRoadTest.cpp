// The main road on the build's content, headless: a new player walks from floor
// 1's start to the first slot, builds it through the popup from the starting
// gold, carries its cubes from the lift until it stands built in the save, does
// the same with the slot it opens, and a visitor's payout there is credited by
// the main screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <string>

#include "data/ConfigMgr.h"
#include "data/quest.h"
#include "engine/Prefs.h"
#include "hud/MainUI_UICtrl.h"
#include "shell/EventMgr.h"
#include "shell/GameEventConst.h"
#include "shell/UIEventConst.h"
#include "support/TestWorld.h"
#include "world/MainRoad.h"

namespace {

using main_road::Player;

constexpr const char* kFirstSlot = "_1_00_301";  ///< the one row of floor 1 that needs nothing built first
constexpr int kEarningFrames = 60 * 60 * 5;      ///< five minutes of play earn the next slot's price

class MainRoadTest : public TestWorld {
 protected:
  Player player{[this] { Step(); }};

  static MapCreator* SlotOf(const std::string& id) {
    engine::GameObject* root = MapMgr::Instance().GetMapRoot(1);
    if (root == nullptr) return nullptr;
    for (MapCreator* slot : root->GetComponentsInChildren<MapCreator>(true))
      if (slot->GetItemPro() != nullptr && slot->GetItemPro()->id == id) return slot;
    return nullptr;
  }

  /// The slot whose row waits for `id`.
  static MapCreator* OpenedBy(const std::string& id) {
    for (MapCreator* slot : MapMgr::Instance().GetMapRoot(1)->GetComponentsInChildren<MapCreator>(true))
      if (slot->GetItemPro() != nullptr && slot->GetItemPro()->frontItem == id) return slot;
    return nullptr;
  }

  /// Walks to the slot, buys its build from the money and supplies it until built.
  void BuildThroughTheRoad(MapCreator& slot) {
    SCOPED_TRACE(slot.gameObject().name());
    GData& record = ConfigMgr::Instance()._gdata;
    ASSERT_EQ(slot.state, 0);
    ASSERT_NE(slot.FindingPoint.Get(), nullptr);
    const double money = record.GetCurrMoney();
    ASSERT_TRUE(player.WalkTo(slot.transform())) << player.failure;
    ASSERT_TRUE(player.Build(slot)) << player.failure;
    EXPECT_EQ(slot.state, 2) << "under construction";
    EXPECT_LT(record.GetCurrMoney(), money) << "the build was paid";
    ASSERT_TRUE(player.SupplyUntilBuilt(slot)) << player.failure;
    EXPECT_EQ(slot.CreateNum, slot.NeedNum);
    const std::string saved = engine::Prefs::GetString("1_GameData_roomList");
    EXPECT_NE(saved.find("\"" + slot.GetItemPro()->id + "\""), std::string::npos) << "not in the save: " << saved;
    ASSERT_NE(slot.dMap, nullptr);
    EXPECT_NE(slot.dMap->getBuild(slot.GetItemPro()->id), nullptr) << "not in the floor record";
  }
};

TEST_F(MainRoadTest, ANewPlayerBuildsTwoSlotsFromTheLiftAndIsPaidThere) {
  ASSERT_TRUE(app::LoadStartScene());
  ASSERT_TRUE(player.StepUntil(Player::Started, main_road::kLoadingFrames, "the loading screen")) << player.failure;
  Step(60);
  Role* avatar = Player::Avatar();
  ASSERT_NE(avatar, nullptr);
  EXPECT_LT(engine::Vector3::Distance(avatar->transform().position(), MapMgr::Instance().GetStartPostion(1)), 2.5f)
      << "the avatar starts at floor 1's start pose";

  MapCreator* first = SlotOf(kFirstSlot);
  ASSERT_NE(first, nullptr);
  BuildThroughTheRoad(*first);
  if (HasFatalFailure()) return;
  MapCreator* next = OpenedBy(kFirstSlot);
  ASSERT_NE(next, nullptr);
  // The first quest ("Build the reception desk") pays for the next; the quest manager stands
  // in here, so the player collects its reward from the table as the quest panel would pay it.
  GData& gold = ConfigMgr::Instance()._gdata;
  const quest* built = ConfigMgr::Instance().Get_quest("1");
  ASSERT_NE(built, nullptr);
  ASSERT_EQ(built->PointingItemID, kFirstSlot);
  gold.ChangeMoney(built->questRew, "quest reward");
  ASSERT_GE(gold.GetCurrMoney(), next->GetItemPro()->buildPay) << "the starting gold and the first reward";
  BuildThroughTheRoad(*next);
  if (HasFatalFailure()) return;

  // a visitor's payout at the new slot, credited by the main screen
  ASSERT_NE(engine::Scene::Get().FindObjectOfType<MainUI_UICtrl>(true), nullptr);
  int shown = 0;
  EventMgr::Instance().AddListener(UIEventConst::UIEvent_ShowAddGold,
                                   [&shown](const std::string&, const std::any&) { ++shown; });
  GData& record = ConfigMgr::Instance()._gdata;
  const double before = record.GetCurrMoney();
  const double main = next->CheckGold();
  ASSERT_GT(main, 0);
  next->StartLoopAddGold({}, next->tips_position, 1, 2, next->GetItemPro()->itemGoldType);
  EXPECT_EQ(shown, 1);
  DClassRoom* room = next->ClassRoom;
  const double star = room == nullptr ? 1.0 : static_cast<double>(room->ReturnStarAdd());
  const double extra = room == nullptr ? 0.0 : room->GetCurrClassRoomExtraGold() * star;
  const double credited = (std::max(main * star, 1.0) + extra) *
                          static_cast<double>(ConfigMgr::Instance().ConfigData.ClassroomRevenueTotal);
  EXPECT_DOUBLE_EQ(record.GetCurrMoney() - before, credited);
}

}  // namespace
