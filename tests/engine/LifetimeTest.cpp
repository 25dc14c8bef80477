// Object lifetime in the middle of a frame: destroys, reparenting and
// deactivation, each checked for the hooks that ran, the routines and calls
// still alive, and which objects were freed. The sanitizer build sees any
// routine, call or handler that outlives its host.
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <string>
#include <vector>

#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/Time.h"
#include "shell/EventMgr.h"
#include "shell/LauncherOwned.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

std::vector<std::string> gHooks;
int gTicks = 0;  ///< routine resumptions and delayed calls after the hooks under test

enum class Starts : std::uint8_t {
  Nothing,
  RoutineOnDestroyed,
  RoutineOnDeactivated,
  CallOnDestroyed,
  HandlerOnDestroyed
};

constexpr const char* kKey = "UIEvent_LifetimeTest";

// Logs its hooks as "<object>.<hook>"; may start something from its last hooks.
class Probe : public Component {
 public:
  void OnActivated() override { Log("OnActivated"); }
  void OnDeactivated() override {
    Log("OnDeactivated");
    if (starts == Starts::RoutineOnDeactivated) StartRoutine(Tick());
  }
  void OnFrame() override {
    if (logFrames) Log("OnFrame");
  }
  void OnLateFrame() override {
    if (logFrames) Log("OnLateFrame");
  }
  void OnDestroyed() override {
    Log("OnDestroyed");
    if (starts == Starts::RoutineOnDestroyed) StartRoutine(Tick());
    if (starts == Starts::CallOnDestroyed)
      InvokeRepeating("Tick", 0, 0.01, [this] {
        ++ticks;
        ++gTicks;
      });
    if (starts == Starts::HandlerOnDestroyed) EventMgr::Instance().AddListener(kKey, this, &Probe::Hear);
  }
  void Hear(const std::string&, const std::any&) {
    ++ticks;
    ++gTicks;
  }

  // A member routine: resuming it after the component is freed reads freed memory.
  Routine Tick() {
    for (;;) {
      co_await WaitNextFrame{};
      ++ticks;
      ++gTicks;
    }
  }

  Starts starts = Starts::Nothing;
  bool logFrames = false;
  int ticks = 0;

 private:
  void Log(const char* hook) { gHooks.push_back(name() + "." + hook); }
};

// Destroys its target in its OnFrame (it is created first, so it runs first).
class Killer : public Component {
 public:
  void OnFrame() override {
    if (Component* c = target.Get()) Destroy(*c);
    if (GameObject* o = targetObject.Get()) {
      Destroy(*o);
      if (flushToo) Scene::Get().FlushDestroys();
    }
    target.Reset();
    targetObject.Reset();
  }
  Ref<Component> target;
  Ref<GameObject> targetObject;
  bool flushToo = false;
};

class LifetimeTest : public TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    gHooks.clear();
    gTicks = 0;
    killer_ = &CreateObject("killer").AddComponent<Killer>();
    LauncherOwned::Add<EventMgr>(CreateObject("GameLanch"));
  }

 public:
  Probe& MakeProbe(const std::string& name, Transform* parent = nullptr, Starts starts = Starts::Nothing) {
    Probe& p = CreateObject(name, parent).AddComponent<Probe>();
    p.starts = starts;
    return p;
  }
  Killer& killer() { return *killer_.Get(); }
  void Run(int frames) { Step(frames); }
  void Expect(const std::string& error) { ExpectError(error); }

 private:
  Ref<Killer> killer_;
};

struct LifetimeCase {
  const char* name;
  /// Builds and acts (stepping frames as it needs); hooks are logged from the first step on.
  std::function<void(LifetimeTest&)> act;
  std::vector<std::string> hooks;  ///< logged, in order
  std::vector<std::string> live;   ///< objects that must still be found
  std::vector<std::string> freed;  ///< objects that must be gone
  std::size_t routinesAlive = 0;
  std::size_t callsPending = 0;
};

void PrintTo(const LifetimeCase& c, std::ostream* os) { *os << c.name; }

/// Whether any object of the scene, active or not, has this name.
bool InScene(const std::string& name) {
  std::function<bool(const Transform&)> walk = [&](const Transform& t) {
    if (t.name() == name) return true;
    for (const Transform* child : t.children())
      if (walk(*child)) return true;
    return false;
  };
  for (GameObject* root : Scene::Get().Roots())
    if (walk(root->transform())) return true;
  return false;
}

// A probe on "a" beside a keeper, so the object outlives its destroyed probe.
void DestroyProbeAlone(LifetimeTest& t, Starts starts) {
  Probe& p = t.MakeProbe("a", nullptr, starts);
  Ref<GameObject> a(&p.gameObject());
  t.Run(1);
  gHooks.clear();
  Destroy(p);
  t.Run(3);
  EventMgr::Instance().Emit(kKey);
}

const LifetimeCase kCases[] = {
    {"ComponentAloneStartsARoutineInOnDestroyed",
     [](LifetimeTest& t) { DestroyProbeAlone(t, Starts::RoutineOnDestroyed); },
     {"a.OnDeactivated", "a.OnDestroyed"},
     {"a"},
     {},
     0,
     0},
    {"ComponentAloneStartsARoutineInOnDeactivated",
     [](LifetimeTest& t) { DestroyProbeAlone(t, Starts::RoutineOnDeactivated); },
     {"a.OnDeactivated", "a.OnDestroyed"},
     {"a"},
     {},
     0,
     0},
    {"ComponentAloneMakesADelayedCallInOnDestroyed",
     [](LifetimeTest& t) { DestroyProbeAlone(t, Starts::CallOnDestroyed); },
     {"a.OnDeactivated", "a.OnDestroyed"},
     {"a"},
     {},
     0,
     0},
    {"ComponentAloneAddsABusHandlerInOnDestroyed",
     [](LifetimeTest& t) { DestroyProbeAlone(t, Starts::HandlerOnDestroyed); },
     {"a.OnDeactivated", "a.OnDestroyed"},
     {"a"},
     {},
     0,
     0},
    {"ComponentAloneGetsNoFrameHookInTheFrameItWasDestroyed",
     [](LifetimeTest& t) {
       Probe& p = t.MakeProbe("a");
       t.Run(1);
       gHooks.clear();
       p.logFrames = true;
       t.killer().target = &p;
       t.Run(1);
     },
     {"a.OnDeactivated", "a.OnDestroyed"},
     {"a"},
     {},
     0,
     0},
    {"ChildMovedOutOfADestroyedSubtreeLivesAndCanBeDestroyedLater",
     [](LifetimeTest& t) {
       Probe& p = t.MakeProbe("p");
       Probe& c = t.MakeProbe("c", &p.transform());
       Probe& q = t.MakeProbe("q");
       t.Run(1);
       gHooks.clear();
       Destroy(p.gameObject());
       EXPECT_TRUE(c.gameObject().IsDestroying());
       c.transform().SetParent(&q.transform());
       EXPECT_FALSE(c.gameObject().IsDestroying()) << "the state follows the tree";
       t.Run(1);
       EXPECT_NE(Scene::Get().Find("q/c"), nullptr) << "findable under its new parent";
       Destroy(c.gameObject());
       t.Run(1);
     },
     {"p.OnDeactivated", "p.OnDestroyed", "c.OnDeactivated", "c.OnDestroyed"},
     {"q"},
     {"p", "c"},
     0,
     0},
    {"ChildMovedIntoADestroyedSubtreeGoesWithIt",
     [](LifetimeTest& t) {
       Probe& p = t.MakeProbe("p");
       Probe& q = t.MakeProbe("q");
       q.StartRoutine(q.Tick());
       t.Run(1);
       gHooks.clear();
       Destroy(p.gameObject());
       q.transform().SetParent(&p.transform());
       EXPECT_TRUE(q.gameObject().IsDestroying());
       t.Run(1);  // its routine runs until the end-of-frame destroy
       gTicks = 0;
       t.Run(2);
     },
     {"q.OnDeactivated", "q.OnDestroyed", "p.OnDeactivated", "p.OnDestroyed"},
     {},
     {"p", "q"},
     0,
     0},
    {"DestroyedSubtreeMovedUnderALiveObjectIsStillDestroyed",
     [](LifetimeTest& t) {
       Probe& p = t.MakeProbe("p");
       t.MakeProbe("c", &p.transform());
       Probe& q = t.MakeProbe("q");
       t.Run(1);
       gHooks.clear();
       Destroy(p.gameObject());
       p.transform().SetParent(&q.transform());
       t.Run(1);
     },
     {"c.OnDeactivated", "c.OnDestroyed", "p.OnDeactivated", "p.OnDestroyed"},
     {"q"},
     {"p", "c"},
     0,
     0},
    {"ReparentingUnderAnInactiveParentDeactivatesAndEndsRoutines",
     [](LifetimeTest& t) {
       Probe& a = t.MakeProbe("a");
       Probe& off = t.MakeProbe("off");
       a.StartRoutine(a.Tick());
       t.Run(1);
       off.gameObject().SetActive(false);
       gHooks.clear();
       const int before = a.ticks;
       a.transform().SetParent(&off.transform());
       t.Run(2);
       EXPECT_EQ(a.ticks, before) << "deactivation by a change of parent ends its routines";
       a.transform().SetParent(nullptr);
       t.Run(2);
       EXPECT_EQ(a.ticks, before) << "and they do not come back";
       gTicks = 0;
     },
     {"a.OnDeactivated", "a.OnActivated"},
     {"a"},
     {},
     0,
     0},
    {"ReparentingAnInactiveObjectOrWithinActiveParentsSendsNothing",
     [](LifetimeTest& t) {
       Probe& a = t.MakeProbe("a");
       Probe& b = t.MakeProbe("b");
       Probe& off = t.MakeProbe("off");
       Probe& off2 = t.MakeProbe("off2");
       t.Run(1);
       off.gameObject().SetActive(false);
       off2.gameObject().SetActive(false);
       a.gameObject().SetActive(false);
       gHooks.clear();
       a.transform().SetParent(&off.transform());  // inactive itself
       b.transform().SetParent(&a.transform());    // under an inactive one: b goes off
       b.transform().SetParent(nullptr);           // and on again
       off.transform().SetParent(&off2.transform());
       t.Run(1);
     },
     {"b.OnDeactivated", "b.OnActivated"},
     {"b"},
     {},
     0,
     0},
    {"FlushDestroysInsideAFramePassIsRefused",
     [](LifetimeTest& t) {
       Probe& a = t.MakeProbe("a");
       t.MakeProbe("b");  // after the killer and a: the pass must not read past the list's end
       t.Run(1);
       gHooks.clear();
       t.Expect("refused inside a frame pass");
       t.killer().targetObject = &a.gameObject();
       t.killer().flushToo = true;
       t.Run(1);
     },
     {"a.OnDeactivated", "a.OnDestroyed"},
     {"b"},
     {"a"},
     0,
     0},
};

class LifetimeTableTest : public LifetimeTest, public ::testing::WithParamInterface<LifetimeCase> {};

}  // namespace

TEST_P(LifetimeTableTest, HooksRoutinesAndObjects) {
  const LifetimeCase& c = GetParam();
  const std::size_t routinesBefore = detail::Scheduler::Get().RoutineCount();
  const std::size_t callsBefore = detail::Scheduler::Get().InvokeCount();
  c.act(*this);
  EXPECT_EQ(gHooks, c.hooks) << c.name << ": the hooks that ran";
  EXPECT_EQ(gTicks, 0) << c.name << ": a routine, call or handler outlived its host";
  EXPECT_EQ(detail::Scheduler::Get().RoutineCount(), routinesBefore + c.routinesAlive) << c.name;
  EXPECT_EQ(detail::Scheduler::Get().InvokeCount(), callsBefore + c.callsPending) << c.name;
  for (const std::string& name : c.live) EXPECT_NE(Scene::Get().Find(name), nullptr) << c.name << ": " << name;
  for (const std::string& name : c.freed) EXPECT_FALSE(InScene(name)) << c.name << ": " << name << " was not freed";
  EXPECT_EQ(EventMgr::Instance().ListenerCount(kKey), 0u) << c.name << ": a destroyed owner's handler stays";
}

INSTANTIATE_TEST_SUITE_P(Cases, LifetimeTableTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Handles over many objects destroyed in a scattered order: each reads live
// exactly while its target lives, whatever the table's slots did meanwhile.
class HandleTableTest : public TestWorld {};

TEST_F(HandleTableTest, HandlesReadLiveExactlyWhileTheirTargetsLive) {
  std::vector<Ref<GameObject>> refs;
  for (int i = 0; i < 3000; ++i) refs.emplace_back(&CreateObject("o" + std::to_string(i)));
  std::vector<bool> alive(refs.size(), true);
  for (std::size_t i = 0; i < refs.size(); i += (i % 7) + 1) {
    Destroy(*refs[i].Get());
    alive[i] = false;
  }
  Step(1);
  for (std::size_t i = 0; i < refs.size(); ++i) ASSERT_EQ(refs[i].Get() != nullptr, alive[i]) << "object " << i;
  for (int i = 0; i < 3000; ++i) CreateObject("new" + std::to_string(i));  // the table grows over the holes
  for (std::size_t i = 0; i < refs.size(); ++i)
    ASSERT_EQ(refs[i].Get() != nullptr, alive[i]) << "object " << i << " after more came";
  EXPECT_EQ(Object::FindById(0), nullptr);
  EXPECT_EQ(Object::FindById(-5), nullptr);
}
