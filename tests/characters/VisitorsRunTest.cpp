// Each floor of the build's content, fully built and at its student capacity, with its
// visitors: a helicopter of VIPs and a reward VIP visit and leave, the helicopter taking
// off; then each kind of boss of a floor event twice. Fought, it reaches a target, attacks
// and burns or freezes; with the permanent guard chosen on its panel, the guard charges
// and fells it. No walk ends by the time limit. One floor a test, run side by side.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/StartUp.h"
#include "characters/AiMgr.h"
#include "characters/BossAi.h"
#include "characters/FloorAi.h"
#include "characters/SecurityCtrl.h"
#include "characters/StudentAi.h"
#include "characters/VipAi.h"
#include "characters/VipAi_1.h"
#include "data/ConfigMgr.h"
#include "data/DBoss.h"
#include "data/DSkinData.h"
#include "data/GoodsAddInfo.h"
#include "data/gameEvent.h"
#include "engine/GameObject.h"
#include "engine/UiWidgets.h"
#include "hud/ShowBossUI_UICtrl.h"
#include "progress/QuestMgr.h"
#include "shell/UI_manager.h"
#include "support/Calls.h"
#include "support/FloorSave.h"
#include "support/RealGame.h"
#include "world/MapCreator.h"

namespace {

constexpr int kFramesPerSecond = 60;
constexpr int kHelicopterVips = 3;
constexpr int kVisitSeconds = 900;  ///< long enough for every VIP's lessons and activities
constexpr int kBossSeconds = 300;   ///< a boss's walk, five attacks and its fall, several times over
constexpr int kGuardGoods = 21;     ///< the shipped goods row of the permanent guard
constexpr int kGuardSkin = 9001;    ///< an owned skin carrying it

class VisitorsRunTest : public RealGameWorld, public ::testing::WithParamInterface<int> {
 protected:
  int Floor() const { return GetParam(); }
  FloorAi* Coordinator() { return AiMgr::Instance().GetFloor(Floor()); }

  /// Steps whole seconds until `done` holds; false when it still does not after `seconds`.
  bool RunUntil(const std::function<bool()>& done, int seconds) { return StepUntil(done, seconds * kFramesPerSecond); }

  bool VisitorsGone() {
    const FloorAi* floor = Coordinator();
    const DMap& record = ConfigMgr::Instance()._gdata.map[static_cast<std::size_t>(Floor())];
    return floor->VipStudentList.empty() && floor->VipStudentActList.empty() && floor->VipStudentList_1.empty() &&
           floor->VipStudentActList_1.empty() && record.VipNum <= 0 && record.VipNum_1 <= 0 && !floor->is_have_plane &&
           floor->Plane.Get() == nullptr;
  }

  /// Something of the floor burns, or one of its students is frozen.
  bool Struck(bool ice) {
    FloorAi* floor = Coordinator();
    if (ice) {
      for (const auto& list : {floor->StudentList, floor->StudentActList})
        for (const engine::Ref<StudentAi>& ref : list)
          if (const StudentAi* s = ref.Get(); s != nullptr && s->GetState() == StudentAi::Frozen) return true;
      return false;
    }
    for (const MapCreator* item : floor->gameObject().GetComponentsInChildren<MapCreator>())
      if (item->IsFire) return true;
    return false;
  }

  /// A boss of the floor event, its panel open as the event's queue opens it.
  std::pair<engine::Ref<BossAi>, ShowBossUI_UICtrl*> Boss(int type) {
    const engine::Ref<engine::GameObject> object = AiMgr::Instance().CreateBossAi(Floor(), DBoss{.Type = type}, true);
    if (object.Get() == nullptr) return {};
    const gameEvent* row = ConfigMgr::Instance().Get_gameEvent(type == 0 ? "10" : "14");
    auto* panel = dynamic_cast<ShowBossUI_UICtrl*>(UI_manager::Instance().ShowUIView("ShowBossUI"));
    if (row == nullptr || panel == nullptr) return {};
    panel->SetData(*row);
    return {engine::Ref<BossAi>(object.Get()->GetComponent<BossAi>()), panel};
  }

  static void Press(UI_ctrl& panel, const std::string& child) {
    engine::GameObject* object = panel.view.contains(child) ? panel.view.at(child).Get() : nullptr;
    auto* button = object != nullptr ? object->GetComponent<engine::Button>() : nullptr;
    ASSERT_NE(button, nullptr) << child;
    button->Press();
  }

  static int Stops(const VipAiBase& vip) { return vip.lessonsDone() + vip.activitiesDone(); }

  /// The boss is beaten and has sunk out of the floor.
  bool Gone(const engine::Ref<BossAi>& boss) { return boss.Get() == nullptr && !Coordinator()->have_boss; }
};

TEST_P(VisitorsRunTest, VipsVisitAndLeaveAndEachBossIsFoughtThenFelledByTheGuard) {
  const int floor = Floor();
  floor_save::SaveFloorAtCapacity(floor);
  ASSERT_TRUE(app::LoadStartScene());
  ASSERT_TRUE(StepUntil([this] {
    const FloorAi* coordinator = Coordinator();
    return Started() && coordinator != nullptr && coordinator->is_ready;
  })) << "floor "
      << floor << " never got ready";

  // The helicopter and a reward VIP.
  AiMgr::Instance().CreatePlane(floor, kHelicopterVips);
  ASSERT_TRUE(Coordinator()->is_have_plane);
  AiMgr::Instance().CreateVipAi_1(floor, 1);
  int helicopterVips = 0;
  int rewardVips = 0;
  int helicopterStops = 0;  // the most lessons and activities one VIP of the kind had
  int rewardStops = 0;
  ASSERT_TRUE(RunUntil(
      [&] {
        const FloorAi* c = Coordinator();
        helicopterVips =
            std::max(helicopterVips, static_cast<int>(c->VipStudentList.size() + c->VipStudentActList.size()));
        rewardVips = std::max(rewardVips, static_cast<int>(c->VipStudentList_1.size() + c->VipStudentActList_1.size()));
        for (const engine::Ref<VipAi>& ref : c->VipStudentActList)
          if (const VipAi* vip = ref.Get()) helicopterStops = std::max(helicopterStops, Stops(*vip));
        for (const engine::Ref<VipAi_1>& ref : c->VipStudentActList_1)
          if (const VipAi_1* vip = ref.Get()) rewardStops = std::max(rewardStops, Stops(*vip));
        return helicopterVips > 0 && rewardVips > 0 && VisitorsGone();
      },
      kVisitSeconds))
      << "the VIPs never all left or the helicopter never took off";
  EXPECT_GE(helicopterVips, 1);
  EXPECT_EQ(rewardVips, 1);
  EXPECT_GT(helicopterStops, 0) << "the helicopter's VIPs left without a lesson or an activity";
  EXPECT_GT(rewardStops, 0) << "the reward VIP left without a lesson or an activity";

  // Fought: each kind walks to a target, attacks and strikes; the avatar's laser fells it.
  for (const int type : {0, 1}) {
    SCOPED_TRACE(type == 0 ? "fire boss fought" : "ice boss fought");
    auto [boss, panel] = Boss(type);
    ASSERT_NE(boss.Get(), nullptr);
    Press(*panel, "Btn_Fight");
    bool walked = false;
    bool attacked = false;
    int prior = boss.Get()->GetState();
    bool struck = false;
    ASSERT_TRUE(RunUntil(
        [&] {
          const BossAi* b = boss.Get();
          if (b == nullptr) return false;
          const int state = b->GetState();
          walked = walked || state == BossAi::BossState::Seek;
          attacked = attacked || state == BossAi::BossState::Attack;
          // the strike comes in the frame its fifth attack ends
          if (prior == BossAi::BossState::Attack && state == BossAi::BossState::FindTarget) struck = Struck(type != 0);
          prior = state;
          return struck;
        },
        kBossSeconds))
        << "walked " << walked << ", attacked " << attacked;
    EXPECT_TRUE(walked && attacked) << "struck without walking to its target and attacking it";
    boss.Get()->underAttackEnd();
    ASSERT_TRUE(RunUntil([&] { return Gone(boss); }, kBossSeconds));
  }

  // The permanent guard, then each kind chosen for it on the panel.
  DSkinData skin;
  skin.SkinId = kGuardSkin;
  skin.GoodsPreId = kGuardGoods;
  ConfigMgr::Instance()._gdata.CurrSkinDic[skin.SkinId] = skin;
  ConfigMgr::Instance().CheckGoodsAddData();
  ASSERT_NE(ConfigMgr::Instance().GetGoodsAddData(GoodsAddInfo::EventSecurity), nullptr);
  QuestMgr::Instance().CheckSecurity();
  const engine::Ref<SecurityCtrl> guard = QuestMgr::Instance().securityCtrl;
  ASSERT_NE(guard.Get(), nullptr);
  for (const int type : {0, 1}) {
    SCOPED_TRACE(type == 0 ? "fire boss and the guard" : "ice boss and the guard");
    auto [boss, panel] = Boss(type);
    ASSERT_NE(boss.Get(), nullptr);
    EXPECT_TRUE(panel->haveSecurity);
    const int blows = Calls::Count("BossAi::DeleteHp");
    Press(*panel, "Btn_Security");
    bool charged = false;
    ASSERT_TRUE(RunUntil(
        [&] {
          if (const SecurityCtrl* g = guard.Get()) charged = charged || g->GetCurrState() == SecurityFSMState::Attack;
          return Gone(boss);
        },
        kBossSeconds))
        << "the guard never felled the boss";
    EXPECT_TRUE(charged);
    const std::vector<std::string> hits = Calls::Args("BossAi::DeleteHp");
    ASSERT_EQ(static_cast<int>(hits.size()), blows + 1);
    EXPECT_EQ(hits.back(), "true") << "felled by the guard";
    ASSERT_NE(guard.Get(), nullptr) << "the permanent guard stays";
    EXPECT_FALSE(guard.Get()->IsClosed());
  }

  const AiMgr::WalkFaults faults = AiMgr::Instance().GetWalkFaults(floor);
  EXPECT_EQ(faults.timeOuts, 0) << "walks ended by the time limit";
  EXPECT_EQ(faults.offMesh, 0) << "walkers recovered off the mesh";
}

INSTANTIATE_TEST_SUITE_P(Floors, VisitorsRunTest, ::testing::Range(1, 7));

}  // namespace
