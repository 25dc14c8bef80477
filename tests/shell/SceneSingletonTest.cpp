// Scene singletons, the launcher-owned check, plain singletons and the reset.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/Registry.h"
#include "engine/Scene.h"
#include "shell/EventMgr.h"
#include "shell/LauncherOwned.h"
#include "shell/SceneSingleton.h"
#include "shell/SceneSingletonNoAutoCreate.h"
#include "shell/Singleton.h"
#include "shell/StandInCalls.h"
#include "support/Calls.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Counts the runs of its creation hook, which tells a copy that was only attached from one whose
// hook has run.
class Probe : public SceneSingleton<Probe> {
 public:
  void OnCreated() override {
    // The base hook may mark this object for destruction as a second copy, but it still returns
    // here, so the count goes up in both cases.
    SceneSingleton<Probe>::OnCreated();
    ++ownSteps;  // an override's own work runs even in a second copy
  }
  int ownSteps = 0;
};

class Avatar : public SceneSingletonNoAutoCreate<Avatar> {};

}  // namespace

namespace fixtures {
// Registered under another name than its C++ one: the object takes the registry's name.
class Renamed : public SceneSingleton<Renamed> {};
// Runs during static initialization, before a test body, so the first Instance() call can already
// find the registered name.
const bool kRenamedRegistered = engine::ComponentRegistry::Register(
    {"RenamedProbeMgr", [] { return std::unique_ptr<engine::Component>(new Renamed()); }, {}, &typeid(Renamed), {}});
}  // namespace fixtures

using SceneSingletonTest = TestWorld;

TEST_F(SceneSingletonTest, InstanceCreatesOneObjectNamedAfterTheTypeKeptAcrossLoads) {
  Probe& first = Probe::Instance();
  EXPECT_EQ(&Probe::Instance(), &first);
  EXPECT_EQ(Scene::Get().ObjectCount(), 1u);
  EXPECT_EQ(first.gameObject().name(), "Probe") << "namespaces are dropped from the C++ name";
  EXPECT_EQ(first.ownSteps, 1);

  EXPECT_EQ(fixtures::Renamed::Instance().gameObject().name(), "RenamedProbeMgr");

  // A Ref can be tested after the object is gone, when it reads false; the plain reference above
  // could not.
  Ref<Probe> handle(&first);
  Scene::Get().Load({});
  Step();
  ASSERT_TRUE(handle) << "a scene load keeps the singleton's object";
  EXPECT_EQ(&Probe::Instance(), handle.Get());
}

TEST_F(SceneSingletonTest, AfterItsObjectIsDestroyedTheNextInstanceIsNew) {
  Ref<Probe> old(&Probe::Instance());
  // Destroy only marks the object, and the removal comes with Step(). Creating a replacement
  // before that would put two singletons in one frame.
  Destroy(old->gameObject());
  EXPECT_EQ(&Probe::Instance(), old.Get()) << "the handle reads live until the frame's end";
  Step();
  ASSERT_FALSE(old);
  Probe& fresh = Probe::Instance();
  // Compared by instance id and not by address, because the new component may get the memory the
  // old one had. The Ref still gives the id after its object is gone.
  EXPECT_NE(fresh.GetInstanceID(), old.id());
  EXPECT_EQ(Scene::Get().ObjectCount(), 1u);
}

TEST_F(SceneSingletonTest, OneFoundBeforeItsCreationHookStaysWhenTheHookRuns) {
  // A template builds its whole tree before any OnCreated runs.
  auto& launcher = CreateObject("Launcher");
  // The false leaves OnCreated out, as in a tree still being built; Awaken() below runs it.
  launcher.Attach(std::make_unique<Probe>(), false);
  Ref<Probe> placed(launcher.GetComponent<Probe>());
  // From here on the placed copy is the known instance although its hook has not run. The hook
  // must then recognise itself and not destroy the launcher as a second copy.
  EXPECT_EQ(&Probe::Instance(), placed.Get());

  Scene::Get().Awaken(launcher);
  Step();
  ASSERT_TRUE(placed);
  EXPECT_EQ(placed->ownSteps, 1);
  EXPECT_EQ(&Probe::Instance(), placed.Get());
  EXPECT_EQ(Scene::Get().ObjectCount(), 1u);
}

TEST_F(SceneSingletonTest, AnInactiveOneIsNotFoundAndLaterDestroysItselfAsASecondCopy) {
  auto& hidden = CreateObject("Hidden");
  hidden.SetActive(false);
  hidden.Attach(std::make_unique<Probe>(), false);
  Ref<GameObject> hiddenRef(&hidden);

  // The hidden copy is passed over, so a new object is made and becomes the known instance. That
  // is why the hidden one has to give way when its own hook runs.
  Ref<Probe> made(&Probe::Instance());
  EXPECT_EQ(made->gameObject().name(), "Probe") << "only a live, active T is found";

  Scene::Get().Awaken(hidden);
  EXPECT_EQ(hidden.GetComponent<Probe>()->ownSteps, 1);
  EXPECT_TRUE(hidden.IsDestroying());
  Step();
  EXPECT_FALSE(hiddenRef);
  EXPECT_EQ(&Probe::Instance(), made.Get());
}

TEST_F(SceneSingletonTest, ASecondCopyDestroysItsWholeObjectAtTheFrameEnd) {
  Ref<Probe> first(&Probe::Instance());
  auto& other = CreateObject("Other");
  // Holds no singleton itself; it disappears because the second copy takes its whole object along,
  // children included.
  auto& bystander = CreateObject("Child", &other.transform());
  Probe& second = other.AddComponent<Probe>();
  EXPECT_EQ(second.ownSteps, 1);
  EXPECT_EQ(&Probe::Instance(), first.Get());
  Ref<GameObject> otherRef(&other), childRef(&bystander);
  Step();
  EXPECT_FALSE(otherRef);
  EXPECT_FALSE(childRef);
  EXPECT_TRUE(first);
}

TEST_F(SceneSingletonTest, NoAutoCreateIsEmptyUntilCreatedAndAgainOnceDestroyed) {
  // Instance is a handle here and not a function: it reads false while no Avatar exists and points
  // to the first one once that is created.
  EXPECT_FALSE(Avatar::Instance);
  EXPECT_EQ(Scene::Get().ObjectCount(), 0u) << "reading it never creates one";

  auto& role = CreateObject("Role");
  Avatar& avatar = role.AddComponent<Avatar>();
  EXPECT_EQ(Avatar::Instance.Get(), &avatar);
  EXPECT_TRUE(role.IsPersistent());

  auto& copy = CreateObject("Copy");
  copy.AddComponent<Avatar>();
  EXPECT_TRUE(copy.IsDestroying());
  EXPECT_EQ(Avatar::Instance.Get(), &avatar);

  Destroy(role);
  Step();
  EXPECT_FALSE(Avatar::Instance);
}

namespace {
class OwnedProbe : public SceneSingleton<OwnedProbe> {};
}  // namespace

TEST_F(SceneSingletonTest, ALauncherManagerCreatedOnDemandBeforeItsAddLogsTheError) {
  const std::string message = "SceneSingleton: OwnedProbe was asked for before the launcher added it";
  struct Case {
    const char* name;
    bool declared;
    bool added;
    int errors;
  };
  const Case cases[] = {
      {"on the launcher's list, not added yet", true, false, 1},
      {"on the list and already added", true, true, 0},
      {"not on the list", false, false, 0},
  };
  ExpectError(message);
  for (const Case& c : cases) {
    // Drops the marks of the case before, so each row sees just its own two flags.
    LauncherOwned::Reset();
    if (c.declared) LauncherOwned::Declare<OwnedProbe>();
    if (c.added) LauncherOwned::MarkAdded<OwnedProbe>();
    // The log is not cleared between rows, so only the difference counts: the first row leaves one
    // message, and the second must then give 1 - 1 = 0.
    const int before = CountLogs(LogType::Error, message);
    Ref<OwnedProbe> made(&OwnedProbe::Instance());
    EXPECT_EQ(CountLogs(LogType::Error, message) - before, c.errors) << c.name;
    EXPECT_TRUE(made) << c.name << ": it is created all the same";
    // The object has to be gone before the next row, or Instance() would find it and not reach the
    // creation that is being tested.
    Destroy(made->gameObject());
    Step();
  }
}

TEST_F(SceneSingletonTest, TheBusAskedForBeforeTheLauncherAddedItIsCreatedWithAnError) {
  ExpectError("SceneSingleton: EventMgr was asked for before the launcher added it");
  Ref<EventMgr> early(&EventMgr::Instance());
  EXPECT_EQ(early->gameObject().name(), "EventMgr");
  // Removed before the launcher adds its own, which would otherwise be the second copy and take
  // the launcher object down with it.
  Destroy(early->gameObject());
  Step();

  // Added by the launcher: found, nothing more logged.
  auto& launcher = CreateObject("GameLanch");
  EventMgr& added = LauncherOwned::Add<EventMgr>(launcher);
  EXPECT_EQ(&EventMgr::Instance(), &added);
  EXPECT_EQ(CountLogs(LogType::Error, "was asked for before the launcher added it"), 1);
}

namespace {

// Atomic because the constructor may run on any one of the eight threads of the concurrency test.
std::atomic<int> gConstructed{0};
std::atomic<int> gDestroyed{0};
bool gFailNextConstruction = false;

class Counted : public Singleton<Counted> {
 public:
  Counted() {
    if (gFailNextConstruction) {
      // Cleared before the throw, so that just this attempt fails and the next use can succeed.
      gFailNextConstruction = false;
      throw std::runtime_error("not now");
    }
    // Counts finished constructions only. After a throw the destructor does not run either, so the
    // two counters stay in step.
    ++gConstructed;
  }
  ~Counted() { ++gDestroyed; }
  int value = 0;
};

}  // namespace

TEST_F(SceneSingletonTest, PlainSingletonIsMadeOnceEvenUnderConcurrentFirstUse) {
  gConstructed = 0;  // the test world's reset dropped any earlier instance
  std::vector<Counted*> seen(8, nullptr);
  std::vector<std::thread> threads;
  // Each thread writes its own slot, so the vector needs no lock. The index is captured by value
  // because the loop goes on changing it.
  for (std::size_t i = 0; i < seen.size(); ++i) threads.emplace_back([&seen, i] { seen[i] = &Counted::instance(); });
  for (auto& t : threads) t.join();
  EXPECT_EQ(gConstructed, 1);
  for (Counted* p : seen) EXPECT_EQ(p, &Counted::instance());
}

TEST_F(SceneSingletonTest, AFailedConstructionReachesTheCallerAndTheNextUseTriesAgain) {
  gFailNextConstruction = true;
  // Relies on no Counted being alive yet: with one in place the constructor would not run, and
  // nothing would be thrown.
  EXPECT_THROW(Counted::instance(), std::runtime_error);
  EXPECT_NO_THROW(Counted::instance().value = 5);
  EXPECT_EQ(Counted::instance().value, 5);
}

TEST_F(SceneSingletonTest, TheCallJournalKeepsTheNewestCallsOfALongRun) {
  for (std::size_t i = 0; i < StandInCalls::kKept + 10; ++i)
    StandInCalls::Record("FloorAi::AddCrazyPost", std::to_string(i));
  const std::vector<StandInCall> calls = StandInCalls::All();
  ASSERT_LE(calls.size(), StandInCalls::kKept);
  // The exact number kept is left open, so the journal may drop old calls in blocks as long as
  // more than half of kKept remains.
  ASSERT_GT(calls.size(), StandInCalls::kKept / 2);
  EXPECT_EQ(calls.back().args, std::to_string(StandInCalls::kKept + 9));
  // The last argument is kKept + 9, so n unbroken calls must begin at kKept + 10 - n. With all
  // kKept calls held, that is 10.
  EXPECT_EQ(calls.front().args, std::to_string(StandInCalls::kKept + 10 - calls.size())) << "in order, none skipped";
}

TEST_F(SceneSingletonTest, TheTestWorldResetDropsSingletonsRecordedCallsAndLauncherMarks) {
  Counted::instance().value = 7;
  // The counter runs on across tests, so the reset is judged by the difference.
  const int destroyedBefore = gDestroyed;
  StandInCalls::Record("QuestMgr::IntoTheGame");
  LauncherOwned::MarkAdded<EventMgr>();
  LauncherOwned::Declare<OwnedProbe>();

  Engine::Reset();
  EXPECT_EQ(gDestroyed - destroyedBefore, 1);
  EXPECT_EQ(Counted::instance().value, 0) << "a new instance after the reset";
  EXPECT_EQ(Calls::Count("QuestMgr::IntoTheGame"), 0);
  EXPECT_FALSE(LauncherOwned::IsAdded("EventMgr"));
  EXPECT_FALSE(LauncherOwned::IsDeclared("OwnedProbe"));
  // Still declared although the test never declared it: the reset removes the test's own
  // declarations and the added marks, but EventMgr stays on the list.
  EXPECT_TRUE(LauncherOwned::IsDeclared("EventMgr"));
}
