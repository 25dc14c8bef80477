// The character spawner: the floor registry, the reward-VIP roll and the spawning
// routines when the floor goes away under them.

#include <any>
#include <functional>
#include <string>
#include <vector>

#include "CharactersFixture.h"
#include "characters/BossAi.h"
#include "characters/StudentAi.h"
#include "characters/VipAi.h"
#include "characters/VipAi_1.h"
#include "engine/Animator.h"
#include "engine/Nav.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "shell/EventMgr.h"
#include "shell/GameEventConst.h"
#include "shell/UIEventConst.h"

namespace {

// Drives the AiMgr singleton on floors loaded by the fixture and checks what it leaves behind in
// the scene, the floor record, the stored preferences and the call log. The plain tests cover
// floor lookup, recruiting, bosses, student templates and the timed reward roll. The parameterized
// test starts one spawning routine per case, takes the floor away while the routine is under way
// and then runs on, so that a late spawn would show up in the count.
class SpawnerTest : public CharactersFixture {};

}  // namespace

// --- registry -------------------------------------------------------------------------

TEST_F(SpawnerTest, GetFloorGivesNothingForAFloorNeverLoadedRemovedOrOnItsWayOut) {
  AiMgr& ai = AiMgr::Instance();
  EXPECT_EQ(ai.GetFloor(4), nullptr) << "never loaded";
  LoadFloor(4);
  ASSERT_NE(ai.GetFloor(4), nullptr);
  ai.DeleteFloor(4);
  EXPECT_EQ(ai.GetFloor(4), nullptr) << "unregistered";

  LoadFloor(5);
  // Floor 5 is destroyed without DeleteFloor, so the lookup has to notice the dying root by
  // itself. The check before Step covers the time when destruction is still pending, the one after
  // it the time when the object is gone.
  engine::Destroy(*engine::Scene::Get().Find("Floor_5"));
  EXPECT_EQ(ai.GetFloor(5), nullptr) << "its root is being destroyed";
  Step();
  EXPECT_EQ(ai.GetFloor(5), nullptr) << "its root is gone";

  // Forwarders and spawners for a floor that is not loaded do nothing and raise nothing.
  ai.AddInflationary(4, {});
  ai.AddLearnInflationary(4, {});
  ai.AddReception(4, {1, 2, 3});
  ai.CreateAi(4, 1, DStudent{});
  ai.CreatePlane(4, 3);
  ai.SetCurrStudentMoveSpeed(4, 1.5f);
  EXPECT_FALSE(ai.CreateBossAi(4, DBoss{}, true));
  EXPECT_EQ(ai.CrazyStudent(4).Get(), nullptr);
  // Several of the calls above return nothing, so counting in the scene is how a character created
  // without its floor would be noticed.
  EXPECT_EQ(CountOf<StudentAi>() + CountOf<BossAi>(), 0);
}

TEST_F(SpawnerTest, RecruitedStudentsAlternateBoyAndGirlAndTheListIsStoredAfterEach) {
  LoadFloor(1);
  // Recruiting goes through the event, so this also covers the listener that turns one event into
  // one student.
  for (int i = 0; i < 3; ++i) EventMgr::Instance().Emit(GameEventConst::GameEvent_RecuitStudent);
  const std::vector<DStudent>& list = FloorRecord(1).StudentList;
  ASSERT_EQ(list.size(), 3u);
  // Sex 2 is the boy and 3 the girl; the first recruit on an empty floor is a boy, which gives 2,
  // 3, 2.
  EXPECT_EQ(std::vector<int>({list[0].sex, list[1].sex, list[2].sex}), (std::vector<int>{2, 3, 2}));
  EXPECT_EQ(CountOf<StudentAi>(), 3);
  // The second recruit is the one with sex 3, so a list stored after the first recruit and not
  // again would fail here.
  EXPECT_EQ(engine::Prefs::GetString("1_GameData_StudentList").find(R"("sex":3)") != std::string::npos, true);
  EXPECT_EQ(Calls::Count("StudentAi::Init"), 3);
}

TEST_F(SpawnerTest, ABossOnlyComesToALoadedFloorWithoutOne) {
  LoadFloor(2);
  AiMgr& ai = AiMgr::Instance();
  const engine::Ref<engine::GameObject> boss =
      ai.CreateBossAi(2, DBoss{.Type = 1, .PostX = 1, .PostY = 2, .PostZ = 3, .floor = 2}, false);
  ASSERT_NE(boss.Get(), nullptr);
  EXPECT_EQ(boss.Get()->transform().position(), (engine::Vector3{1, 2, 3})) << "at its saved point";
  // The first boss still stands on floor 2, so the call must give an empty Ref. The count below
  // shows that no second object was made and then dropped.
  EXPECT_EQ(ai.CreateBossAi(2, DBoss{}, false).Get(), nullptr) << "a second boss";
  EXPECT_EQ(CountOf<BossAi>(), 1);
}

// --- the reward-VIP roll ------------------------------------------------------------------

TEST_F(SpawnerTest, TheRewardVipRollRunsEverySixtySecondsAndOnlyItsOwnFrameMayBringOne) {
  LoadFloor(1);
  AiMgr& ai = AiMgr::Instance();
  ai.IsRandomCreateVIP = true;
  // Draws of 0..99: 20 wins, 21 loses, then 0 wins again.
  engine::Random::Script({0.205, 0.215, 0.0});

  // 59.9 s and then 0.2 s straddle the 60 s mark, so the first draw is taken during the second
  // run, at about 60.1 s in total.
  RunFor(59.9);
  EXPECT_EQ(Calls::Count("AiMgr::CreateVipAi_1"), 0) << "no reward VIP before the first 60 s";
  RunFor(0.2);
  EXPECT_EQ(Calls::Args("AiMgr::CreateVipAi_1"), (std::vector<std::string>{"1, 1"}));
  // This brings the total to 119.1 s, still short of the second roll at 120 s. A winning result
  // that stayed set after its frame would raise the count here.
  RunFor(59.0);
  EXPECT_EQ(Calls::Count("AiMgr::CreateVipAi_1"), 1) << "the winning roll brought a VIP again after its frame";
  // The total passes 120 s, so the draw of 0.215 is taken: 21 of 100 loses and the count stays at
  // 1.
  RunFor(1.0);
  EXPECT_EQ(Calls::Count("AiMgr::CreateVipAi_1"), 1) << "a roll of 21 must lose";
  RunFor(60.0);
  EXPECT_EQ(Calls::Count("AiMgr::CreateVipAi_1"), 2) << "a roll of 0 must win";
  // Two of the three rolls won, and the record, the stored string and the scene must agree on that
  // number.
  EXPECT_EQ(FloorRecord(1).VipNum_1, 2);
  EXPECT_EQ(engine::Prefs::GetString("1_GameData_VipNum_1"), "2");
  EXPECT_EQ(CountOf<VipAi_1>(), 2);
}

// --- a floor change while a routine spawns ------------------------------------------------------

namespace {

// One spawning routine: how to start it, how long to let it run and how to count what it made. The
// frame count must be long enough for at least one character to appear, because the test demands
// that before it removes the floor.
struct RoutineCase {
  const char* name;
  std::function<void(AiMgr&)> start;
  int before;  ///< frames to run before the floor goes
  // Takes the fixture's base class because FloorChangeTest is declared after this struct and
  // itself needs it as its parameter type; the cases cast back to reach their counter.
  std::function<int(CharactersFixture&)> spawned;

  // GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages
  // instead of the struct's raw bytes.
  friend void PrintTo(const RoutineCase& c, std::ostream* os) { *os << c.name; }
};

class FloorChangeTest : public CharactersFixture, public ::testing::WithParamInterface<RoutineCase> {
 public:
  // These counters are public because the lambdas in the case table are not members of the
  // fixture.
  int StudentsOf() { return CountOf<StudentAi>(); }
  int VipsOf() { return CountOf<VipAi>(); }
  int RewardVipsOf() { return CountOf<VipAi_1>(); }
};

}  // namespace

TEST_P(FloorChangeTest, ARoutineWhoseFloorHasGoneSpawnsNothingMoreAndRaisesNothingForIt) {
  const RoutineCase& c = GetParam();
  FloorAi& floor = LoadFloor(1);
  FloorRecord(1).VipNum_1 = 4;
  // The pad hangs under the floor's transform, so its animator goes away with the floor while the
  // routine may still be in progress.
  engine::GameObject& pad = engine::CreateObject("pad", &floor.transform());
  AiMgr::Instance().AddPlaneAnimator(1, &pad.AddComponent<engine::Animator>());
  int over = 0;
  EventMgr::Instance().AddListener(UIEventConst::UIEvent_ChangeToFloorOver,
                                   [&over](const std::string&, const std::any&) { ++over; });

  c.start(AiMgr::Instance());
  Step(c.before);
  const int before = c.spawned(*this);
  // Without this check, a routine that never got as far as spawning would pass the zero count
  // after the change.
  EXPECT_GT(before, 0) << "the routine spawned nothing before the change";
  UnloadFloor(1);
  Step();
  Record().CurMapLayer = 2;  // the player is on the next floor, not loaded yet
  // At sixty steps a second this is ten seconds, time for a routine that was waiting when the
  // floor went to carry on and show what it does.
  Step(600);
  EXPECT_EQ(c.spawned(*this), 0) << "characters left or spawned for the old floor";
  EXPECT_EQ(over, 0) << "the old floor's students were reported in place";
  EXPECT_EQ(Calls::Count("QuestMgr::ShowDoingQuest"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Routines, FloorChangeTest,
    ::testing::Values(RoutineCase{"restore", [](AiMgr& ai) { ai.InitData(1, std::vector<DStudent>(6)); }, 12,
                                  [](CharactersFixture& f) { return static_cast<FloorChangeTest&>(f).StudentsOf(); }},
                      RoutineCase{"helicopterLanding", [](AiMgr& ai) { ai.CreatePlane(1, 4); }, 200,
                                  [](CharactersFixture& f) { return static_cast<FloorChangeTest&>(f).VipsOf(); }},
                      RoutineCase{"rewardVips", [](AiMgr& ai) { ai.CreateVipAi_1(1); }, 61,
                                  [](CharactersFixture& f) { return static_cast<FloorChangeTest&>(f).RewardVipsOf(); }},
                      RoutineCase{"recruitedFive", [](AiMgr& ai) { ai.StartRoutine(ai.RecuitStudent()); }, 65,
                                  [](CharactersFixture& f) { return static_cast<FloorChangeTest&>(f).StudentsOf(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpawnerTest, AStudentComesFromItsSexsTemplateAtTheFloorStartAndTheBoysClipsGiveTheActivityLengths) {
  LoadFloor(2);
  AiMgr& ai = AiMgr::Instance();
  // A girl is the one student made here, so the activity lengths read at the end do not depend on
  // a boy having been spawned first.
  ai.CreateAi(2, 1, DStudent{.sex = 3});
  engine::GameObject* girl = engine::Scene::Get().Find("Floor_2/Character_14");
  ASSERT_NE(girl, nullptr) << "the girl's template under the floor's root";
  EXPECT_TRUE(girl->CompareTag("student")) << "the avatar and the fall catcher know students by their tag";
  EXPECT_NE(girl->GetComponent<StudentAi>(), nullptr);
  EXPECT_NE(girl->GetComponent<engine::NavMeshAgent>(), nullptr);
  EXPECT_EQ(girl->transform().position(), (engine::Vector3{582.0987f, 1.335169f, -21.14f})) << "floor 2's start";
  // Activity types by their clips; 19 is the crazy run and 11's clip is no activity place's.
  EXPECT_FLOAT_EQ(ai.GetAnimationTime(12), 2.4f);
  EXPECT_FLOAT_EQ(ai.GetAnimationTime(21), 2.6f);
  EXPECT_EQ(ai.GetAnimationTime(19), 0.0f);
}
