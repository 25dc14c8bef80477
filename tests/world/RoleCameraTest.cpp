// The follow camera on a camera object, following a stand-in avatar transform:
// zoom limits, scripted moves (their callbacks, targets and owners going away,
// the glide on a long frame, the stay time), the teacher close-up.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "shell/UI_manager.h"
#include "support/Launcher.h"
#include "support/TestWorld.h"
#include "world/RoleCamera.h"

namespace {

using engine::Vector3;

// Puts the engine camera and the RoleCamera on one object and gives a bare transform as the role,
// so no real avatar is needed. Tests move that transform, let frames pass with Step or RunFor, and
// compare At() with Seen(). googletest builds a new fixture for each test, so no move or zoom
// carries over.
class RoleCameraTest : public TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    testing_world::MakeLauncher();  // the panel manager tells the layout
    engine::GameObject& object = engine::CreateObject("Main Camera");
    lens_ = &object.AddComponent<engine::Camera>();
    camera_ = &object.AddComponent<RoleCamera>();
    avatar_ = &engine::CreateObject("Players").transform();
    avatar_->SetPosition({1, 0, 2});
    camera_->role = avatar_;
    // The base value and the lens start equal, so the first zoom counts from 12 and a return to
    // the base view can be told from a zoomed one.
    camera_->baseValue = 12;
    lens_->fieldOfView = 12;
  }

  // Where the camera stands when it follows `t`. `dis` is read at each call, so the expected place
  // uses the offset the camera holds at that moment.
  Vector3 Seen(const engine::Transform& t) const { return t.position() - camera_->dis; }
  Vector3 At() const { return camera_->transform().position(); }

  engine::Camera* lens_ = nullptr;
  RoleCamera* camera_ = nullptr;
  engine::Transform* avatar_ = nullptr;
};

TEST_F(RoleCameraTest, FollowsTheAvatarAndZoomsWithinItsLimits) {
  Step();
  EXPECT_EQ(At(), Seen(*avatar_));
  struct Case {
    const char* name;
    float pinch;
    float view;
  };
  // The rows build on each other, as the view is not reset between them: 12 - 2 = 10, then 10 - 30
  // stops at 6, 6 + 10 = 16, and 16 + 50 stops at 35. Reordering them changes the expected views.
  const Case cases[] = {{"narrower", 2, 10}, {"past 6 stops at 6", 30, 6}, {"wider", -10, 16}, {"past 35", -50, 35}};
  for (const Case& c : cases) {
    camera_->SetCameraView(c.pinch);
    EXPECT_FLOAT_EQ(camera_->GetView(), c.view) << c.name;
  }
  camera_->ChangeView(false);
  EXPECT_FLOAT_EQ(camera_->GetView(), 0) << "the world is not drawn";
  camera_->ChangeView(true);
  EXPECT_FLOAT_EQ(camera_->GetView(), 12) << "back to the base view, not the zoom";
  camera_->isFreeView = true;
  avatar_->SetPosition({5, 0, 5});
  Step();
  EXPECT_NE(At(), Seen(*avatar_)) << "free view leaves the camera alone";
}

TEST_F(RoleCameraTest, AScriptedMoveRestsItsStayTimeFromArrivalAndAMoveRestartsIt) {
  engine::Transform& spot = engine::CreateObject("Spot").transform();
  spot.SetPosition({30, 0, 30});
  int called = 0;
  camera_->ChangeCameraPos(
      &spot, [&called] { ++called; }, false, 1.0f);
  // Ends on arrival or after 300 frames. Running out leaves the counter at 301, so the assertion
  // below tells a timeout from an arrival.
  int frames = 0;
  while (Vector3::Distance(At(), Seen(spot)) > RoleCamera::kArriveDistance && frames++ < 300) Step();
  ASSERT_LT(frames, 300);
  RunFor(0.5);
  EXPECT_EQ(called, 0);
  // a new move to the same place counts its stay afresh
  camera_->ChangeCameraPos(
      &spot, [&called] { called += 10; }, false, 1.0f);
  EXPECT_FLOAT_EQ(camera_->stayTime, 0);
  // Had the first 0.5 s been kept, 0.5 + 0.8 = 1.3 s would be past the stay of 1 s and the
  // callback would have run by now.
  RunFor(0.8);
  EXPECT_EQ(called, 0) << "the old stay time was not carried over";
  RunFor(0.3);
  // The first callback adds 1 and the second 10, so exactly 10 also shows that the replaced move's
  // callback did not run.
  EXPECT_EQ(called, 10);
  Step(5);
  EXPECT_EQ(called, 10) << "called once";
  EXPECT_EQ(At(), Seen(spot)) << "resting on the target until sent back";
  camera_->BackCameraPos(nullptr, 99);
  frames = 0;
  while (camera_->isOther && frames++ < 300) Step();
  EXPECT_FALSE(camera_->isOther) << "without a callback the return ends in plain following";
  Step();
  EXPECT_EQ(At(), Seen(*avatar_));
}

TEST_F(RoleCameraTest, ALongFrameLandsTheGlideOnItsGoal) {
  engine::Transform& spot = engine::CreateObject("Spot").transform();
  spot.SetPosition({8, 0, 8});
  Step();
  camera_->ChangeCameraPos(&spot, {}, true, 2.0f);
  engine::Time::SetTimeScale(12);  // a frame of 0.2 s: ten times that is past the whole way
  Step();
  engine::Time::SetTimeScale(1);
  EXPECT_EQ(At(), Seen(spot)) << "the factor is capped at 1";
}

TEST_F(RoleCameraTest, AMoveWhoseTargetOrOwnerGoesAwayNeverCallsIntoIt) {
  struct Case {
    const char* name;
    bool destroyTarget;  ///< the glide's target goes away under the move
    bool destroyCamera;  ///< the camera object goes (its tween with it)
  };
  // "camera gone" has to stay last: it destroys the object `camera_` points to, and a later row
  // would still need it.
  const Case cases[] = {{"owner gone", false, false}, {"target gone", true, false}, {"camera gone", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::GameObject& owner = engine::CreateObject("Owner");
    engine::Transform& spot = engine::CreateObject("Spot").transform();
    spot.SetPosition({20, 0, 20});
    auto reached = std::make_shared<int>(0);
    // The callback keeps a Ref, not a pointer, and asks it for the owner when it runs. The counter
    // is shared, so it stays valid for as long as some copy of the callback exists.
    const engine::Ref<engine::GameObject> held(&owner);
    std::function<void()> callback = [held, reached] {
      if (held.Get() != nullptr) ++*reached;
    };
    if (c.destroyCamera) {
      camera_->ChangeCameraPos(Vector3(20, 0, 20), callback, 1.0f);
      engine::Destroy(camera_->gameObject());
    } else {
      camera_->ChangeCameraPos(&spot, callback, true, 1.0f);
      engine::Destroy(c.destroyTarget ? spot.gameObject() : owner);
    }
    // Three seconds leave room for the glide and its stay of 1 s, so a count of 0 means the
    // callback was dropped or found no owner, not that it is still due.
    RunFor(3);
    EXPECT_EQ(*reached, c.destroyTarget ? 1 : 0) << "a gone target ends the move; a gone owner hears nothing";
    if (c.destroyTarget) {
      camera_->CloseVideoMode();
      Step();
      EXPECT_EQ(At(), Seen(*avatar_)) << "the camera is free to follow again";
    }
  }
}

TEST_F(RoleCameraTest, EndingACloseUpStopsTheNarrowing) {
  engine::Transform& teacher = engine::CreateObject("Teacher").transform();
  teacher.SetPosition({3, 0, 3});
  UI_manager::Instance().isHorizontal = false;
  Step();
  // Taken after a frame of following, so it is the place the camera must return to once the
  // close-up ends.
  const Vector3 before = At();
  camera_->StartTeacher(&teacher);
  EXPECT_EQ(camera_->state, 1);
  Step(6);  // 0.1 s: 3 of the 23 degrees toward the portrait close-up's 35
  EXPECT_GT(camera_->GetView(), 12);
  EXPECT_LT(camera_->GetView(), 35);
  camera_->EndTeacher();
  EXPECT_FALSE(camera_->isToTeacher);
  // At 3 degrees per 0.1 s the remaining 20 would take about 0.7 s. A full second would therefore
  // show a change of view that was still running.
  Step(60);
  EXPECT_FLOAT_EQ(camera_->GetView(), 12) << "the view stays the base view after the close-up";
  EXPECT_EQ(At(), before);
  EXPECT_EQ(camera_->state, 0);
}

}  // namespace
