// Role controllers: animation by named booleans, the wandering around the birth point (the
// draw of a point over scripted random values, traces blocked by the mesh's edge), the stuck
// re-pick, and the state-machine manager their roles build on.

#include <memory>
#include <string>
#include <vector>

#include "CharactersFixture.h"
#include "characters/RoleCtrl.h"
#include "engine/Animator.h"
#include "engine/Nav.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "shell/GameLanch.h"

namespace {

/// A role that wanders every frame and counts the ends of its stops.
class Wanderer : public RoleCtrl {
 public:
  RoleWander wander;
  int stopsEnded = 0;

  void OnFrame() override {
    if (wander.Update(*this, "walk", engine::Time::deltaTime()) == RoleWander::Step::StopEnded) ++stopsEnded;
  }
};

class RoleCtrlTest : public CharactersFixture {
 protected:
  /// Walkable ground of `size` x `size` centred on the origin.
  void Ground(float size) {
    engine::GameObject& ground = engine::CreateObject("Ground");
    ground.transform().SetLocalScale({size, 1, size});
    ground.AddComponent<engine::NavMeshSource>();
  }

  /// A role with an agent and the booleans "idle" and "walk" beside a float.
  template <class T = Wanderer>
  T& Role(engine::Vector3 at) {
    engine::GameObject& object = engine::CreateObject("role");
    object.transform().SetPosition(at);
    auto& anim = object.AddComponent<engine::Animator>();
    engine::AnimatorController controller;
    controller.states.push_back(engine::AnimatorState{.name = "Idle", .loop = true});
    for (const char* name : {"idle", "walk"})
      controller.parameters.push_back(engine::AnimatorParameterDef{.name = name, .type = "bool"});
    controller.parameters.push_back(engine::AnimatorParameterDef{.name = "Speed", .type = "float"});
    anim.SetController(controller);
    T& role = object.AddComponent<T>();
    role.CurrAnim = &anim;
    role.CurrMeshAgent = &object.AddComponent<engine::NavMeshAgent>();
    role.BirthPos = at;
    return role;
  }

  /// Scripted uniforms for draws of -10..10: u = (offset + 10) / 20.
  static double U(float offset) { return (static_cast<double>(offset) + 10.0) / 20.0; }
};

}  // namespace

TEST_F(RoleCtrlTest, PlayAnimLeavesExactlyTheNamedBooleanOn) {
  struct Case {
    const char* name;
    bool idle, walk;
  };
  const Case cases[] = {{"walk", false, true}, {"idle", true, false}, {"Walk", false, false}, {"run", false, false}};
  RoleCtrl& role = Role<RoleCtrl>({});
  engine::Animator& anim = *role.CurrAnim.Get();
  anim.SetFloat("Speed", 2.5f);
  for (const Case& c : cases) {
    anim.SetBool("idle", true);
    anim.SetBool("walk", true);
    role.PlayAnim(c.name);
    EXPECT_EQ(anim.GetBool("idle"), c.idle) << c.name;
    EXPECT_EQ(anim.GetBool("walk"), c.walk) << c.name << ": names match exactly, case included";
  }
  EXPECT_EQ(anim.GetFloat("Speed"), 2.5f) << "other parameter types are left alone";
}

TEST_F(RoleCtrlTest, ARandomPointLiesAroundTheBirthPointXDrawnFirst) {
  RoleCtrl& role = Role<RoleCtrl>({3, 1, 4});
  engine::Random::Script({0.0, 1.0, 0.25});
  EXPECT_EQ(role.GetRandomPos(), (engine::Vector3{-7, 1, 14}));
  EXPECT_EQ(role.GetRandomPos(), (engine::Vector3{-2, 1, -6})) << "the script wraps round";
}

// The draw keeps the first point whose trace leaves the mesh, else the last of ten.
TEST_F(RoleCtrlTest, TheWanderingPointIsTheFirstBlockedOfAtMostTenDraws) {
  struct Case {
    const char* name;
    float ground;                ///< size of the walkable square round the origin
    std::vector<float> offsets;  ///< x and z of each draw, in order
    engine::Vector3 expected;
    std::size_t draws;  ///< draws it takes
  };
  std::vector<float> open;  // ten draws inside the ground, the last one (9, 9)
  for (int i = 0; i < 10; ++i) open.insert(open.end(), {static_cast<float>(i) - 5, static_cast<float>(i)});
  open.insert(open.end(), {-9, -9});  // an eleventh that must not be drawn
  const Case cases[] = {
      {"first blocked", 8, {10, 0, 1, 1}, {10, 0, 0}, 1},
      {"third blocked", 8, {1, 0, 2, -2, -10, 3, 1, 1}, {-10, 0, 3}, 3},
      {"open ground keeps the tenth", 40, open, {4, 0, 9}, 10},
  };
  for (const Case& c : cases) {
    Ground(c.ground);
    Wanderer& role = Role({});
    std::vector<double> script;
    for (float offset : c.offsets) script.push_back(U(offset));
    script.push_back(0.125);  // the first value after the expected draws
    engine::Random::Script(script);
    role.wander.Update(role, "walk", 0);
    EXPECT_EQ(role.wander.pos, c.expected) << c.name;
    if (c.draws * 2 < c.offsets.size()) {
      EXPECT_EQ(engine::Random::value(), static_cast<float>(U(c.offsets[c.draws * 2]))) << c.name << ": draws taken";
    } else {
      EXPECT_EQ(engine::Random::value(), 0.125f) << c.name << ": draws taken";
    }
    EXPECT_TRUE(role.wander.isRun);
    EXPECT_TRUE(role.CurrAnim.Get()->GetBool("walk")) << c.name;
    EXPECT_EQ(role.CurrMeshAgent.Get()->destination(), c.expected) << c.name;
    engine::Destroy(role.gameObject());
    engine::Destroy(*engine::Scene::Get().Find("Ground"));
    Step();
  }
}

TEST_F(RoleCtrlTest, ARoleThatHasNotMovedForHalfASecondPicksANewPoint) {
  Ground(8);  // both points lie beyond the edge: each is kept at its first draw
  Wanderer& role = Role({2, 0, 2});
  role.CurrMeshAgent.Get()->speed = 0;  // held where it stands
  engine::Random::Script({U(8), U(8), U(-8), U(-8)});
  Step();
  ASSERT_EQ(role.wander.pos, (engine::Vector3{10, 0, 10}));
  Step(44);  // 0.75 s: the first check has noted where it stands
  EXPECT_EQ(role.wander.pos, (engine::Vector3{10, 0, 10}));
  Step(30);  // 1.25 s: the second found it there, so it drew again
  EXPECT_EQ(role.wander.pos, (engine::Vector3{-6, 0, -6}));
  EXPECT_EQ(role.stopsEnded, 0);
}

TEST_F(RoleCtrlTest, AWalkingRoleKeepsItsPointStandsTwoSecondsThereAndPicksTheNext) {
  Ground(12);  // the points lie just beyond the edge: it stops 1 short of them
  Wanderer& role = Role({});
  engine::Random::Script({U(6.5f), U(0), U(-6.5f), U(0)});
  Step();
  ASSERT_EQ(role.wander.pos, (engine::Vector3{6.5f, 0, 0}));
  for (int frames = 1; frames < 600 && !role.CurrAnim.Get()->GetBool("idle"); ++frames) {
    Step();
    ASSERT_EQ(role.wander.pos, (engine::Vector3{6.5f, 0, 0})) << "moving, so no re-pick";
  }
  ASSERT_TRUE(role.CurrAnim.Get()->GetBool("idle")) << "arrived within 1.5";
  EXPECT_LE(engine::Vector3::Distance(role.transform().position(), {6.5f, 0, 0}), 1.5f);
  Step(118);
  EXPECT_EQ(role.stopsEnded, 0) << "just before 2 s at the point";
  EXPECT_EQ(role.wander.pos, (engine::Vector3{6.5f, 0, 0}));
  Step(2);
  EXPECT_EQ(role.stopsEnded, 1);
  Step();
  EXPECT_EQ(role.wander.pos, (engine::Vector3{-6.5f, 0, 0}));
  EXPECT_TRUE(role.CurrAnim.Get()->GetBool("walk"));
}

TEST_F(RoleCtrlTest, BackToBirthPutsTheRoleAtItsBirthPoint) {
  RoleCtrl& role = Role<RoleCtrl>({1, 0, 2});
  role.transform().SetPosition({9, -30, 9});
  role.BackToBirth();
  EXPECT_EQ(role.transform().position(), (engine::Vector3{1, 0, 2}));
}

// --- the manager ---------------------------------------------------------------------------

namespace {

std::vector<std::string> g_log;  ///< what the test states saw

class LoggingState : public Zel::FSMState<BaseFSMManager> {
 public:
  explicit LoggingState(std::string name) : name_(std::move(name)) {}
  void OnEnter() override { g_log.push_back("enter " + name_); }
  void OnUpdate() override { g_log.push_back("update " + name_); }
  void OnLeave() override { g_log.push_back("leave " + name_); }

 private:
  std::string name_;
};

class TwoStateManager : public BaseFSMManager {
 public:
  explicit TwoStateManager(RoleCtrl& role, bool withMachine = true) : BaseFSMManager(role) {
    if (withMachine) Init();
  }
  void Init() override {
    SetCurrFSM(GameLanch::Instance().CreateFSM<BaseFSMManager>(this, {std::make_shared<LoggingState>("a"),
                                                                      std::make_shared<LoggingState>("b")}));
    ChangeState(0);
  }
};

}  // namespace

TEST_F(RoleCtrlTest, TheManagerEntersItsFirstStateAndChangesOnlyToAnotherId) {
  g_log.clear();
  RoleCtrl& role = Role<RoleCtrl>({});
  TwoStateManager manager(role);
  EXPECT_EQ(manager.CurrRoleState(), 0);
  EXPECT_EQ(manager.CurrFSM()->Owner(), &manager);
  manager.ChangeState(0);
  manager.OnUpdate();
  manager.ChangeState(1);
  manager.ChangeState(1);
  manager.OnUpdate();
  EXPECT_EQ(manager.CurrRoleState(), 1);
  EXPECT_EQ(manager.CurrState(), manager.CurrFSM()->GetState(1));
  EXPECT_EQ(g_log, (std::vector<std::string>{"enter a", "update a", "leave a", "enter b", "update b"}));
  manager.SetData("target", 7);
  EXPECT_EQ(manager.GetData<int>("target"), 7);
  GameLanch::Instance().RemoveFSM(manager.CurrFSM()->FSMId());
}

TEST_F(RoleCtrlTest, AManagerWithoutAMachineReadsStateZeroAndIgnoresCalls) {
  g_log.clear();
  RoleCtrl& role = Role<RoleCtrl>({});
  TwoStateManager manager(role, false);
  EXPECT_EQ(manager.CurrRoleState(), 0);
  EXPECT_EQ(manager.CurrState(), nullptr);
  manager.ChangeState(1);
  manager.OnUpdate();
  manager.SetData("target", 7);
  EXPECT_EQ(manager.GetData<int>("target"), 0);
  EXPECT_TRUE(g_log.empty());
}
