// The security guard the quest manager places: create, replace, remove, the
// permanent guard of the goods effect, and what happens when the floor or the
// template is missing.

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "QuestEventsFixture.h"
#include "characters/SecurityCtrl.h"
#include "characters/SecurityFSMManager.h"
#include "data/GoodsAddInfo.h"
#include "data/goodsPro.h"
#include "engine/Resources.h"

namespace {

constexpr engine::Vector3 kSpot{5, 0, 7};  ///< Emp_Security's world position on floor 2

class GuardTest : public QuestEventsFixture {
 public:
  using QuestEventsFixture::Record;
  using TestWorld::tempDir;

 protected:
  void SetUp() override {
    QuestEventsFixture::SetUp();
    Record().CurMapLayer = 2;
    BuildFloor(2);
  }

  /// The floor's root with its hall and the guard spot, as the floor build leaves them.
  void BuildFloor(int floor) {
    engine::GameObject& root = FloorRoot(floor);
    root.transform().SetPosition({600.0f * static_cast<float>(floor - 1), 0, 0});
    const std::string n = std::to_string(floor);
    engine::GameObject& hall = engine::CreateObject("_" + n + "_00_001", &root.transform());
    engine::GameObject& spot = engine::CreateObject("Emp_Security", &hall.transform());
    spot.transform().SetPosition(kSpot);
  }

  std::vector<SecurityCtrl*> Guards() { return engine::Scene::Get().FindObjectsOfType<SecurityCtrl>(); }

  /// Set up by its OnInit where it stands: its machine runs, from Idle.
  static bool Initialised(const SecurityCtrl& guard) {
    return guard.securityFSMManager != nullptr && guard.securityFSMManager->CurrFSM() != nullptr &&
           guard.GetCurrState() == SecurityFSMState::Idle && guard.BirthPos == guard.transform().position();
  }

  /// Owns the goods effect that grants the permanent guard, as a saved skin does.
  void OwnGuardGoods() {
    goodsPro& row = rows_.emplace_back();
    row.id = static_cast<int>(ConfigMgr::Instance()._goodsPro.size()) + 1;
    row.type1 = static_cast<int>(GoodsAddInfo::EventSecurity);
    row.type1ver = 1;
    ConfigMgr::Instance()._goodsPro.push_back(&row);
    DSkinData skin;
    skin.SkinId = 40;
    skin.GoodsPreId = row.id;
    Record().CurrSkinDic[skin.SkinId] = skin;
    ConfigMgr::Instance().CheckGoodsAddData();
  }

 private:
  std::deque<goodsPro> rows_;  ///< stable rows, as the table registry keeps them
};

TEST_F(GuardTest, AGuardIsPlacedAtTheSpotAndASecondCreateClosesTheFirst) {
  Quests().Createsecurity(false);
  SecurityCtrl* first = Quests().securityCtrl.Get();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->gameObject().transform().parent(), &engine::Scene::Get().Find("Floor_2")->transform());
  EXPECT_EQ(first->transform().position(), kSpot);
  EXPECT_TRUE(Initialised(*first)) << "set up where it was placed";
  EXPECT_FALSE(first->isOneTimes);

  Calls::Clear();
  Quests().Createsecurity(true);  // the boss panel's hired guard
  SecurityCtrl* second = Quests().securityCtrl.Get();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_TRUE(second->isOneTimes);
  EXPECT_TRUE(first->IsClosed()) << "the guard held is closed before the new one comes";
  EXPECT_TRUE(first->IsDestroying());
  EXPECT_FALSE(second->IsClosed());
  Step();
  EXPECT_EQ(Guards().size(), 1u) << "securityCtrl names the only guard";
  EXPECT_EQ(Quests().securityCtrl.Get(), second);
}

TEST_F(GuardTest, RemoveClosesTheGuardHeldOnce) {
  Quests().RemoveSecurity();  // no guard: nothing to close

  Quests().Createsecurity(false);
  SecurityCtrl* guard = Quests().securityCtrl.Get();
  ASSERT_NE(guard, nullptr);
  Quests().RemoveSecurity();
  EXPECT_TRUE(guard->IsClosed());
  EXPECT_TRUE(guard->IsDestroying());
  Quests().RemoveSecurity();
  EXPECT_EQ(Quests().securityCtrl.Get(), nullptr);
  Step();
  EXPECT_TRUE(Guards().empty());
}

struct FailureCase {
  const char* name;
  std::function<void(GuardTest&)> breakWorld;
  const char* warning;
  const char* error;  ///< the engine's own error, or nullptr
};

TEST_F(GuardTest, WithoutItsSpotOrTemplateNoGuardComesAndTheOneHeldStays) {
  const std::vector<FailureCase> cases = {
      {"no guard spot",
       [](GuardTest&) { engine::Destroy(*engine::Scene::Get().Find("Floor_2/_2_00_001/Emp_Security")); },
       "has no \"Floor_2/_2_00_001/Emp_Security\"", nullptr},
      {"no floor loaded", [](GuardTest& t) { t.Record().CurMapLayer = 3; }, "floor 3 has no", nullptr},
      {"no template", [](GuardTest& t) { engine::Resources::SetRoot(t.tempDir()); }, "the template",
       "Characterbodyguard"},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    // a guard held already, made by hand so that the template is not loaded before the case breaks it
    engine::GameObject& heldObject =
        engine::CreateObject("HeldGuard", &engine::Scene::Get().Find("Floor_2")->transform());
    SecurityCtrl& held = heldObject.AddComponent<SecurityCtrl>();
    Quests().securityCtrl = &held;
    c.breakWorld(*this);
    if (c.error != nullptr) ExpectError(c.error);
    Calls::Clear();

    Quests().Createsecurity(false);
    EXPECT_EQ(Quests().securityCtrl.Get(), &held);
    EXPECT_FALSE(held.IsClosed());
    EXPECT_EQ(CountLogs(engine::LogType::Warning, c.warning), 1);
    engine::Resources::SetRoot(engine::Resources::DefaultRoot());
    Step();
    EXPECT_EQ(Guards().size(), 1u);

    // back to a whole floor 2 for the next case
    engine::Destroy(*engine::Scene::Get().Find("Floor_2"));
    Step();
    Record().CurMapLayer = 2;
    BuildFloor(2);
  }
}

TEST_F(GuardTest, ThePermanentGuardComesWithItsGoodsAndAgainAfterItsFloorWentAway) {
  Quests().CheckSecurity();
  EXPECT_EQ(Quests().securityCtrl.Get(), nullptr) << "no goods, no guard";

  OwnGuardGoods();
  Quests().CheckSecurity();
  SecurityCtrl* guard = Quests().securityCtrl.Get();
  ASSERT_NE(guard, nullptr);
  Quests().CheckSecurity();
  EXPECT_EQ(Quests().securityCtrl.Get(), guard) << "a guard there already: no second one";
  EXPECT_TRUE(Initialised(*guard));
  EXPECT_FALSE(guard->isOneTimes);
  Step();
  EXPECT_EQ(Guards().size(), 1u);

  // the floor changes without the guard being removed: it goes with its floor
  engine::Destroy(*engine::Scene::Get().Find("Floor_2"));
  Step();
  EXPECT_EQ(Quests().securityCtrl.Get(), nullptr);
  Record().CurMapLayer = 5;
  BuildFloor(5);
  Quests().CheckSecurity();
  ASSERT_NE(Quests().securityCtrl.Get(), nullptr);
  EXPECT_EQ(Quests().securityCtrl->transform().parent(), &engine::Scene::Get().Find("Floor_5")->transform());
  EXPECT_TRUE(Initialised(*Quests().securityCtrl.Get()));
}

}  // namespace
