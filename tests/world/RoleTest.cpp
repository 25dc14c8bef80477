// The avatar made from its real template on the fixture's school, on a walkable
// plane: joystick walking, cubes from the lift, contacts with a boss and with
// slots, floor 1's detour by the stair, and a floor change while carrying.
#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "characters/BossAi.h"
#include "data/ConfigMgr.h"
#include "data/DSkinData.h"
#include "data/goodsPro.h"
#include "engine/Animator.h"
#include "engine/Effects.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Nav.h"
#include "engine/Physics.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "shell/EventMgr.h"
#include "shell/GameEventConst.h"
#include "shell/UIEventConst.h"
#include "world/Role.h"
#include "world/RoleCamera.h"
#include "world/WorldFixture.h"

namespace {

using namespace world_fixture;
using engine::Vector2;
using engine::Vector3;

// A box that counts as walkable ground: `size` becomes the scale and `euler` tilts it, which is
// how the stair is made. The transform is set before the NavMeshSource is added. The scene owns
// the object.
engine::GameObject& Plane(const char* name, Vector3 centre, Vector3 size, Vector3 euler = Vector3::zero()) {
  engine::GameObject& plane = engine::CreateObject(name);
  plane.transform().SetPosition(centre);
  plane.transform().SetEulerAngles(euler);
  plane.transform().SetLocalScale(size);
  plane.AddComponent<engine::NavMeshSource>();
  return plane;
}

// Drives the avatar mostly as the game does, by emitting events, and then reads its public fields
// and components. The helpers make the avatar, count events and set the goods that change its
// numbers.
class RoleTest : public WorldFixture {
 protected:
  /// The avatar from its template, standing at `at` on a plane around the fixture's slots.
  Role& MakeAvatar(Vector3 at = {0, 0, -6}) {
    // A test may make more than one avatar, so the ground is laid just the first time.
    if (engine::Scene::Get().Find("Ground") == nullptr) Plane("Ground", {0, 0, 0}, {40, 1, 40});
    engine::GameObject* object = engine::Instantiate("AssetsPackage/Charactors/Players");
    EXPECT_NE(object, nullptr);
    Role* avatar = object != nullptr ? object->GetComponent<Role>() : nullptr;
    EXPECT_NE(avatar, nullptr);
    avatar->transform().SetPosition(at);
    Step(2);
    return *avatar;
  }

  // The listener gets one list, direction first and strength second. std::any gives a value back
  // only as its exact type, so the strength has to go in as a float.
  static void Joystick(Vector2 direction, float strength) {
    EventMgr::Instance().Emit(UIEventConst::UIEvent_CtrlRoleMove, std::vector<std::any>{direction, strength});
  }

  // Counts the emits of `key` from this call on and returns the index to pass to Count(). The
  // listener shares ownership of its counter, so the counter lives as long as the listener does,
  // even past the fixture.
  int Heard(const char* key) {
    const auto counted = std::make_shared<int>(0);
    EventMgr::Instance().AddListener(key, [counted](const std::string&, const std::any&) { ++*counted; });
    counters_.push_back(counted);
    return static_cast<int>(counters_.size()) - 1;
  }
  int Count(int counter) const { return *counters_[static_cast<std::size_t>(counter)]; }

  /// Owned goods of one effect kind at `percent` (none at 0), as the goods manager sums them at a start.
  void OwnGoods(GoodsAddInfo kind, int percent) {
    ConfigMgr& config = ConfigMgr::Instance();
    // Cleared first so that the calls do not add up: 20 and then 50 means 50 percent owned, not
    // 70.
    Record().CurrSkinDic.clear();
    if (percent > 0) {
      goodsPro& row = goods_.emplace_back();
      config._goodsPro.push_back(&row);
      // Taken after the push, so the id is the row's place counted from 1 and differs for each row
      // added here. The skin below refers to the row by this id.
      row.id = static_cast<int>(config._goodsPro.size());
      row.type1 = static_cast<int>(kind);
      row.type1ver = percent;
      DSkinData skin;
      skin.SkinId = 99;
      skin.GoodsPreId = row.id;
      Record().CurrSkinDic[skin.SkinId] = skin;
    }
    // Needed at 0 percent as well: the sums are made again here, and without it the goods of the
    // previous call would still count.
    config.CheckGoodsAddData();
  }

 private:
  std::vector<std::shared_ptr<int>> counters_;
  // A deque because the config keeps pointers to these rows: emplace_back on a deque leaves the
  // existing elements where they are, while a vector could move them.
  std::deque<goodsPro> goods_;
};

TEST_F(RoleTest, JoystickTurnsTheAvatarAndDrivesItsBody) {
  Role& avatar = MakeAvatar();
  struct Case {
    const char* name;
    Vector2 direction;
    float strength;
    int speedGoods;  ///< percent of goods effect 2
    float yaw;       ///< degrees, 0..360
    float velocity;  ///< magnitude on x-z
  };
  // The yaw is 90 degrees plus the stick's angle clockwise from up: up-right is 90 + 45 = 135,
  // left is 90 - 90 = 0. The speed is 10 x strength x goods factor, so 10 x 1 x 1.2 = 12. The
  // diagonals give 5 at strength 0.5, so the length 1.41 of {1, 1} does not add speed.
  const Case cases[] = {
      {"up faces +x", {0, 1}, 1, 0, 90, 10},
      {"right", {1, 0}, 1, 0, 180, 10},
      {"down", {0, -1}, 1, 0, 270, 10},
      {"left faces 0", {-1, 0}, 1, 0, 0, 10},
      {"up-right", {1, 1}, 0.5f, 0, 135, 5},
      {"up-left", {-1, 1}, 0.5f, 0, 45, 5},
      {"the keys' double strength", {0, 1}, 2, 0, 90, 20},
      {"speed goods of 20 %", {1, 0}, 1, 20, 180, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OwnGoods(GoodsAddInfo::RoleMoveSpeed, c.speedGoods);  // the goods manager applies the speed goods
    Joystick(c.direction, c.strength);
    EXPECT_EQ(avatar.state, 1);
    Step();
    // Brings a negative angle into the table's range: -90 becomes 270, while 90 becomes 450 and
    // then 90 again.
    const float yaw = std::fmod(avatar.transform().eulerAngles().y + 360.0f, 360.0f);
    EXPECT_NEAR(yaw, c.yaw, 1e-3f);
    const Vector3 v = avatar.gameObject().GetComponent<engine::Rigidbody>()->velocity;
    // Height is left out, so a fall or a push from the ground does not count as walking speed.
    EXPECT_NEAR(std::hypot(v.x, v.z), c.velocity, 1e-4f);
    EXPECT_FLOAT_EQ(avatar.gameObject().GetComponent<engine::Animator>()->GetFloat("Speed"), 1);
    EventMgr::Instance().Emit(UIEventConst::UIEvent_CtrlRoleStop);
    EXPECT_EQ(avatar.state, 0);
    // Read without a frame in between: the stop has to clear the velocity inside the event itself.
    EXPECT_EQ(avatar.gameObject().GetComponent<engine::Rigidbody>()->velocity, Vector3::zero());
  }
  // The goods of the last row are still in force here, 8 x 1.2 = 9.6. A new last row with other
  // goods would change this number.
  EXPECT_FLOAT_EQ(avatar.nav.Get()->speed, 8 * 1.2f) << "the agent walks at 8 times the speed factor";
}

TEST_F(RoleTest, CubesTakenFollowResearchGoodsAndTheLiftsStock) {
  struct Case {
    const char* name;
    float research;  ///< AddValue of common research 13; < 0: no such research
    int goods;       ///< percent of goods effect 10
    int stock;       ///< cubes on the lift
    bool building;   ///< the lift supplies a site
    int taken;
  };
  // The wish is (1 + research) x (1 + goods / 100), rounded up, and the stock caps it: 1.5 x 1.2 =
  // 1.8 gives 2, but 1 when a single cube is stacked. Without research the factor is 1. A lift
  // with no building gives nothing, however full it is.
  const Case cases[] = {
      {"1.5 x 1.2 = 1.8 takes two", 0.5f, 20, 5, true, 2},
      {"two wanted, one stacked", 0.5f, 20, 1, true, 1},
      {"research alone, rounded up", 0.5f, 0, 5, true, 2},
      {"neither: one cube", -1, 0, 5, true, 1},
      {"2 x 1.5 = 3", 1.0f, 50, 10, true, 3},
      {"an empty lift", 1.0f, 0, 0, true, 0},
      {"a lift supplying nothing", 1.0f, 0, 5, false, 0},
  };
  // One avatar serves all rows, so each row must end with empty hands: an order given while
  // carrying takes nothing.
  Role& avatar = MakeAvatar();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CargoLift& lift = MakeLift(c.stock);
    engine::GameObject& site = engine::CreateObject("Site");
    if (c.building) lift.Building = &site;
    // The record outlives a row, so the research of the row before has to go before this row's is
    // set.
    Record().CommonResearchDic.erase(13);
    if (c.research >= 0) Record().CommonResearchDic[13].AddValue = c.research;
    OwnGoods(GoodsAddInfo::RoleTakeCube, c.goods);
    // Remembered so that the check below counts just this row's lines. One is expected where
    // research 13 is missing and none otherwise.
    const int missing = CountLogs(engine::LogType::Log, "研究所为空");
    // Set by hand in place of a contact, so the row does not depend on triggers or on where the
    // avatar stands.
    avatar.TouchItem = &lift.gameObject();

    EventMgr::Instance().Emit(GameEventConst::GameEvent_TakeCube);
    ASSERT_EQ(static_cast<int>(avatar.BoxList.size()), c.taken);
    EXPECT_EQ(avatar.is_take, c.taken > 0);
    EXPECT_EQ(static_cast<int>(lift.CubeList.size()), c.stock - c.taken);
    EXPECT_EQ(CountLogs(engine::LogType::Log, "研究所为空") - missing, c.research < 0 ? 1 : 0);
    for (int i = 0; i < c.taken; ++i) {
      const engine::Transform& cube = avatar.BoxList[static_cast<std::size_t>(i)].Get()->transform();
      EXPECT_EQ(cube.parent(), &avatar.handle_item.Get()->transform());
      // Cubes lie 0.7 apart along the hand's own x axis: the third is at 1.4.
      EXPECT_EQ(cube.localPosition(), Vector3(0.7f * static_cast<float>(i), 0, 0));
    }
    // a second order while carrying takes nothing more
    EventMgr::Instance().Emit(GameEventConst::GameEvent_TakeCube);
    EXPECT_EQ(static_cast<int>(avatar.BoxList.size()), c.taken);

    // dropped at another site: kept; at its own site: counted and handed back to the floor's lift's pool
    const std::size_t pooled = lift.BoxList.size();
    // The lift's own object serves as the wrong place: it is not the site the cubes are meant for.
    EventMgr::Instance().Emit(GameEventConst::GameEvent_DownCube, engine::Ref<engine::GameObject>(&lift.gameObject()));
    EXPECT_EQ(avatar.is_take, c.taken > 0);
    EventMgr::Instance().Emit(GameEventConst::GameEvent_DownCube, engine::Ref<engine::GameObject>(&site));
    EXPECT_FALSE(avatar.is_take);
    EXPECT_TRUE(avatar.BoxList.empty());
    // Measured against the size before the drop, so cubes that were already in the pool do not
    // count.
    EXPECT_EQ(static_cast<int>(lift.BoxList.size() - pooled), c.taken);
    EXPECT_FALSE(avatar.gameObject().GetComponent<engine::Animator>()->GetBool("Take"));
  }
}

TEST_F(RoleTest, ADestroyedBossNeverLocksTheContacts) {
  BuildFloor();
  Role& avatar = MakeAvatar();
  const int attack = Heard(UIEventConst::UIEvent_ShowAttack);
  engine::GameObject& boss = engine::CreateObject("CharacterBoss(Clone)");
  boss.SetTag("boss");
  boss.AddComponent<engine::BoxCollider>().isTrigger = true;
  boss.AddComponent<BossAi>();
  // Placed on the avatar so that their colliders overlap. The frames that follow let the contact
  // be noticed.
  boss.transform().SetPosition(avatar.transform().position());
  Step(2);
  ASSERT_EQ(avatar.boss.Get(), &boss);
  EXPECT_EQ(Count(attack), 1);

  MapCreator* seat = Slot(kSeat);
  ASSERT_NE(seat, nullptr);
  // The boss moves along with the avatar, so it is still in range when the seat's trigger is
  // entered.
  boss.transform().SetPosition(seat->transform().position());
  avatar.transform().SetPosition(seat->transform().position());
  Step(2);
  EXPECT_TRUE(avatar.touchList.empty()) << "slots are ignored while the boss is in range";
  EXPECT_EQ(seat->state, 0);

  // Destroyed while still in contact, so the avatar cannot count on having walked out of the
  // boss's range first.
  engine::Destroy(boss);
  // Away and back again, so that the seat's trigger is entered afresh. The first entry was ignored
  // because of the boss.
  avatar.transform().SetPosition({0, 0, -6});
  Step(2);
  avatar.transform().SetPosition(seat->transform().position());
  Step(2);
  ASSERT_EQ(avatar.touchList.size(), 1u) << "the gone boss no longer holds the contacts";
  EXPECT_EQ(avatar.TouchItem.Get(), &seat->gameObject());
  EXPECT_EQ(seat->state, 1) << "the seat's build offer opened";
}

TEST_F(RoleTest, ASecondSlotHidesTheFirstAndLeavingItReopensTheFirst) {
  BuildFloor();
  Role& avatar = MakeAvatar();
  MapCreator* seat = Slot(kSeat);
  MapCreator* cube = Slot(kCube);
  ASSERT_TRUE(seat != nullptr && cube != nullptr);
  cube->state = 3;  // built: its trigger offers its action
  avatar.transform().SetPosition(seat->transform().position());
  Step(2);
  ASSERT_EQ(seat->state, 1);
  // the second trigger widened to overlap the avatar where it stands
  cube->gameObject().GetComponent<engine::BoxCollider>()->size = {12, 2, 2};
  Step(2);
  ASSERT_EQ(avatar.touchList.size(), 2u);
  EXPECT_EQ(seat->state, 0) << "the first slot's offer closed";
  EXPECT_EQ(cube->state, 4) << "the second's opened";
  EXPECT_EQ(avatar.TouchItem.Get(), &cube->gameObject());
  // Shrinking it ends the second contact alone, as the avatar still stands in the seat's trigger.
  cube->gameObject().GetComponent<engine::BoxCollider>()->size = {1, 2, 1};
  Step(2);
  EXPECT_EQ(avatar.touchList.size(), 1u);
  // Back to 3, the built state it had before its offer, whereas the unbuilt seat closes to 0.
  EXPECT_EQ(cube->state, 3);
  EXPECT_EQ(seat->state, 1) << "leaving the second reopened the first";
  EXPECT_EQ(avatar.TouchItem.Get(), &seat->gameObject());
}

/// Floor 1's two levels: the ground at 0 and an upper level at 4.5 reached by a
/// stair whose middle holds the detour point.
class RoleDetourTest : public RoleTest {
 protected:
  void SetUp() override {
    RoleTest::SetUp();
    Plane("Upper", {20, 4.5f, 0}, {14, 1, 10});
    // The stair's centre is x = 9 and its run 8, so it goes from x = 5 at height 0 to x = 13 at
    // 4.5, where the upper level begins (20 - 14 / 2 = 13). Its length is the slope, about 9.18,
    // and its tilt about 29.4 degrees. Changing one number opens a gap in the walkable way.
    const float run = 8, rise = 4.5f;
    Plane("Stair", {9, rise / 2, 0}, {std::hypot(run, rise), 1, 6},
          {0, 0, static_cast<float>(std::atan2(rise, run) * 180.0 / 3.14159265358979)});
    engine::CreateObject("1_00_005").transform().SetPosition({9, rise / 2, 0});
    upstairs_ = &engine::CreateObject("Upstairs").transform();
    upstairs_->SetPosition({20, rise, 0});
    // The detour belongs to floor 1, so the record has to name that floor before a walk is
    // ordered.
    Record().CurMapLayer = 1;
  }
  engine::Transform* upstairs_ = nullptr;
};

TEST_F(RoleDetourTest, TheDetourGoesOnAfterItsPauseUnlessAPressCancelsIt) {
  for (const bool pressed : {false, true}) {
    SCOPED_TRACE(pressed ? "pressed during the pause" : "left alone");
    // Starts on the ground to the left of the stair's foot at x = 5, so the target upstairs can be
    // reached only by climbing.
    Role& avatar = MakeAvatar({-4, 0, 0});
    avatar.SetNav(upstairs_);
    EXPECT_TRUE(avatar.isDownUp);
    EXPECT_EQ(avatar.NavTarget.Get()->gameObject().name(), "1_00_005");
    int frames = 0;
    while (avatar.state == 2 && frames++ < 600) Step();
    // State 2 is the walk and 0 the rest. If the 600 frames run out, the state is still 2 and the
    // test stops here.
    ASSERT_EQ(avatar.state, 0) << "never reached the stair point";
    EXPECT_LT(Vector3::Distance(avatar.transform().position(), {9, 2.25f, 0}), 1.0f);
    EXPECT_TRUE(avatar.enumerator.IsRunning()) << "pausing at the stair point";
    // Press and release are both fed before the next frame, as a quick tap. It comes while the
    // pause is still running, which the check above has made sure of.
    if (pressed) {
      engine::InputFeed::MouseDown(0, {10, 10});
      engine::InputFeed::MouseUp(0, {10, 10});
    }
    Step(40);  // past the pause
    if (pressed) {
      EXPECT_EQ(avatar.state, 0) << "the press cancelled the rest of the walk";
      EXPECT_FALSE(avatar.enumerator.IsRunning());
    } else {
      // Walking again without a new order: the pause itself led on to the target first given to
      // SetNav.
      EXPECT_EQ(avatar.state, 2);
      EXPECT_EQ(avatar.NavTarget.Get(), upstairs_) << "from the stair point the upper level is within reach";
      frames = 0;
      while (avatar.state == 2 && frames++ < 600) Step();
      EXPECT_LT(Vector3::Distance(avatar.transform().position(), upstairs_->position()), 1.0f);
    }
    // Each pass makes its own avatar. The old one goes first, with a frame for the destruction to
    // take effect, so the two never walk or hear the press together.
    engine::Destroy(avatar.gameObject());
    Step();
  }
}

TEST_F(RoleTest, TheLaserEyeHitsTheBossInRangeAndEndsAtOnceWithoutOne) {
  Role& avatar = MakeAvatar();
  const int over = Heard(UIEventConst::UIEvent_AttackOver);
  EventMgr::Instance().Emit(UIEventConst::UIEvent_StartSkill);
  // Checked with no frame in between: the end has to be announced while the start is still being
  // handled, or whoever waits for it would be left waiting.
  EXPECT_EQ(Count(over), 1) << "no boss in range: the skill ends at once";

  engine::GameObject& boss = engine::CreateObject("CharacterBoss(Clone)");
  boss.SetTag("boss");
  boss.AddComponent<engine::BoxCollider>().isTrigger = true;
  BossAi& ai = boss.AddComponent<BossAi>();
  // The point on the boss that the laser needs. It stands apart from the boss's own position,
  // which is on the avatar to bring it in range.
  ai.HitPost = &engine::CreateObject("HitPost").transform();
  ai.HitPost.Get()->SetPosition({0, 1, 4});
  boss.transform().SetPosition(avatar.transform().position());
  Step(2);
  ASSERT_EQ(avatar.boss.Get(), &boss);
  // The skill is started before the attack, and with the boss in range it stays open for the
  // attack instead of ending at once.
  EventMgr::Instance().Emit(UIEventConst::UIEvent_StartSkill);
  EventMgr::Instance().Emit(UIEventConst::UIEvent_StartAttack);
  auto* anim = avatar.gameObject().GetComponent<engine::Animator>();
  EXPECT_EQ(anim->GetInteger("Lasereye"), 2);
  RunFor(0.6);
  EXPECT_EQ(Calls::Count("BossAi::underAttack"), 1);
  ASSERT_NE(avatar.Effect.Get(), nullptr) << "the hit effect shows";
  // A handle of its own, because the avatar's field may be cleared or reused. This one becomes
  // null only when the effect object itself is destroyed.
  const engine::Ref<engine::GameObject> hit = avatar.Effect;
  RunFor(2.0);
  EXPECT_EQ(Calls::Count("BossAi::underAttackEnd"), 1);
  EXPECT_EQ(hit.Get(), nullptr);
  EXPECT_EQ(anim->GetInteger("Lasereye"), 0);
  // One end from the try without a boss and one from this attack, so the attack announced its end
  // once.
  EXPECT_EQ(Count(over), 2);
}

TEST_F(RoleTest, RelocationTeachingAndSkins) {
  Role& avatar = MakeAvatar();
  // put back beside the floor's lift
  engine::GameObject& root = engine::CreateObject("Floor_1");
  // The lift is found through this chain of objects, Floor_1, then _1_00_001, then Lift, so the
  // names and the nesting matter. The position is set after the parenting and is the world
  // position.
  engine::GameObject& ground = engine::CreateObject("_1_00_001");
  ground.transform().SetParent(&root.transform(), false);
  engine::GameObject& lift = engine::CreateObject("Lift");
  lift.transform().SetParent(&ground.transform(), false);
  lift.transform().SetPosition({-8, 0, -8});
  avatar.BackToReset();
  // The lift's x and z, but at height 5 while the lift is at 0, so the avatar is set down from
  // above.
  EXPECT_EQ(avatar.transform().position(), Vector3(-8, 5, -8));

  // a teleport arrives after its half-second pause
  engine::Transform& pad = engine::CreateObject("Pad").transform();
  pad.SetPosition({6, 0, -6});
  avatar.transform().SetPosition({0, 0, -6});
  avatar.TransmissionToTarget(&pad);
  // 0.4 s and then 0.6 s in total lie on either side of the pause: still in place at the first,
  // arrived at the second.
  RunFor(0.4);
  EXPECT_EQ(avatar.transform().position(), Vector3(0, 0, -6));
  RunFor(0.2);
  EXPECT_EQ(avatar.transform().position(), Vector3(6, 0, -6));

  // teaching hides the avatar until the free view is left
  avatar.startTeacher();
  EXPECT_FALSE(avatar.gameObject().activeSelf());
  // The avatar's object is inactive at this point, so its listener has to stay registered while it
  // is hidden. If hiding removed it, nothing would bring the avatar back.
  EventMgr::Instance().Emit(GameEventConst::GameEvent_PlayTeacherEnd);
  EXPECT_TRUE(avatar.gameObject().activeSelf());

  // skins: both parts or nothing; one skin effect at a time, none for an unknown name
  auto* body = avatar.meshRenderer.Get();
  ASSERT_NE(body, nullptr);
  const std::string worn = body->sharedMesh();
  // A mesh without a material must change nothing, otherwise the new shape would wear the old
  // skin's material.
  avatar.ChangeSkin("Skin_Cape", nullptr);
  EXPECT_EQ(body->sharedMesh(), worn);
  avatar.ChangeSkin("Skin_Cape", std::make_shared<engine::Material>());
  EXPECT_EQ(body->sharedMesh(), "Skin_Cape");
  avatar.ShowSkinEff("Skin_Cape");
  engine::Transform* cape = avatar.transform().Find("Effect/Skin_Cape");
  ASSERT_NE(cape, nullptr);
  EXPECT_TRUE(cape->gameObject().activeSelf());
  avatar.ShowSkinEff("Skin_Ice");
  EXPECT_FALSE(cape->gameObject().activeSelf());
  EXPECT_TRUE(avatar.transform().Find("Effect/Skin_Ice")->gameObject().activeSelf());
  // An unknown name still switches off the effect that was on; it is not simply ignored.
  avatar.ShowSkinEff("NoSuchSkin");
  EXPECT_FALSE(avatar.transform().Find("Effect/Skin_Ice")->gameObject().activeSelf()) << "no skin effect shown";
}

TEST_F(RoleTest, AFloorChangeWhileCarryingDropsTheCubesAndEveryHandle) {
  Role& avatar = MakeAvatar();
  CargoLift& lift = MakeLift(4);
  engine::GameObject& site = engine::CreateObject("Site");
  lift.Building = &site;
  avatar.TouchItem = &lift.gameObject();
  EventMgr::Instance().Emit(GameEventConst::GameEvent_TakeCube);
  ASSERT_TRUE(avatar.is_take);
  // Kept before the change, because the avatar's list is emptied and the cube could not be checked
  // through it afterwards.
  const engine::Ref<engine::GameObject> carried = avatar.BoxList.front();
  // Gives the avatar a walk in progress, so that clearing NavTarget and going back to state 0 are
  // real changes.
  avatar.SetNav(&site.transform());

  avatar.ChangeTransfrom({2, 0, -4}, {0, 90, 0});
  EXPECT_FALSE(avatar.is_take) << "nothing could ever take the cubes to the old floor's site";
  EXPECT_TRUE(avatar.BoxList.empty());
  EXPECT_EQ(avatar.TakeItemBuilding.Get(), nullptr);
  EXPECT_EQ(avatar.TouchItem.Get(), nullptr);
  EXPECT_EQ(avatar.NavTarget.Get(), nullptr);
  // The agent is off while the avatar is set to its new place and comes back by itself after the
  // delay checked at the end.
  EXPECT_FALSE(avatar.nav.Get()->enabled());
  // The destruction is checked a frame later, whereas the avatar's own fields must be clear as
  // soon as the call returns.
  Step();
  EXPECT_EQ(carried.Get(), nullptr) << "the old floor's cube went";
  EXPECT_EQ(avatar.state, 0);
  RunFor(1.1);
  EXPECT_TRUE(avatar.nav.Get()->enabled()) << "the agent is back a second later";
}

}  // namespace
