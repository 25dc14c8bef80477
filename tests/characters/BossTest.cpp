// The invading bosses on a small floor: a facility to attack with two "Seek" points and,
// around it, facilities that burn or freeze and some that must not. The cycle to burning
// and freezing, the save every 5 s, defeat by the laser and by a guard, the restore of
// every saved state and a boss destroyed with its floor.

#include <any>
#include <string>
#include <vector>

#include "CharactersFixture.h"
#include "characters/BossAi.h"
#include "characters/StudentAi.h"
#include "characters/VipAi.h"
#include "data/GameData.h"
#include "engine/Animator.h"
#include "engine/Nav.h"
#include "engine/Physics.h"
#include "engine/Prefs.h"
#include "progress/QuestMgr.h"
#include "shell/EventMgr.h"
#include "shell/GameDataConst.h"
#include "shell/GameEventConst.h"
#include "shell/PrefsConst.h"
#include "shell/PrefsMgr.h"
#include "shell/UIEventConst.h"
#include "world/MapCreator.h"
#include "world/MapMgr.h"

namespace {

// LoadFloor puts the root of floor n at x = 600 * (n - 1), so floor 2 lies around x = 600 and the
// positions below are world positions close to it.
constexpr int kFloor = 2;
const engine::Vector3 kStart{600, 0, 10};
// Inside the 40 x 40 ground, which spans x 580 to 620 and z -20 to 20, and more than 20 units from
// the target, so the boss has a real walk ahead of it.
const engine::Vector3 kBossAt{590, 0, -10};
// Values of DBoss::Type. They select the animations and the quest reported on defeat: fire plays
// "bossAttack" and "bossDie" and reports 10004, ice plays "boss2Attack" and "bossDie_2" and
// reports 10005.
constexpr int kFire = 0, kIce = 1;

// Shared world of the boss tests. SetUp builds one floor with one registered target, Boss()
// creates a new or a restored boss through AiMgr, Choose() answers the panel, and StepUntil() or
// RunFor() moves time on. Results are read from the boss's state, the recorded manager calls, the
// events in `heard` and the stored DBoss.
class BossTest : public CharactersFixture {
 protected:
  FloorAi* floor = nullptr;
  MapCreator* target = nullptr;  ///< the only facility the boss is sent to
  std::vector<std::string> heard;

  void SetUp() override {
    CharactersFixture::SetUp();
    floor = &LoadFloor(kFloor);
    WalkableGround(*floor, {600, 0, 0});
    StartPose(kFloor, kStart);
    Record().CurMapLayer = kFloor;
    // The facility's box is 1.5 deep around z = 6, so its near face is at z = 5.25. Both Seek
    // points lie at z = 4.4, 0.85 in front of it and one unit apart.
    target = &Facility("target", 13, {606, 0, 6});
    engine::GameObject& seek = engine::CreateObject("Seek", &target->child.Get()->transform());
    for (float x : {605.5f, 606.5f}) engine::CreateObject("p", &seek.transform()).transform().SetPosition({x, 0, 4.4f});
    // Facility() itself registers nothing with AiMgr. Since just this one is added, the neighbours
    // a test builds can be reached by the boss's effect but are not picked as its destination.
    AiMgr::Instance().AddCreator(kFloor, target);
    for (const char* key : {UIEventConst::UIEvent_HideAttack, UIEventConst::UIEvent_ShowBuffBtn,
                            GameEventConst::GameEvent_HideBoss, UIEventConst::UIEvent_CloseExpressions})
      EventMgr::Instance().AddListener(key, [this](const std::string& k, const std::any&) { heard.push_back(k); });
  }

  /// A facility in the given build state with a model and the trigger the boss's reach touches.
  MapCreator& Facility(const std::string& name, int type, engine::Vector3 at, int buildState = 3) {
    engine::GameObject& object = engine::CreateObject(name, &floor->transform());
    object.transform().SetPosition(at);
    auto& box = object.AddComponent<engine::BoxCollider>();
    box.isTrigger = true;
    box.size = {1.5f, 2, 1.5f};
    box.center = {0, 1, 0};
    MapCreator& item = object.AddComponent<MapCreator>();
    item.npcExType = type;
    item.state = buildState;
    engine::CreateObject("model", &item.transform()).transform().SetPosition(at);
    // The model was created one line above, so it is the last child. SetUp hangs the "Seek" group
    // under this child, which must therefore be set before the facility is used as a target.
    item.child = &item.transform().children().back()->gameObject();
    return item;
  }

  // With `isFirst` true the boss waits for Choose(); with false it sets off by itself. `type`
  // overwrites whatever Type the record carries.
  BossAi& Boss(int type, bool isFirst, DBoss record = {}) {
    record.Type = type;
    const engine::Ref<engine::GameObject> object = AiMgr::Instance().CreateBossAi(kFloor, record, isFirst);
    EXPECT_NE(object.Get(), nullptr);
    BossAi* boss = object.Get()->GetComponent<BossAi>();
    // A record with floor 0 means a new boss, which is moved to a known spot. A record with a
    // floor is a restore and must keep the position it was saved with.
    if (record.floor == 0) object.Get()->transform().SetPosition(kBossAt);
    return *boss;
  }

  // True picks the guard, and the boss stays where it is; false lets the boss go on to its target.
  static void Choose(bool guard) { EventMgr::Instance().Emit(GameEventConst::GameEvent_AttackBoss, guard); }

  /// Steps until the boss is in `state`; false when not within `seconds`.
  bool StepUntil(const BossAi& boss, int state, double seconds) {
    // One Step() is a frame of 1/60 s, so 0.1 s gives 6 frames and 30 s gives 1800. The state is
    // checked before each step, so a state already reached costs no time.
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
      if (boss.GetState() == state) return true;
      Step();
    }
    // The last step of the loop has not been checked yet, so the state is looked at once more.
    return boss.GetState() == state;
  }

  static std::string Playing(const BossAi& boss) {
    // The boss's clips are read from animator layer 1, not from layer 0.
    return boss.gameObject().GetComponent<engine::Animator>()->GetCurrentAnimatorStateInfo(1).name;
  }

  int Heard(const std::string& key) const { return static_cast<int>(std::count(heard.begin(), heard.end(), key)); }

  /// The floor goes with its live or falling boss; the next panel's choice then finds no one.
  void TearDownFloorThenChoose(BossAi& boss) {
    // The reference `boss` is dead after the unload; the Ref turns null instead and can still be
    // asked.
    const engine::Ref<BossAi> ref(&boss);
    UnloadFloor(kFloor);
    Step();
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_EQ(EventMgr::Instance().ListenerCount(GameEventConst::GameEvent_AttackBoss), 0u);
    // A falling boss has already reported its defeat by now. Clearing here makes the counts below
    // cover only what happens after the floor is gone.
    Calls::Clear();
    Choose(true);
    RunFor(3);  // past the fall's 2 s
    EXPECT_EQ(Calls::Count("QuestMgr::UpdateQuest"), 0);
    EXPECT_EQ(Calls::Count("QuestMgr::SetFloorEventTarget"), 0);
  }

  static DBoss Stored() {
    // The fallback State of -1 lies outside the states 0 to 7 that the restore test uses, so a
    // missing record cannot pass for a saved one.
    return GameData::Instance().getOtherData<DBoss>(GameDataConst::GameData_Boss, DBoss{.State = -1});
  }
};

// --- the cycle ------------------------------------------------------------------------

TEST_F(BossTest, AFloorEventBossWaitsForThePanelThenAttacksFiveTimesAndBurnsWhatItReaches) {
  // Whichever Seek point is chosen, the burn has to span 2.75 units: from x = 605.5 to the
  // activity's near face at 608.25, or from 606.5 to the seat's at 603.75. "twelve" is nearer, its
  // face at z = 2.25 being 2.15 away, so it is spared for its type and not for its distance.
  Facility("seat", 1, {603, 0, 4});
  Facility("activity", 14, {609, 0, 4});
  Facility("twelve", 12, {606, 0, 1.5f});
  Facility("other", 5, {603, 0, 7});
  Facility("unbuilt", 13, {609, 0, 7}, 2);
  Facility("far", 13, {580, 0, -15});
  // With a single VIP on the list, the number of BuildFire calls equals the number of facilities
  // that caught fire.
  floor->VipStudentActList.push_back(&Walker<VipAi>(*floor, "vip"));  // hears every fire once
  BossAi& boss = Boss(kFire, true);
  EXPECT_EQ(Calls::Args("QuestMgr::SetFloorEventTarget").back(), "2, " + boss.gameObject().name());
  RunFor(3);
  EXPECT_EQ(boss.GetState(), BossAi::BossState::FindTarget) << "waits for the panel's choice";
  EXPECT_EQ(boss.transform().position(), kBossAt);

  Choose(false);
  ASSERT_TRUE(StepUntil(boss, BossAi::BossState::Seek, 0.1));
  const engine::Vector3 goal = boss.GetTarget();
  EXPECT_TRUE(goal == engine::Vector3(605.5f, 0, 4.4f) || goal == engine::Vector3(606.5f, 0, 4.4f))
      << "one of the target's Seek points";
  EXPECT_EQ(Playing(boss), "bossWalk2");
  ASSERT_TRUE(StepUntil(boss, BossAi::BossState::Attack, 30));
  // Exact equality is meant: an agent that merely came close to the point would fail here.
  EXPECT_EQ(boss.transform().position(), goal) << "snapped to its target";
  EXPECT_EQ(Playing(boss), "bossAttack");
  Calls::Clear();
  // 5 attacks of 3 s with 4 pauses of 1 s: 19 s at the target
  RunFor(18.5);
  EXPECT_EQ(Calls::Count("VipAi::BuildFire"), 0) << "nothing burns before the fifth attack ends";
  // The attacks start 0, 4, 8, 12 and 16 s after arrival and last 3 s each. At 18.5 s four have
  // ended, at 3, 7, 11 and 15 s, and the fifth is still running until 19 s.
  EXPECT_EQ(boss.GetAttackNum(), 4);
  ASSERT_TRUE(StepUntil(boss, BossAi::BossState::Seek, 1));
  EXPECT_EQ(Calls::Count("VipAi::BuildFire"), 3)
      << "the target, the seat and the activity above 12 burn; not 12, not other kinds, not unbuilt, not far";
  // The count starts again from zero for the next target; otherwise the next visit would be cut
  // short.
  EXPECT_EQ(boss.GetAttackNum(), 0);
}

TEST_F(BossTest, AnIceBossFreezesTheStudentsAtTheFacilityItAttacks) {
  // a student at the activity, the ice boss's only target
  auto& place = engine::CreateObject("Interact", &target->transform());
  place.transform().SetPosition({606.5f, 0, 4.4f});
  // The student's place at x = 606 lies midway between the Seek points, half a unit from either,
  // so the choice of point does not decide whether it is reached.
  AiMgr::Instance().AddInflationary(kFloor, Inflationary{{606, 0, 4.4f}, &place.transform(), target});
  // 1000 payouts 5 s apart make a visit of 5000 s, so the student is sure to be still at its place
  // when the boss has walked there and attacked.
  target->npcExtime = 1000;
  target->AddGoldTime = 5;
  FloorRecord(kFloor).StudentList.push_back(DStudent{});
  engine::GameObject& body = engine::CreateObject("student", &floor->transform());
  body.transform().SetPosition(kStart);
  body.AddComponent<engine::NavMeshAgent>();
  auto& capsule = body.AddComponent<engine::CapsuleCollider>();
  capsule.isTrigger = true;
  body.AddComponent<engine::Rigidbody>().isKinematic = true;
  engine::AnimatorController controller;
  controller.states = {{.name = "Idle", .loop = true}};
  controller.parameters = {{.name = "Speed", .type = "float"}, {.name = "Animation_int", .type = "int"}};
  body.AddComponent<engine::Animator>().SetController(controller);
  StudentAi& student = body.AddComponent<StudentAi>();
  student.Init(kFloor, DStudent{});
  // Init leaves the student queueing. It is taken out by hand and sent on, and the one free place
  // on the floor is the one added above.
  floor->DeleteQueue(&student);
  student.HaveNext();
  for (int frame = 0; frame < 60 * 30 && student.GetState() != StudentAi::AtSlot; ++frame) Step();
  ASSERT_EQ(student.GetState(), StudentAi::AtSlot);

  BossAi& boss = Boss(kIce, false);
  ASSERT_TRUE(StepUntil(boss, BossAi::BossState::Attack, 30));
  EXPECT_EQ(Playing(boss), "boss2Attack");
  EXPECT_EQ(student.GetState(), StudentAi::AtSlot);
  // The five attacks and four pauses take 19 s, so 20 s is enough. The student is still untouched
  // during the attacks and is found frozen one frame after the boss looks for its next target.
  ASSERT_TRUE(StepUntil(boss, BossAi::BossState::FindTarget, 20));
  Step();
  EXPECT_EQ(student.GetState(), StudentAi::Frozen);
}

TEST_F(BossTest, AWalkThatNeverArrivesCountsAsArrivedAfterAMinute) {
  target->child.Get()->transform().Find("Seek")->gameObject().SetActive(false);
  BossAi& boss = Boss(kFire, false);
  Step();
  ASSERT_EQ(boss.GetState(), BossAi::BossState::Seek);
  // At 0.01 units a second the boss covers about 0.6 units in a minute, so it cannot arrive by
  // walking.
  boss.gameObject().GetComponent<engine::NavMeshAgent>()->speed = 0.01f;
  // 59 s stays just short of the one-minute limit, and the 2 s window that follows contains it.
  RunFor(59);
  EXPECT_EQ(boss.GetState(), BossAi::BossState::Seek);
  ASSERT_TRUE(StepUntil(boss, BossAi::BossState::Attack, 2));
  EXPECT_EQ(boss.transform().position(), boss.GetTarget());
}

TEST_F(BossTest, APutBackFromOffTheMeshOrAWalkStoppedByTheTimeLimitCountsAWalkFaultOfItsFloor) {
  BossAi& boss = Boss(kFire, false);
  // The ground ends at x = 620, so this spot is 80 units past its edge.
  boss.transform().SetPosition({700, 0, 0});  // far off the floor's ground as it looks for its first target
  // Half a unit of tolerance, because the boss may already have taken some steps from the start
  // pose when it is looked at.
  const auto nearStart = [&] { return (boss.transform().position() - kStart).magnitude() < 0.5f; };
  for (int frame = 0; frame < 40 && !nearStart(); ++frame) Step();
  EXPECT_TRUE(nearStart()) << "put at the floor start";
  EXPECT_EQ(AiMgr::Instance().GetWalkFaults(kFloor).offMesh, 1);
  EXPECT_EQ(AiMgr::Instance().GetWalkFaults(kFloor).timeOuts, 0);
  ASSERT_EQ(boss.GetState(), BossAi::BossState::Seek);
  // The put-back alone must not count as a time-out. From the start pose the nearer Seek point is
  // almost 8 units away, far more than this speed covers within the limit.
  boss.gameObject().GetComponent<engine::NavMeshAgent>()->speed = 0.01f;  // stuck on its way from there
  ASSERT_TRUE(StepUntil(boss, BossAi::BossState::Attack, 61));
  EXPECT_EQ(AiMgr::Instance().GetWalkFaults(kFloor).timeOuts, 1);
}

// --- save -------------------------------------------------------------------------------

TEST_F(BossTest, TheBossSavesAtOnceAndThenEveryFiveSeconds) {
  Boss(kFire, true);
  DBoss stored = Stored();
  const float spawnedX = stored.PostX;  // saved in Init, before the test put it at its spot
  EXPECT_EQ(stored.floor, kFloor);
  EXPECT_EQ(stored.State, BossAi::BossState::FindTarget);
  EXPECT_EQ(Record().boss.floor, kFloor) << "the player record holds it too";
  Choose(false);
  // 4.9 s and then another 0.2 s put the two reads on either side of the 5 s save. The boss is
  // already walking at the first read, yet the store still shows it waiting.
  RunFor(4.9);
  stored = Stored();
  EXPECT_EQ(stored.State, BossAi::BossState::FindTarget) << "not saved again before 5 s";
  EXPECT_EQ(stored.PostX, spawnedX);
  RunFor(0.2);
  stored = Stored();
  EXPECT_EQ(stored.State, BossAi::BossState::Seek);
  EXPECT_NE(stored.PostX, spawnedX);
  EXPECT_EQ(stored.Type, kFire);
}

// --- defeat -----------------------------------------------------------------------------

TEST_F(BossTest, TheLaserDefeatsItAtTheFirstHitAndItSinksAndIsGone) {
  BossAi& boss = Boss(kFire, false);
  ASSERT_TRUE(StepUntil(boss, BossAi::BossState::Seek, 0.5));
  RunFor(1);
  // The object is destroyed at the end of this test, so its disappearance has to be seen through a
  // Ref.
  const engine::Ref<engine::GameObject> object(&boss.gameObject());
  // The laser comes as a pair of calls: underAttack holds the boss in place as Injured, and
  // underAttackEnd brings the defeat.
  boss.underAttack();
  EXPECT_EQ(boss.GetState(), BossAi::BossState::Injured);
  EXPECT_TRUE(boss.gameObject().GetComponent<engine::NavMeshAgent>()->isStopped);
  EXPECT_EQ(Playing(boss), "bossInjured2");
  const engine::Vector3 held = boss.transform().position();
  RunFor(2);
  EXPECT_EQ(boss.transform().position(), held) << "held by the laser";
  // Spawning also reports a floor event target, so the log is emptied to leave only the calls of
  // the defeat.
  Calls::Clear();
  boss.underAttackEnd();
  EXPECT_EQ(boss.GetState(), BossAi::BossState::Defeated);
  EXPECT_EQ(Playing(boss), "bossDie");
  EXPECT_FALSE(floor->have_boss);
  EXPECT_EQ(Calls::Args("QuestMgr::UpdateQuest"), (std::vector<std::string>{"10004, 2, 1"}));
  EXPECT_EQ(Calls::Args("QuestMgr::SetFloorEventTarget"), (std::vector<std::string>{"2, none"}));
  EXPECT_EQ(Heard(UIEventConst::UIEvent_HideAttack), 1);
  EXPECT_EQ(Heard(GameEventConst::GameEvent_HideBoss), 1);
  EXPECT_EQ(Heard(UIEventConst::UIEvent_ShowBuffBtn), 1) << "the very first defeat offers the guard buff";
  // 100 marks the buff as already offered; the guard test stores this value beforehand to get a
  // defeat without the offer.
  EXPECT_EQ(PrefsMgr::GetInt(PrefsConst::PPConst_isFirstBoss, 0), 100);
  EXPECT_EQ(Stored().floor, 0) << "a defeated boss is never restored";
  EXPECT_EQ(EventMgr::Instance().ListenerCount(GameEventConst::GameEvent_AttackBoss), 0u);

  boss.underAttack();  // a further laser hold neither stops the fall nor counts
  EXPECT_EQ(boss.GetState(), BossAi::BossState::Defeated);
  // The fall takes 2 s and the sinking another 2 s. Each run goes 0.1 s beyond its phase so that
  // rounding of frame times does not matter.
  RunFor(2.1);
  EXPECT_EQ(boss.GetState(), BossAi::BossState::Sinking);
  const float top = boss.transform().position().y;
  Step();
  EXPECT_LT(boss.transform().position().y, top);
  RunFor(2.1);
  EXPECT_EQ(object.Get(), nullptr) << "gone 2 s after it started to sink";
  EXPECT_EQ(Heard(UIEventConst::UIEvent_CloseExpressions), 1);
  EXPECT_EQ(Heard(UIEventConst::UIEvent_HideAttack), 2) << "on defeat and when destroyed";
  EXPECT_EQ(Calls::Count("QuestMgr::UpdateQuest"), 1);
}

// Plays the guard by hitting the boss in each frame until it is defeated. The comparison relies on
// the order of BossState, where the states before the defeat have lower values, and the Ref turns
// null once the boss is destroyed.
class GuardStandIn : public engine::Component {
 public:
  engine::Ref<BossAi> boss;
  void OnFrame() override {
    if (BossAi* live = boss.Get(); live != nullptr && live->GetState() < BossAi::BossState::Defeated)
      live->DeleteHp(true);
  }
};

TEST_F(BossTest, AGuardDefeatsAStandingBossAndTheGuardBuffIsOfferedOnlyAfterTheFirstBossEver) {
  PrefsMgr::SetInt(PrefsConst::PPConst_isFirstBoss, 100);
  BossAi& boss = Boss(kIce, true);
  Choose(true);  // the guard is chosen: the boss stays
  RunFor(2);
  EXPECT_EQ(boss.GetState(), BossAi::BossState::FindTarget);
  EXPECT_EQ(boss.transform().position(), kBossAt);
  engine::CreateObject("guard").AddComponent<GuardStandIn>().boss = &boss;
  RunFor(0.1);
  EXPECT_EQ(boss.GetState(), BossAi::BossState::Defeated);
  EXPECT_EQ(Playing(boss), "bossDie_2");
  EXPECT_EQ(Calls::Args("QuestMgr::UpdateQuest"), (std::vector<std::string>{"10005, 2, 1"}));
  EXPECT_EQ(Heard(UIEventConst::UIEvent_ShowBuffBtn), 0) << "not the first boss";
  boss.DeleteHp(true);  // a further hit replays the fall only
  EXPECT_EQ(Calls::Count("QuestMgr::UpdateQuest"), 1);
  EXPECT_EQ(Heard(GameEventConst::GameEvent_HideBoss), 1);
}

// --- restore ----------------------------------------------------------------------------

TEST_F(BossTest, EverySavedStateRestoresToAStateThatGoesOn) {
  struct Case {
    int saved;
    int restored;  ///< the state right after the restore
    int after;     ///< the state 3 s later
    bool moved;    ///< it left its saved spot in those 3 s
  };
  const Case cases[] = {
      {0, BossAi::BossState::FindTarget, BossAi::BossState::Seek, true},
      {1, BossAi::BossState::FindTarget, BossAi::BossState::Seek, true},
      {2, BossAi::BossState::FindTarget, BossAi::BossState::Seek, true},  // no saved destination: finds one
      {3, BossAi::BossState::Attack, BossAi::BossState::Attack, false},   // attack, pause, attack
      {4, BossAi::BossState::Cooldown, BossAi::BossState::Attack, false},
      {5, BossAi::BossState::Injured, BossAi::BossState::Injured, false},  // stands until hit
      {6, BossAi::BossState::FindTarget, BossAi::BossState::Seek, true},   // never written with a floor
      {7, BossAi::BossState::FindTarget, BossAi::BossState::Seek, true},
  };
  // Different from both kBossAt and the start pose, so a boss placed afresh instead of restored
  // would show up in the position check.
  const engine::Vector3 saved{594, 0, -4};
  for (const Case& c : cases) {
    SCOPED_TRACE("saved state " + std::to_string(c.saved));
    DBoss record;
    record.State = c.saved;
    record.PostX = saved.x;
    record.PostY = saved.y;
    record.PostZ = saved.z;
    // A non-zero floor makes this a restore and also keeps Boss() from moving the object.
    record.floor = kFloor;
    BossAi& boss = Boss(kFire, false, record);
    EXPECT_EQ(boss.transform().position(), saved);
    EXPECT_EQ(boss.GetState(), c.restored);
    EXPECT_TRUE(boss.GetCanMove()) << "a restored boss moves at once";
    // Long enough to tell the cases apart: a saved pause of 1 s is over, and the 3 s attack after
    // it runs until 4 s, so state 4 is seen in Attack.
    RunFor(3);
    EXPECT_EQ(boss.GetState(), c.after);
    EXPECT_EQ(boss.transform().position() != saved, c.moved);
    if (c.after == BossAi::BossState::Seek) {
      // Both Seek points share z = 4.4, so one comparison covers either choice, while the origin
      // would give 0.
      EXPECT_EQ(boss.GetTarget().z, 4.4f) << "walks to a target of its floor, not to the origin";
    }
    engine::Destroy(boss.gameObject());
    // A defeat clears this flag, but these bosses are destroyed undefeated, so the loop clears it
    // itself before creating the next one.
    floor->have_boss = false;
    Step();
  }
}

// --- teardown ---------------------------------------------------------------------------

TEST_F(BossTest, ALiveBossDestroyedWithItsFloorLeavesNoHandler) {
  BossAi& boss = Boss(kFire, true);
  Choose(false);
  RunFor(1);
  TearDownFloorThenChoose(boss);
}

TEST_F(BossTest, AFallingBossDestroyedWithItsFloorLeavesNoPendingSink) {
  BossAi& boss = Boss(kFire, true);
  Choose(false);
  RunFor(1);
  // The defeat starts the 2 s fall, and the floor is unloaded straight after it, while the change
  // to sinking is still to come.
  boss.DeleteHp(false);
  TearDownFloorThenChoose(boss);
}

}  // namespace
