// The frame order, start rules, activation and deferred destroys.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <sqlite3.h>
#include "support/TestWorld.h"

#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/Time.h"

using namespace engine;

namespace {

// Hooks of Recorder append their tag and name to this one list, and the tests compare it with the
// sequence they expect. Take hands the list over and leaves it empty, so a check sees only what
// was logged since the previous Take. That is why many tests call Take just to drop the entries of
// their own set-up. Tests about handles, look-ups, scene loads, poses and preferences do without
// the list and ask the engine directly.
std::vector<std::string> gCalls;

class Recorder : public Component {
 public:
  std::string tag = "r";
  void OnCreated() override { gCalls.push_back(tag + ".OnCreated"); }
  void OnActivated() override { gCalls.push_back(tag + ".OnActivated"); }
  void OnDeactivated() override { gCalls.push_back(tag + ".OnDeactivated"); }
  void OnStarted() override { gCalls.push_back(tag + ".OnStarted"); }
  void OnFixedStep() override { gCalls.push_back(tag + ".OnFixedStep"); }
  void OnFrame() override {
    gCalls.push_back(tag + ".OnFrame");
    // An empty std::function throws when called, and most recorders have none set. It runs after
    // the log entry, so whatever it causes is logged behind this OnFrame.
    if (onFrame) onFrame(*this);
  }
  void OnLateFrame() override { gCalls.push_back(tag + ".OnLateFrame"); }
  void OnImmediateGui() override { gCalls.push_back(tag + ".OnImmediateGui"); }
  void OnDestroyed() override { gCalls.push_back(tag + ".OnDestroyed"); }
  std::function<void(Recorder&)> onFrame;
};

class FrameTest : public TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    // The list is global and outlives a test, so entries logged while an earlier world was taken
    // down could still be in it.
    gCalls.clear();
  }
  static std::vector<std::string> Take() { return std::exchange(gCalls, {}); }
};

Recorder& AddRecorder(GameObject& o, std::string tag) {
  // The tag must be set before OnCreated runs, so it goes through a subclass ctor.
  struct Tagged : Recorder {
    explicit Tagged(std::string t) { tag = std::move(t); }
  };
  return o.AddComponent<Tagged>(std::move(tag));
}

}  // namespace

TEST_F(FrameTest, HooksRunInTheDocumentedOrder) {
  auto& o = CreateObject("a");
  AddRecorder(o, "a");
  // Both hooks run inside AddComponent, before any step; OnStarted waits for the first frame.
  EXPECT_EQ(Take(), (std::vector<std::string>{"a.OnCreated", "a.OnActivated"}));

  Step(2);  // the second headless frame holds the first fixed step (0.02 s after 1/30 s)
  EXPECT_EQ(Take(), (std::vector<std::string>{"a.OnStarted", "a.OnFrame", "a.OnLateFrame", "a.OnImmediateGui",
                                              "a.OnFixedStep", "a.OnFrame", "a.OnLateFrame", "a.OnImmediateGui"}));
}

TEST_F(FrameTest, FixedStepsFollowScaledTime) {
  auto& o = CreateObject("a");
  AddRecorder(o, "a");
  // Gets the start out of the way. This first frame of 1/60 s is too short for a fixed step of
  // 0.02 s, but its time still counts towards the next one.
  Step(1);
  Take();
  // Empties the log through Take, so each count covers only the steps since the count before.
  auto countFixed = [] {
    int n = 0;
    for (const auto& c : Take()) n += c == "a.OnFixedStep" ? 1 : 0;
    return n;
  };
  Step(60);
  EXPECT_EQ(countFixed(), 50) << "one second of frames must hold exactly 50 steps of 0.02 s";
  Time::SetTimeScale(3);
  Step(60);
  // Time goes from 61/60 s to 241/60 s. At 0.02 s a step that is 50 whole steps before and 200
  // after, so 150 fall in between.
  EXPECT_EQ(countFixed(), 150);
  Time::SetTimeScale(0);
  Step(60);
  EXPECT_EQ(countFixed(), 0);
  // One frame of 1/60 s, then 1 s at normal speed, 3 s at triple speed and nothing at scale 0.
  EXPECT_DOUBLE_EQ(Time::time(), 4.0 + 1.0 / 60.0);
}

TEST_F(FrameTest, ComponentCreatedDuringAFrameStartsInTheNext) {
  auto& o = CreateObject("a");
  auto& a = AddRecorder(o, "a");
  Step(1);
  bool added = false;
  // Adds a component to the very object whose hook is running, in the middle of the frame's round
  // of calls. The flag limits this to one addition, as the hook runs again in the next step.
  a.onFrame = [&](Recorder& self) {
    if (added) return;
    added = true;
    AddRecorder(self.gameObject(), "b");
  };
  Step(1);
  const auto first = Take();
  EXPECT_EQ(std::count(first.begin(), first.end(), "b.OnStarted"), 0);
  EXPECT_EQ(std::count(first.begin(), first.end(), "b.OnFrame"), 0);
  Step(1);
  const auto second = Take();
  EXPECT_NE(std::find(second.begin(), second.end(), "b.OnStarted"), second.end());
  EXPECT_NE(std::find(second.begin(), second.end(), "b.OnFrame"), second.end());
}

TEST_F(FrameTest, InactiveObjectsGetNoFrameAndStartWhenActivated) {
  auto& parent = CreateObject("p");
  auto& child = CreateObject("c", &parent.transform());
  // The recorder sits on the child while only the parent is switched, so every entry shows a
  // change passed down the hierarchy.
  AddRecorder(child, "c");
  Take();
  parent.SetActive(false);
  EXPECT_EQ(Take(), (std::vector<std::string>{"c.OnDeactivated"}));
  // The child's own flag stays set; it is inactive only because an ancestor is.
  EXPECT_TRUE(child.activeSelf());
  EXPECT_FALSE(child.activeInHierarchy());
  Step(3);
  EXPECT_TRUE(Take().empty());
  parent.SetActive(true);
  EXPECT_EQ(Take(), (std::vector<std::string>{"c.OnActivated"}));
  Step(1);
  EXPECT_EQ(Take().front(), "c.OnStarted");
}

TEST_F(FrameTest, WaitingAndRunningComponentsKeepTheirHooksAcrossTheCompactionOfDestroyedOnes) {
  auto& x = CreateObject("x");
  AddRecorder(x, "x");
  auto& w = CreateObject("w");
  AddRecorder(w, "w");
  auto& b = CreateObject("b");
  AddRecorder(b, "b");
  // Switched off before its first frame, so w has been created and activated but never started,
  // and it is still waiting when x is removed.
  w.SetActive(false);
  Step(1);  // x and b start, w waits inactive
  Destroy(x);
  Step(1);  // x goes at the end of this frame: the slots after it close up
  Take();
  w.SetActive(true);
  auto& late = CreateObject("late");
  AddRecorder(late, "late");
  Take();
  Step(1);
  auto frame = Take();
  std::erase_if(frame, [](const std::string& c) { return c.ends_with(".OnFixedStep"); });  // they ran before the start
  // w starts two frames later than b and still comes before it in every phase, because creation
  // order counts and not the order of starting.
  EXPECT_EQ(frame, (std::vector<std::string>{"w.OnStarted", "late.OnStarted", "w.OnFrame", "b.OnFrame", "late.OnFrame",
                                             "w.OnLateFrame", "b.OnLateFrame", "late.OnLateFrame", "w.OnImmediateGui",
                                             "b.OnImmediateGui", "late.OnImmediateGui"}))
      << "after the slots closed up, each runs in creation order and starts once";
  Step(1);
  const auto next = Take();
  EXPECT_EQ(std::count_if(next.begin(), next.end(), [](const std::string& c) { return c.ends_with(".OnStarted"); }), 0);
}

TEST_F(FrameTest, DestroyIsDeferredAndRunsChildrenFirst) {
  auto& parent = CreateObject("p");
  auto& child = CreateObject("c", &parent.transform());
  AddRecorder(parent, "p");
  AddRecorder(child, "c");
  Step(1);
  Take();
  // Handles rather than references, since both objects are gone after the next step and only a
  // handle can still be asked about them.
  Ref<GameObject> p(&parent), c(&child);
  Destroy(parent);
  EXPECT_TRUE(p && c) << "handles read live until the end of the frame";
  // Only the parent was passed to Destroy, yet the child is marked at once as well.
  EXPECT_TRUE(p->IsDestroying() && c->IsDestroying());
  Step(1);
  EXPECT_FALSE(p);
  EXPECT_FALSE(c);
  EXPECT_EQ(Take(), (std::vector<std::string>{"c.OnDeactivated", "c.OnDestroyed", "p.OnDeactivated", "p.OnDestroyed"}))
      << "a destroyed object gets no more frames, and its children go first";
}

TEST_F(FrameTest, HandleStaysEmptyWhenMemoryIsReused) {
  std::vector<Ref<GameObject>> old;
  for (int i = 0; i < 50; ++i) old.emplace_back(&CreateObject("old"));
  // Get can be dereferenced throughout the loop, because nothing is really removed before the step
  // below.
  for (auto& r : old) Destroy(*r.Get());
  Step(1);
  for (int i = 0; i < 200; ++i) CreateObject("new");  // likely to land on freed memory
  // A handle that knew only an address could now point at one of the new objects; it has to tell
  // the old object from its successor.
  for (auto& r : old) EXPECT_EQ(r.Get(), nullptr);
}

TEST_F(FrameTest, HookExceptionIsLoggedAndTheFrameGoesOn) {
  struct Thrower : Component {
    void OnFrame() override { throw std::runtime_error("boom"); }
  };
  // Created before the recorder, so it throws first in each frame. If the exception ended the
  // round of calls, a.OnFrame would be missing.
  CreateObject("t").AddComponent<Thrower>();
  auto& o = CreateObject("a");
  AddRecorder(o, "a");
  ExpectError("boom");
  Step(2);
  const auto calls = Take();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "a.OnFrame"), 2);
  // Two steps give two entries: a component that threw is called again in the next frame.
  EXPECT_EQ(CountLogs(LogType::Exception, "OnFrame threw: boom"), 2);
}

TEST_F(FrameTest, FindsByNamePathTagAndType) {
  auto& canvas = CreateObject("Canvas");
  auto& layer = CreateObject("OneCanvas", &canvas.transform());
  auto& deep = CreateObject("Btn_Goon", &layer.transform());
  deep.SetTag("Player");
  deep.AddComponent<Recorder>();
  // Three ways to name an object: a path from a root, the same with a leading slash, and a bare
  // name that is found at any depth. Transform::Find starts below the transform, so its path
  // leaves out Canvas.
  EXPECT_EQ(Scene::Get().Find("Canvas/OneCanvas/Btn_Goon"), &deep);
  EXPECT_EQ(Scene::Get().Find("/Canvas/OneCanvas"), &layer);
  EXPECT_EQ(Scene::Get().Find("Btn_Goon"), &deep);
  EXPECT_EQ(canvas.transform().Find("OneCanvas/Btn_Goon"), &deep.transform());
  EXPECT_EQ(canvas.transform().Find("OneCanvas/Nope"), nullptr);
  EXPECT_EQ(Scene::Get().FindWithTag("Player"), &deep);
  EXPECT_EQ(Scene::Get().FindObjectOfType<Recorder>(), deep.GetComponent<Recorder>());
  // Switches off the middle layer only; the button and its Recorder drop out of the searches
  // because they hang below it.
  layer.SetActive(false);
  EXPECT_EQ(Scene::Get().Find("Btn_Goon"), nullptr) << "only active objects are found";
  EXPECT_EQ(Scene::Get().FindObjectOfType<Recorder>(), nullptr);
  EXPECT_NE(Scene::Get().FindObjectOfType<Recorder>(true), nullptr);
}

TEST_F(FrameTest, SceneLoadKeepsPersistentRoots) {
  auto& kept = CreateObject("GameLanch");
  CreateObject("child", &kept.transform());
  Scene::Get().DontDestroyOnLoad(kept);
  Ref<GameObject> gone(&CreateObject("Floor_1"));
  // Floor_2 is made inside the load callback, so it must outlive the clearing that takes Floor_1
  // away.
  Scene::Get().Load([] { CreateObject("Floor_2"); });
  Step(1);
  EXPECT_FALSE(gone);
  EXPECT_NE(Scene::Get().Find("GameLanch/child"), nullptr);
  EXPECT_NE(Scene::Get().Find("Floor_2"), nullptr);
}

TEST_F(FrameTest, WorldPoseFollowsTheParent) {
  auto& parent = CreateObject("p");
  parent.transform().SetPosition({10, 0, 0});
  parent.transform().SetEulerAngles({0, 90, 0});
  parent.transform().SetLocalScale({2, 2, 2});
  auto& child = CreateObject("c");
  child.transform().SetPosition({10, 0, 2});
  child.transform().SetParent(&parent.transform());  // keeps its world pose
  EXPECT_EQ(child.transform().position(), Vector3(10, 0, 2));
  // The child is 2 along z from the parent. The parent's scale of 2 and its turn of 90 degrees
  // about y take local (-1, 0, 0) to (-2, 0, 0) and then to (0, 0, 2).
  EXPECT_EQ(child.transform().localPosition(), Vector3(-1, 0, 0));
  parent.transform().SetPosition({0, 0, 0});
  // The local position did not change, so the same offset of (0, 0, 2) now counts from the origin.
  EXPECT_EQ(child.transform().position(), Vector3(0, 0, 2));
  EXPECT_EQ(child.transform().InverseTransformPoint(child.transform().position()), Vector3());
}

TEST_F(FrameTest, PreferenceSetsCommitAtTheEndOfTheFrame) {
  const auto file = tempDir() / "prefs.sqlite";
  ASSERT_TRUE(Prefs::Open(file));
  struct Saver : Component {
    void OnFrame() override { Prefs::SetString("GameData_Money", "50"); }
  };
  CreateObject("saver").AddComponent<Saver>();
  // A second connection is needed because SQLite shows other connections only what has been
  // committed; the one that wrote the value would see it too early.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  auto committed = [&] {
    sqlite3_stmt* st = nullptr;
    // Prepared anew and finalized on every call, so no open read is left behind to hold an old
    // view of the database. If preparing fails, the step yields no row and the answer is false.
    sqlite3_prepare_v2(other, "SELECT value FROM prefs WHERE key = 'GameData_Money'", -1, &st, nullptr);
    const bool found = sqlite3_step(st) == SQLITE_ROW;
    sqlite3_finalize(st);
    return found;
  };
  EXPECT_FALSE(committed());
  Step(1);
  EXPECT_TRUE(committed());
  sqlite3_close(other);
  Prefs::Close();
}
