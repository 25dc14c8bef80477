// The effect pool: reuse order, timed returns hosted on the pool, handles to
// instances that others destroyed, the interface layer.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "UiRootScene.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "shell/EffectMgr.h"
#include "shell/LauncherOwned.h"
#include "shell/ResMgr.h"
#include "shell/UI_manager.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Builds a launcher with a pool child, loads effect templates from the fixtures folder and moves
// game time on with Step and RunFor. A shown effect is active until its time is up; it is then
// hidden, queued, and handed out by a later show. Tests compare Refs to tell reuse from a new
// instance, and a Ref to a destroyed object reads as false. Sixty steps make one second, so
// Step(30) covers 0.5 s.
class EffectMgrTest : public TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    Resources::SetRoot(std::filesystem::path(SCHOOL_SOURCE_DIR) / "tests/shell/fixtures");
    launcher = &CreateObject("GameLanch");
    // The pool child carries the name EffectMgr looks for and, like ResMgr, is in place before the
    // manager is added.
    pool = &CreateObject(EffectMgr::kPoolName, &launcher->transform()).transform();
    LauncherOwned::Add<ResMgr>(*launcher);
    effects = &LauncherOwned::Add<EffectMgr>(*launcher);
  }

  // The Ref is tested first, so activeSelf is asked only of an instance that still exists.
  static bool Shown(const Ref<GameObject>& eff) { return eff && eff->activeSelf(); }

  GameObject* launcher = nullptr;
  Transform* pool = nullptr;
  EffectMgr* effects = nullptr;
};

}  // namespace

TEST_F(EffectMgrTest, NextShowReusesTheInstanceThatEndedFirst) {
  const Vector3 at{5, 0, -2};
  // The instance shown first ends second. That lets the reuse check below tell the order of
  // returning from the order of showing.
  Ref<GameObject> longer = effects->ShowEff("effects_1", at, 1.0f);
  Ref<GameObject> shorter = effects->ShowEff("effects_1", Vector3::zero(), 0.5f);
  ASSERT_TRUE(longer);
  ASSERT_TRUE(shorter);
  EXPECT_NE(longer, shorter) << "two shows at once are two instances";
  EXPECT_TRUE(Shown(longer));
  EXPECT_EQ(longer->transform().position(), at) << "placed at the world position, whatever the template says";
  EXPECT_EQ(longer->transform().parent(), pool);

  // After 29 steps 29/60 s, about 0.483 s, have passed, and the 30th reaches 0.5 s. Thirty more
  // reach the 1.0 s of the longer one.
  Step(29);
  EXPECT_TRUE(Shown(shorter)) << "just before its 0.5 s";
  Step(1);
  EXPECT_FALSE(Shown(shorter)) << "hidden once its 0.5 s of game time have passed";
  EXPECT_TRUE(Shown(longer));
  Step(30);
  EXPECT_FALSE(Shown(longer));

  EXPECT_EQ(effects->ShowEff("effects_1", at, 1.0f), shorter) << "the queue is first in, first out";
  EXPECT_EQ(effects->ShowEff("effects_1", at, 1.0f), longer);
  Ref<GameObject> third = effects->ShowEff("effects_1", at, 1.0f);
  EXPECT_TRUE(third && third != shorter && third != longer) << "the queue held two; a third show makes one more";
}

TEST_F(EffectMgrTest, ActionRunsOnceWhenTheInstanceIsBackInThePool) {
  int calls = 0;
  Ref<GameObject> again;
  Ref<GameObject> eff = effects->ShowEff("effects_1", Vector3::zero(), 0.5f, [&] {
    ++calls;
    // Had the action run before the instance was queued, this show would have found an empty queue
    // and made a second one.
    again = effects->ShowEff("effects_1", Vector3::zero(), 0.5f);  // the returned one waits already
  });
  Step(29);
  EXPECT_EQ(calls, 0);
  Step(1);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(again, eff);
  // Sixty steps outlast the reshow's own 0.5 s, so its return also happens within the test and
  // must not call the first show's action again.
  Step(60);
  EXPECT_EQ(calls, 1) << "the reshow has no action";
}

TEST_F(EffectMgrTest, ReturnIsHostedOnThePoolNotOnTheCaller) {
  // The loading screen stops another manager's routines and destroys itself
  // while the film plays; the film must come back all the same.
  GameObject& caller = CreateObject("LoadingUI");
  struct Caller : Component {};
  Caller& host = caller.AddComponent<Caller>();
  Ref<GameObject> eff = effects->ShowEff("effects_1", Vector3::zero(), 0.5f);
  // If the return ran as a routine of the caller, stopping the routines or destroying the object
  // would end it and the effect would stay visible.
  host.StopAllRoutines();
  Destroy(caller);
  RunFor(0.5);
  ASSERT_TRUE(eff);
  EXPECT_FALSE(Shown(eff));
  EXPECT_EQ(effects->ShowEff("effects_1", Vector3::zero(), 0.5f), eff) << "and is handed out again";
}

TEST_F(EffectMgrTest, InstanceDestroyedByOthersIsNeverFollowedOrHandedOutAgain) {
  // One moved under an avatar goes with it while it waits in the pool ...
  GameObject& avatar = CreateObject("Avatar");
  Ref<GameObject> moved = effects->ShowEff("effects_1", Vector3::zero(), 0.5f);
  moved->transform().SetParent(&avatar.transform(), false);
  RunFor(0.5);
  ASSERT_FALSE(Shown(moved));
  EXPECT_EQ(moved->transform().parent(), &avatar.transform()) << "a returned instance keeps its parent";
  // The instance is waiting in the queue when its new parent is destroyed, so the queue is left
  // with a handle to something that no longer exists.
  Destroy(avatar);
  Step();
  ASSERT_FALSE(moved);

  // ... and one destroyed while it shows is not touched by its return.
  int calls = 0;
  Ref<GameObject> film = effects->ShowEff("effects_1", Vector3::zero(), 0.5f, [&] { ++calls; });
  // The dead handle is first in the queue; the show must pass over it and make a new instance.
  ASSERT_NE(film, moved) << "a destroyed instance is skipped";
  Destroy(*film.Get());
  RunFor(0.5);
  EXPECT_FALSE(film);
  EXPECT_EQ(calls, 1) << "the caller's action still runs";

  Ref<GameObject> fresh = effects->ShowEff("effects_1", Vector3::zero(), 0.5f);
  ASSERT_TRUE(fresh);
  EXPECT_TRUE(Shown(fresh));
  EXPECT_NE(fresh, film);
}

TEST_F(EffectMgrTest, ShowEffToUiMovesUnderTheTopLayerAtLocalZeroAndStaysThere) {
  Screen::SetResolution(1920, 1080);
  ASSERT_NE(LoadUiRoot(), nullptr);
  // The interface scene is loaded before UI_manager is added, so that the manager can find its
  // canvas. The next test adds the manager without the scene and gets no layer.
  Transform* layer = LauncherOwned::Add<UI_manager>(*launcher).ThreeCanvas.Get();
  ASSERT_NE(layer, nullptr);

  // The position (7, 7, 7) does not survive the move under the layer: the local position becomes
  // zero, which puts the effect exactly where the layer is.
  effects->ShowEffToUI("effects_1", {7, 7, 7}, 2.5f);
  ASSERT_EQ(layer->childCount(), 1);
  Transform* shown = layer->GetChild(0);
  EXPECT_EQ(shown->localPosition(), Vector3::zero());
  EXPECT_EQ(shown->position(), layer->position());
  RunFor(2.5);
  EXPECT_FALSE(shown->gameObject().activeSelf());
  EXPECT_EQ(shown->parent(), layer) << "returned, it waits under the layer";
  // An instance waiting under the layer is still in the queue, so an ordinary show takes it from
  // there.
  EXPECT_EQ(effects->ShowEff("effects_1", {1, 1, 1}, 1.0f).Get(), &shown->gameObject());
}

TEST_F(EffectMgrTest, ShowEffToUiWithoutALayerLeavesTheEffectInTheWorld) {
  ExpectError("UI manager load  Canvas failed");
  LauncherOwned::Add<UI_manager>(*launcher);  // no interface scene
  // With no layer the call only warns, and the effect stays under the pool at the position asked
  // for.
  effects->ShowEffToUI("effects_1", {7, 7, 7}, 2.5f);
  ASSERT_EQ(pool->childCount(), 1);
  EXPECT_EQ(pool->GetChild(0)->position(), Vector3(7, 7, 7));
  EXPECT_EQ(CountLogs(LogType::Warning, "no interface layer"), 1);
}

TEST_F(EffectMgrTest, ShowObjMakesANewInstanceUnderThePoolWithItsLocalPose) {
  Ref<GameObject> a = effects->ShowObj("effects_1");
  Ref<GameObject> b = effects->ShowObj("effects_1");
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->transform().parent(), pool);
  // ShowObj takes no position, so the template's own (1, 2, 3) stands, where ShowEff would put its
  // own in place.
  EXPECT_EQ(a->transform().localPosition(), Vector3(1, 2, 3)) << "the template's local pose is kept";

  ExpectError("effects_none");
  EXPECT_FALSE(effects->ShowEff("effects_none", Vector3::zero(), 1.0f)) << "no template: nothing shown";
  // Two seconds outlast the 1.0 s asked for, so a return wrongly scheduled for the failed show
  // would come due within the test.
  Step(120);
}
