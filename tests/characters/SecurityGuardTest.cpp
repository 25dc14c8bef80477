// The security guard, created by the quest manager at its floor's spot: its patrol, the
// player's choice that holds it back or sends it, the charge and the blow on a boss (at any
// frame length), a one-time guard's exit at its first stop, a boss that goes away under the
// charge, and a floor change.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CharactersFixture.h"
#include "characters/AiMgr.h"
#include "characters/BossAi.h"
#include "characters/SecurityCtrl.h"
#include "characters/SecurityFSMManager.h"
#include "data/DBoss.h"
#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/Nav.h"
#include "engine/Time.h"
#include "progress/QuestMgr.h"
#include "shell/EventMgr.h"
#include "shell/FSM.h"
#include "shell/GameEventConst.h"

namespace {

using engine::Vector3;

constexpr Vector3 kPost{-5, 0, -5};  ///< the guard spot, from the floor's root
constexpr Vector3 kBoss{5, 0, 5};    ///< where the boss stands, from the floor's root; it faces -x
constexpr float kFrame = 1.0f / 60.0f;

/// Runs a hook in its own frame step; made before the guard, it steps before the guard does.
class FrameHook : public engine::Component {
 public:
  std::function<void()> hook;
  void OnFrame() override {
    if (hook) hook();
  }
};

class SecurityGuardTest : public CharactersFixture {
 protected:
  void SetUp() override {
    CharactersFixture::SetUp();
    BuildFloor(2);
  }

  static Vector3 Root(int floor) { return {600.0f * static_cast<float>(floor - 1), 0, 0}; }
  static Vector3 Post(int floor = 2) { return Root(floor) + kPost; }

  /// A loaded floor with walkable ground and its hall's guard spot; it becomes the current one.
  void BuildFloor(int floor) {
    FloorAi& coordinator = LoadFloor(floor);
    WalkableGround(coordinator, Root(floor));
    const std::string n = std::to_string(floor);
    engine::GameObject& hall = engine::CreateObject("_" + n + "_00_001", &coordinator.transform());
    engine::CreateObject("Emp_Security", &hall.transform()).transform().SetPosition(Post(floor));
    Record().CurMapLayer = floor;
  }

  /// Created by the quest manager, as the boss panel (one-time) or the goods effect does.
  static SecurityCtrl& Guard(bool isOne = false) {
    QuestMgr::Instance().Createsecurity(isOne);
    SecurityCtrl* guard = QuestMgr::Instance().securityCtrl.Get();
    EXPECT_NE(guard, nullptr);
    return *guard;
  }

  /// The floor's boss, facing -x, announced as its set-up does.
  BossAi& Boss(int floor = 2) {
    const engine::Ref<engine::GameObject> object = AiMgr::Instance().CreateBossAi(floor, DBoss{}, true);
    EXPECT_NE(object.Get(), nullptr);
    object->transform().SetPosition(Root(floor) + kBoss);
    object->transform().SetRotation(engine::Quaternion::Euler(0, -90, 0));
    QuestMgr::Instance().SetFloorEventTarget(floor, object);
    return *object->GetComponent<BossAi>();
  }

  static void PlayerLetsGuardsAttack(bool allowed) {
    EventMgr::Instance().Emit(GameEventConst::GameEvent_AttackBoss, allowed);
  }
  static void BossDefeated() { EventMgr::Instance().Emit(GameEventConst::GameEvent_HideBoss); }

  /// One frame of `seconds`.
  void Frame(double seconds) {
    clock().Advance(seconds);
    engine::Engine::Frame(seconds);
  }

  static bool Playing(const SecurityCtrl& guard, const char* name) {
    const engine::Animator* anim = guard.CurrAnim.Get();
    return anim != nullptr && anim->GetBool(name);
  }
  static float ToBoss(const SecurityCtrl& guard, const BossAi& boss) {
    return Vector3::Distance(guard.transform().position(), boss.transform().position());
  }
  static int Blows() { return Calls::Count("BossAi::DeleteHp"); }
};

TEST_F(SecurityGuardTest, ItPatrolsAroundItsPostStoppingAtItsPoints) {
  SecurityCtrl& guard = Guard();
  EXPECT_EQ(guard.BirthPos, Post());
  EXPECT_EQ(guard.GetCurrState(), SecurityFSMState::Idle);
  EXPECT_TRUE(Playing(guard, "Idle"));
  Step();
  ASSERT_EQ(guard.GetCurrState(), SecurityFSMState::Patrol) << "no boss: patrol from the first frame";
  EXPECT_TRUE(guard.CurrMeshAgent.Get()->enabled());
  Step();
  EXPECT_TRUE(Playing(guard, "run"));

  int stopFrames = 0;
  float farthest = 0;
  for (int frame = 0; frame < 20 * 60; ++frame) {
    Step();
    stopFrames += Playing(guard, "idle") ? 1 : 0;
    farthest = std::max(farthest, Vector3::Distance(guard.transform().position(), Post()));
  }
  EXPECT_GE(stopFrames, 2 * 60) << "it stood at its points";
  EXPECT_GT(farthest, 2.0f) << "it walked";
  EXPECT_LE(farthest, 10.0f * std::sqrt(2.0f) + 1.5f) << "around its post";
  EXPECT_EQ(guard.GetCurrState(), SecurityFSMState::Patrol);
  EXPECT_FALSE(guard.IsClosed()) << "the permanent guard stays";
}

TEST_F(SecurityGuardTest, ABossArrivingWaitsForThePlayersChoiceBeforeTheGuardCharges) {
  SecurityCtrl& guard = Guard();
  Step(30);
  const BossAi& boss = Boss();
  EXPECT_TRUE(guard.haveBoss);
  EXPECT_EQ(guard.CurrBoss.Get(), &boss);
  EXPECT_FALSE(guard.CanAttack) << "the boss panel has not been answered";
  RunFor(2);
  EXPECT_EQ(guard.GetCurrState(), SecurityFSMState::Patrol);

  PlayerLetsGuardsAttack(false);  // the player fights it himself
  RunFor(2);
  EXPECT_EQ(guard.GetCurrState(), SecurityFSMState::Patrol);

  PlayerLetsGuardsAttack(true);
  Step();
  EXPECT_EQ(guard.GetCurrState(), SecurityFSMState::Attack);
  EXPECT_FLOAT_EQ(ToBoss(guard, boss), 15.0f);
}

TEST_F(SecurityGuardTest, HiredWhileTheBossIsThereItChargesFromInFrontAndLandsTheBlow) {
  const BossAi& boss = Boss();
  SecurityCtrl& guard = Guard();
  EXPECT_TRUE(guard.CanAttack) << "a guard hired with the boss there may charge at once";
  Step();
  ASSERT_EQ(guard.GetCurrState(), SecurityFSMState::Attack);
  const Vector3 start = Root(2) + kBoss + Vector3{-15, 0, 0};
  EXPECT_LT(Vector3::Distance(guard.transform().position(), start), 1e-4f) << "15 units in front of the boss";
  EXPECT_FALSE(guard.CurrMeshAgent.Get()->enabled()) << "it charges off its agent";
  EXPECT_GT(Vector3::Dot(guard.transform().forward(), Vector3{1, 0, 0}), 0.999f) << "facing the boss";

  // the distance to the boss after each frame of the charge, up to the blow
  std::vector<float> distances;
  while (Blows() == 0 && distances.size() < 300) {
    Step();
    distances.push_back(ToBoss(guard, boss));
    if (distances.size() < 90) {
      EXPECT_TRUE(Playing(guard, "attack"));
    }
  }
  ASSERT_EQ(Calls::Args("BossAi::DeleteHp"), std::vector<std::string>{"true"}) << "one blow, a guard's";
  std::size_t firstMove = 0;
  while (firstMove < distances.size() && distances[firstMove] == distances.front()) ++firstMove;
  EXPECT_FLOAT_EQ(distances.front(), 15.0f);
  EXPECT_NEAR(static_cast<float>(firstMove + 1) * kFrame, 1.6f, 1.5f * kFrame) << "it runs after 1.6 s";
  for (std::size_t i = firstMove; i + 1 < distances.size(); ++i)
    EXPECT_NEAR(distances[i - 1] - distances[i], 40.0f * kFrame, 1e-3f) << "40 units a second, frame " << i;
  EXPECT_LE(distances.back(), 1.0f) << "the blow within a unit";
  EXPECT_GT(distances[distances.size() - 2], 1.0f) << "as soon as it is there";
  EXPECT_FALSE(guard.CanAttack);
}

// Any frame length: a step past the boss would carry the guard through it and back without
// ever landing the blow (0.0825 s steps of 3.3 units swing between 1.8 and 1.5 from it).
TEST_F(SecurityGuardTest, TheBlowLandsWithinReachWhateverTheFrameLength) {
  for (const double frame : {1.0 / 60.0, 1.0 / 30.0, 0.0825, 0.25}) {
    SCOPED_TRACE(frame);
    const BossAi& boss = Boss();
    SecurityCtrl& guard = Guard();
    Calls::Clear();
    int frames = 0;
    for (; frames < 200 && Blows() == 0; ++frames) Frame(frame);
    EXPECT_EQ(Blows(), 1);
    EXPECT_LE(ToBoss(guard, boss), 1.0f);
    UnloadFloor(2);
    Step();
    BuildFloor(2);
  }
}

struct AfterTheBlowCase {
  const char* name;
  bool defeated;       ///< the blow defeats the boss, which lets the guards go at once
  bool backAtPost;     ///< where it patrols from
  float patrolsAfter;  ///< seconds after the blow
};

TEST_F(SecurityGuardTest, AfterTheBlowItPatrolsAndNeverChargesTheSameBossAgain) {
  const std::vector<AfterTheBlowCase> cases = {
      // The first hit defeats a boss, so none outlives a guard's blow.
      {"the boss falls", true, false, 2 * kFrame},
  };
  for (const AfterTheBlowCase& c : cases) {
    SCOPED_TRACE(c.name);
    const BossAi& boss = Boss();
    SecurityCtrl& guard = Guard();
    Calls::Clear();
    for (int frames = 0; frames < 60 * 30 && Blows() == 0; ++frames)
      Step();              // the boss's defeat tells the guards within the blow
    float after = kFrame;  // the blow's own frame counts
    while (guard.GetCurrState() == SecurityFSMState::Attack && after < 5) {
      Step();
      after += kFrame;
    }
    ASSERT_EQ(guard.GetCurrState(), SecurityFSMState::Patrol);
    EXPECT_NEAR(after, c.patrolsAfter, 1.5f * kFrame);
    EXPECT_EQ(guard.haveBoss, !c.defeated);
    const float off = c.backAtPost ? Vector3::Distance(guard.transform().position(), Post()) : ToBoss(guard, boss);
    EXPECT_LE(off, c.backAtPost ? 1e-4f : 1.0f) << (c.backAtPost ? "at its post" : "from where it stands");
    EXPECT_TRUE(guard.CurrMeshAgent.Get()->enabled());
    RunFor(5);
    EXPECT_EQ(guard.GetCurrState(), SecurityFSMState::Patrol);
    EXPECT_EQ(Blows(), 1);
    UnloadFloor(2);
    Step();
    BuildFloor(2);
  }
}

TEST_F(SecurityGuardTest, AOneTimeGuardLeavesAtTheEndOfItsFirstStopFoughtOrNot) {
  for (const bool fights : {false, true}) {
    SCOPED_TRACE(fights ? "after its blow" : "without a boss");
    if (fights) Boss();
    const engine::Ref<SecurityCtrl> guard = &Guard(true);
    const auto machine = guard->securityFSMManager->CurrFSM();
    Calls::Clear();
    if (fights) {
      for (int frames = 0; frames < 60 * 30 && Blows() == 0; ++frames) Step();
      BossDefeated();
    }
    float stood = 0;
    for (int frames = 0; frames < 60 * 60 && guard.Get() != nullptr; ++frames) {
      Step();
      if (guard.Get() != nullptr && Playing(*guard.Get(), "idle")) stood += kFrame;
    }
    ASSERT_EQ(guard.Get(), nullptr) << "closed and gone";
    EXPECT_NEAR(stood, 2.0f, 1.5f * kFrame) << "at the end of its first stop";
    EXPECT_EQ(QuestMgr::Instance().securityCtrl.Get(), nullptr) << "the quest manager lets it go";
    EXPECT_EQ(machine->GetState(0), nullptr) << "its machine is shut down";
    EXPECT_EQ(Blows(), fights ? 1 : 0);
    UnloadFloor(2);
    Step();
    BuildFloor(2);
  }
}

TEST_F(SecurityGuardTest, AOneTimeGuardThatClosesItselfDoesNothingMoreThatFrame) {
  engine::GameObject& hookObject = engine::CreateObject("hook");
  FrameHook& hook = hookObject.AddComponent<FrameHook>();
  const engine::Ref<SecurityCtrl> guard = &Guard(true);
  const auto machine = guard->securityFSMManager->CurrFSM();
  Step(2);
  ASSERT_EQ(guard->GetCurrState(), SecurityFSMState::Patrol);
  Boss();
  PlayerLetsGuardsAttack(false);  // held back while it patrols
  // In the frame its stop ends, before its step, the player lets it charge.
  bool letGo = false;
  hook.hook = [&] {
    const SecurityCtrl* g = guard.Get();
    if (letGo || g == nullptr) return;
    const auto patrol = std::dynamic_pointer_cast<SecurityFSMPatrol>(g->securityFSMManager->CurrState());
    if (patrol == nullptr || patrol->currStopTime + engine::Time::deltaTime() < RoleWander::kStopSeconds) return;
    PlayerLetsGuardsAttack(true);
    letGo = true;
  };
  for (int frames = 0; frames < 60 * 60 && guard.Get() != nullptr; ++frames) Step();
  ASSERT_EQ(guard.Get(), nullptr);
  EXPECT_TRUE(letGo) << "the player's choice came in the frame it closed";
  EXPECT_EQ(machine->CurrStateType(), static_cast<std::int8_t>(SecurityFSMState::Patrol)) << "no charge begun";
  EXPECT_EQ(CountLogs(engine::LogType::Log, Zel::kMissingStateMessage), 0);
  Step();
}

struct GoneBossCase {
  const char* name;
  float goesAfter;  ///< seconds into the charge
};

TEST_F(SecurityGuardTest, ABossTakenAwayUnderTheChargeSendsTheGuardBackToItsPost) {
  const std::vector<GoneBossCase> cases = {{"while it waits", 0.5f}, {"while it runs", 1.8f}};
  for (const GoneBossCase& c : cases) {
    SCOPED_TRACE(c.name);
    BossAi& boss = Boss();
    SecurityCtrl& guard = Guard();
    Calls::Clear();
    RunFor(c.goesAfter);
    ASSERT_EQ(guard.GetCurrState(), SecurityFSMState::Attack);
    engine::Destroy(boss.gameObject());  // no defeat told
    Step(2);
    EXPECT_EQ(guard.GetCurrState(), SecurityFSMState::Patrol);
    EXPECT_FALSE(guard.haveBoss);
    EXPECT_TRUE(guard.CurrMeshAgent.Get()->enabled());
    EXPECT_LE(Vector3::Distance(guard.transform().position(), Post()), 1.0f) << "back at its post";
    PlayerLetsGuardsAttack(true);
    RunFor(2);
    EXPECT_EQ(guard.GetCurrState(), SecurityFSMState::Patrol) << "nothing to charge";
    EXPECT_EQ(Blows(), 0);
    UnloadFloor(2);
    Step();
    BuildFloor(2);
  }

  // held back when its boss goes, then let go: it keeps patrolling
  SecurityCtrl& guard = Guard();
  Step();
  BossAi& boss = Boss();
  Step();
  engine::Destroy(boss.gameObject());
  Step();
  PlayerLetsGuardsAttack(true);
  RunFor(1);
  EXPECT_EQ(guard.GetCurrState(), SecurityFSMState::Patrol);
  EXPECT_FALSE(guard.haveBoss);
}

TEST_F(SecurityGuardTest, AFloorChangeTakesTheGuardAwayAndTheNextFloorsGuardFindsItsBoss) {
  SecurityCtrl& first = Guard();
  const auto firstMachine = first.securityFSMManager->CurrFSM();
  Step(30);
  // the floor change: the guard is removed, the floor unloaded, the next one built with its boss
  QuestMgr::Instance().RemoveSecurity();
  UnloadFloor(2);
  Step();
  EXPECT_EQ(firstMachine->GetState(0), nullptr);
  BuildFloor(3);
  const BossAi& boss = Boss(3);
  SecurityCtrl& next = Guard();
  EXPECT_EQ(next.BirthPos, Post(3));
  EXPECT_EQ(next.CurrBoss.Get(), &boss) << "asked its floor for the boss";
  Step();
  EXPECT_EQ(next.GetCurrState(), SecurityFSMState::Attack);
  EXPECT_FLOAT_EQ(ToBoss(next, boss), 15.0f);

  // a floor torn down with its guard unclosed: the machine leaves the registry with it
  const auto nextMachine = next.securityFSMManager->CurrFSM();
  UnloadFloor(3);
  Step();
  EXPECT_EQ(nextMachine->GetState(0), nullptr);
  EXPECT_EQ(nextMachine->Owner(), nullptr);
  EXPECT_EQ(QuestMgr::Instance().securityCtrl.Get(), nullptr);
  PlayerLetsGuardsAttack(true);
  BossDefeated();
  Step();
}

}  // namespace
