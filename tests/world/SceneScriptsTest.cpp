// The floors' scene scripts: the elevator's rides, stops and barriers, its
// teleport pad, a ride while the floor is torn down, the doors, the fall
// catcher by tag, the frame-rate label and the colour effect.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/AIBase.h"
#include "characters/RoleCtrl.h"
#include "characters/StudentAi.h"
#include "engine/Animator.h"
#include "engine/DevGui.h"
#include "engine/Effects.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "shell/LanguageMgr.h"
#include "world/AvatarStandIn.h"
#include "world/BuildLanguage.h"
#include "world/ColorAdjustEffect.h"
#include "world/Door.h"
#include "world/Insurance.h"
#include "world/RoleCamera.h"
#include "world/Test.h"
#include "world/TheElevator.h"
#include "world/Transmission.h"
#include "world/WorldFixture.h"
#include "world/show_fps.h"

namespace {

// At the bottom stop the pivot is at 1.28 and the platform 1.28 below it, so the platform lies at
// y 0 and an avatar placed at this height stands right on it.
constexpr float kPivotAboveFloor = 1.45f;  ///< the avatar's pivot above what it stands on

// The centre is an offset from the object's own position, so the box follows the object when it is
// moved later.
engine::BoxCollider& Trigger(engine::GameObject& object, engine::Vector3 centre, engine::Vector3 size) {
  auto& box = object.AddComponent<engine::BoxCollider>();
  box.isTrigger = true;
  box.center = centre;
  box.size = size;
  return box;
}

/// Something that walks into triggers: a capsule with a kinematic body.
engine::GameObject& Walker(const std::string& name, const std::string& tag, engine::Vector3 at) {
  // No frame runs in here, so a trigger first meets the walker with its tag and place already set.
  engine::GameObject& object = engine::CreateObject(name);
  object.SetTag(tag);
  object.transform().SetPosition(at);
  object.AddComponent<engine::CapsuleCollider>();
  // Kinematic, so gravity leaves the walker alone and it stays where the test puts it.
  object.AddComponent<engine::Rigidbody>().isKinematic = true;
  return object;
}

// The tests build their scenes by hand and advance them with Step, because scripts start and
// trigger entries arrive during frames, not when an object is made or moved. A check of a script's
// reaction therefore follows a Step, except where the call itself must have the effect, as with
// DownFloor and ChangeFloor.
class SceneScriptsTest : public WorldFixture {
 protected:
  /// An elevator at its bottom stop at (x, z), its platform 1.28 below its pivot, with four barriers.
  TheElevator& MakeElevator(engine::Transform* parent = nullptr, float x = 0, float z = 0) {
    engine::GameObject& object = engine::CreateObject("TheElevator", parent);
    object.transform().SetPosition({x, TheElevator::kBottom, z});
    // Two high and centred 0.28 below the pivot, the box reaches from 1.28 below it, the platform,
    // to 0.72 above it. Its sides lie 1.3 from the middle.
    Trigger(object, {0, -0.28f, 0}, {2.6f, 2, 2.6f});
    object.AddComponent<engine::Rigidbody>().isKinematic = true;
    TheElevator& elevator = object.AddComponent<TheElevator>();
    // Pointers to the four child fields let the loop fill them by index.
    engine::Ref<engine::GameObject>* children[] = {&elevator.child1, &elevator.child2, &elevator.child3,
                                                   &elevator.child4};
    for (int i = 0; i < 4; ++i) {
      engine::GameObject& barrier = engine::CreateObject("round" + std::to_string(i + 1), &object.transform());
      // The barriers stand on the edges of the 2.6 square: the first two at x 1.3 and -1.3, thin
      // along x, the other two at z 1.3 and -1.3, thin along z. They begin as triggers, which is
      // the open state.
      Trigger(barrier, {i < 2 ? (i == 0 ? 1.3f : -1.3f) : 0, -0.28f, i < 2 ? 0 : (i == 2 ? 1.3f : -1.3f)},
              {i < 2 ? 0.2f : 2.6f, 2, i < 2 ? 2.6f : 0.2f});
      *children[i] = &barrier;
    }
    Step();  // started: barriers taken, registered with the map manager
    return elevator;
  }

  // Reads the round fields, which the elevator fills itself when it starts. A missing or still
  // open barrier gives false, so this is not the opposite of BarriersOpen: with a mixed or
  // incomplete set both return false.
  static bool BarriersSolid(const TheElevator& elevator) {
    for (const auto& round : {elevator.round1, elevator.round2, elevator.round3, elevator.round4})
      if (round.Get() == nullptr || round->isTrigger) return false;
    return true;
  }
  // Open means that the barrier is a trigger, which can be walked through; a missing barrier does
  // not count as open.
  static bool BarriersOpen(const TheElevator& elevator) {
    for (const auto& round : {elevator.round1, elevator.round2, elevator.round3, elevator.round4})
      if (round.Get() == nullptr || !round->isTrigger) return false;
    return true;
  }

  /// Frames until the ride in progress stops (at most `limit`).
  int RideFrames(const TheElevator& elevator, int limit = 200) {
    // An elevator that already stands gives 0. A ride that never stops gives the limit, so callers
    // check is_move or the count afterwards.
    int frames = 0;
    while (elevator.is_move && frames < limit) {
      Step();
      ++frames;
    }
    return frames;
  }

  // Riding is parenting: as a child of the elevator the avatar moves along with it.
  static bool Rides(const Role& avatar, const TheElevator& elevator) {
    return avatar.transform().parent() == &elevator.transform();
  }
};

// Follows state through a full cycle: -1 after the stop at the top, so the next ride goes down,
// and 1 after the stop at the bottom, so the next goes up.
TEST_F(SceneScriptsTest, TheElevatorCarriesTheAvatarUpThenDownAndIgnoresEntriesWhileMoving) {
  TheElevator& elevator = MakeElevator();
  ASSERT_EQ(MapMgr::Instance().GetCurrFloorElevator(), &elevator);
  EXPECT_TRUE(BarriersOpen(elevator));
  Role& avatar = MakeAvatar({0, kPivotAboveFloor, 0});
  Step(2);
  ASSERT_TRUE(elevator.is_move) << "the avatar's entry starts a ride";
  EXPECT_TRUE(Rides(avatar, elevator));
  EXPECT_TRUE(BarriersSolid(elevator));
  EXPECT_EQ(elevator.Speed, (engine::Vector3{0, 0.1f, 0}));

  // 0.1 a frame from 1.28: the stop comes on the frame it is at 7.54 or above, which still takes its step.
  const int up = RideFrames(elevator);
  // The climb from 1.28 to 7.54 is 6.26, or 62.6 steps of 0.1. The range leaves room for float
  // rounding and for steps already taken in the two frames before counting began.
  EXPECT_GE(up, 62);
  EXPECT_LE(up, 64);
  EXPECT_FALSE(elevator.is_move);
  EXPECT_EQ(elevator.state, -1);
  // The elevator may pass its stop by part of a step and is not set back, so the height is
  // compared as a bound, not for equality.
  EXPECT_GE(elevator.transform().position().y, TheElevator::kTop);
  EXPECT_EQ(avatar.transform().parent(), nullptr) << "put down at the stop";
  // The avatar's pivot started 0.17 above the elevator's (1.45 against 1.28), so after a full ride
  // it must be above the top stop too.
  EXPECT_GT(avatar.transform().position().y, TheElevator::kTop) << "carried up";
  EXPECT_TRUE(BarriersOpen(elevator));

  Step(10);
  EXPECT_FALSE(elevator.is_move) << "still inside since the ride: no new ride";
  const engine::Vector3 inside = avatar.transform().position();
  // Five units aside is well outside the trigger, which reaches 1.3 from the middle. The exit
  // clears is_role, and without that the next entry would start no ride.
  avatar.transform().SetPosition(inside + engine::Vector3{5, 0, 0});
  Step(2);
  EXPECT_FALSE(elevator.is_role);
  avatar.transform().SetPosition(inside);
  Step(2);
  ASSERT_TRUE(elevator.is_move) << "back in after leaving: a ride down";
  EXPECT_EQ(elevator.Speed, (engine::Vector3{0, -0.1f, 0}));
  RideFrames(elevator);
  EXPECT_EQ(elevator.state, 1);
  EXPECT_LE(elevator.transform().position().y, TheElevator::kBottom);
}

TEST_F(SceneScriptsTest, DownFloorAtTheTopSnapsDownAndTheNextRideGoesUp) {
  TheElevator& elevator = MakeElevator();
  // The reset button puts the avatar back first: a snapped stop must not touch it.
  engine::GameObject& holder = engine::CreateObject("Holder");
  // The holder is far from the elevator, so the avatar never enters the trigger. Its parent shows
  // whether a stop detaches an avatar that was not riding.
  holder.transform().SetPosition({50, 0, 0});
  Role& avatar = MakeAvatar({50, kPivotAboveFloor, 0});
  avatar.transform().SetParent(&holder.transform());
  // One frame is enough to end at the top with state -1, the position from which DownFloor has to
  // snap.
  elevator.UpFloor();
  Step();
  ASSERT_FALSE(elevator.is_move);
  ASSERT_EQ(elevator.state, -1) << "stopped at the top";
  elevator.DownFloor();
  // Read before any frame has run: the snap happens inside DownFloor. The Step that follows lets
  // the stop itself be handled, which opens the barriers and turns state to 1.
  EXPECT_FLOAT_EQ(elevator.transform().position().y, TheElevator::kBottom);
  Step();
  EXPECT_FALSE(elevator.is_move);
  EXPECT_EQ(elevator.state, 1) << "the next ride goes up";
  EXPECT_TRUE(BarriersOpen(elevator));
  EXPECT_EQ(avatar.transform().parent(), &holder.transform()) << "the stop opened on an avatar it did not carry";
}

TEST_F(SceneScriptsTest, TheTeleportPadSendsTheAvatarAndStartsTheElevatorAtOnce) {
  TheElevator& elevator = MakeElevator();
  // The pad's target is a child of the elevator, so it moves with the ride that the pad starts.
  engine::GameObject& rider = engine::CreateObject("RolePoint", &elevator.transform());
  engine::GameObject& pad = engine::CreateObject("Transmission");
  pad.transform().SetPosition({10, 0, 0});
  Trigger(pad, {0, 1, 0}, {1.5f, 2, 1.5f});
  Transmission& teleport = pad.AddComponent<Transmission>();
  teleport.Target = &rider.transform();
  teleport.theElevator = &elevator;
  Step();
  // A held is_role would make the elevator ignore an ordinary entry, so a ride that starts now
  // comes from the pad.
  elevator.is_role = true;  // whatever it holds, the pad starts the ride
  Role& avatar = MakeAvatar({10, kPivotAboveFloor, 0});
  Step(2);
  EXPECT_TRUE(elevator.is_move);
  EXPECT_FALSE(elevator.is_role);
  EXPECT_TRUE(Rides(avatar, elevator)) << "attached to the platform at once";
  // Attaching keeps the avatar's world position, so it is already a child of the elevator while
  // still standing at the pad.
  EXPECT_FLOAT_EQ(avatar.transform().position().x, 10) << "the teleport waits for its pause";
  RunFor(0.6);
  // The target may have moved with the platform, so the avatar is compared with where the target
  // is now, not with a fixed point.
  EXPECT_LT((avatar.transform().position() - rider.transform().position()).magnitude(), 1e-4f)
      << "sent to the pad's target";
}

// The elevator hangs under the floor's root and a riding avatar under the elevator, so destroying
// the root would destroy the avatar with it unless it is detached first.
TEST_F(SceneScriptsTest, ARideWhileTheFloorIsTornDownLeavesTheAvatarBehind) {
  BuildFloor();
  engine::GameObject* root = MapMgr::Instance().GetMapRoot(1);
  ASSERT_NE(root, nullptr);
  TheElevator& elevator = MakeElevator(&root->transform(), 40, 0);
  Role& avatar = MakeAvatar({40, kPivotAboveFloor, 0});
  Step(5);
  ASSERT_TRUE(Rides(avatar, elevator));
  MapMgr::Instance().ChangeFloor(2);
  // Checked before the next frame: ChangeFloor itself has to detach the avatar, because the
  // teardown may follow at once.
  EXPECT_EQ(avatar.transform().parent(), nullptr) << "put down before the teardown";
  Step(2);
  ASSERT_NE(Role::Instance.Get(), nullptr) << "the avatar went with the floor";
  EXPECT_EQ(MapMgr::Instance().GetCurrFloorElevator(), nullptr);
  EXPECT_EQ(MapMgr::Instance().GetMapRoot(1), nullptr);
}

TEST_F(SceneScriptsTest, ADoorOpensForWhoeverEntersAndTheFirstToLeaveClosesIt) {
  engine::GameObject& object = engine::CreateObject("Door");
  Trigger(object, {0, 1, 0}, {4, 2, 2});
  auto& anim = object.AddComponent<engine::Animator>();
  engine::AnimatorController controller;
  // The animator gets the bool that the door sets, so the test can read the door's state from it.
  controller.states.push_back({"idle", 1});
  controller.parameters.push_back({Door::kOpenBool});
  anim.SetController(controller);
  object.AddComponent<Door>();
  Step();
  // This walker stays inside until the end, so it must neither open the door nor keep it open.
  engine::GameObject& slotArea = Walker("MapCreatorTrigger", "Untagged", {0, 1, 0});
  Step(2);
  EXPECT_FALSE(anim.GetBool(Door::kOpenBool)) << "an item slot's area is nobody passing";
  engine::GameObject& first = Walker("Student_1", "student", {0, 1, 0});
  // The second student stands at x 0.5 and stays in the box, which spans x from -2 to 2, while the
  // first one leaves along z.
  Walker("Student_2", "student", {0.5f, 1, 0});
  Step(2);
  EXPECT_TRUE(anim.GetBool(Door::kOpenBool));
  first.transform().SetPosition({0, 1, 10});
  Step(2);
  EXPECT_FALSE(anim.GetBool(Door::kOpenBool)) << "no count: the first to leave closes it";
  engine::Destroy(slotArea);
}

TEST_F(SceneScriptsTest, TheFallCatcherPutsBackWhatFallsByItsTag) {
  engine::GameObject& catcher = engine::CreateObject("Insurance");
  catcher.transform().SetPosition({0, -30, 0});
  // The box spans y from -35 to -25 around the catcher, so the characters placed at y -30 below
  // are inside it from their first frame.
  Trigger(catcher, {}, {100, 10, 100});
  catcher.AddComponent<Insurance>();
  // The avatar is put back above the current floor's lift.
  const std::string floor = std::to_string(Record().CurMapLayer);
  // Builds the chain of names for the current floor; for floor 1 it is Floor_1, then _1_00_001,
  // then Lift.
  engine::GameObject& root = engine::CreateObject("Floor_" + floor);
  engine::GameObject& ground = engine::CreateObject("_" + floor + "_00_001", &root.transform());
  engine::GameObject& lift = engine::CreateObject("Lift", &ground.transform());
  lift.transform().SetPosition({20, 0, 20});
  Step();
  Role& avatar = MakeAvatar({0, -30, 0});
  RoleCtrl& guard = Walker("Guard", "Security", {5, -30, 0}).AddComponent<RoleCtrl>();
  guard.BirthPos = {5, 0, 0};
  Walker("Student", "student", {10, -30, 0}).AddComponent<StudentAi>();
  Walker("Gold", "Untagged", {15, -30, 0}).AddComponent<AIBase>();
  Step(2);
  // The avatar comes back 5 above the lift at (20, 0, 20), not at the place where it fell.
  EXPECT_EQ(avatar.transform().position(), (engine::Vector3{20, 5, 20}));
  EXPECT_EQ(guard.transform().position(), (engine::Vector3{5, 0, 0})) << "the guard, back at its birth point";
  EXPECT_EQ(Calls::Args("StudentAi::retrun_start"), (std::vector<std::string>{"true"})) << "once, for the student";
}

// A position and the exact text expected for it.
struct PositionCase {
  engine::Vector3 at;
  const char* text;
};

TEST(InsuranceText, APositionIsWrittenWithOneDecimalAnAxis) {
  // The last row holds the edge cases: -0.04 rounds to zero and loses its minus sign, 1.25 lies
  // exactly halfway and goes up to 1.3, and 2999.96 carries over to 3000.0.
  const PositionCase cases[] = {{{0, 0, 0}, "(0.0, 0.0, 0.0)"},
                                {{-24.44f, 6.46f, 582.1f}, "(-24.4, 6.5, 582.1)"},
                                {{-0.04f, 1.25f, 2999.96f}, "(0.0, 1.3, 3000.0)"}};
  for (const PositionCase& c : cases) EXPECT_EQ(Insurance::PositionText(c.at), c.text);
}

TEST(ShowFpsText, TheRateHasTwoDecimals) {
  EXPECT_EQ(show_fps::Text(0), "FPS:0.00");
  // Rounding carries into the whole part, and short values are padded to two decimals.
  EXPECT_EQ(show_fps::Text(59.996f), "FPS:60.00");
  EXPECT_EQ(show_fps::Text(7.5f), "FPS:7.50");
}

TEST_F(SceneScriptsTest, TheFrameRateLabelStandsAtTheBottomLeft) {
  engine::CreateObject("Fps").AddComponent<show_fps>();
  Step(2);
  // The label is looked up by its full text, so this also requires the rate to read zero after two
  // frames.
  const engine::GuiItem* label = engine::DevGui::Find(engine::GuiItemKind::Label, "FPS:0.00");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->rect.x, 0);
  EXPECT_EQ(label->style.fontSize, 15);
  EXPECT_EQ(engine::Time::targetFrameRate(), 60);
}

TEST_F(SceneScriptsTest, TheColourEffectWithoutAUsableShaderPassesTheImageThrough) {
  for (const char* shader : {"", "Shaders/NotThere"}) {
    SCOPED_TRACE(shader);
    auto& effect = engine::CreateObject("Camera").AddComponent<ColorAdjustEffect>();
    effect.shader = shader;
    // There is no material to carry this setting, so it must not show up among the image's floats.
    effect.brightness = 2;
    engine::RenderedImage image;
    effect.OnRenderedImage(image);
    // Without the effect the image must still be drawn once, or nothing would reach the target.
    EXPECT_EQ(image.draws, 1);
    EXPECT_EQ(image.shader, "") << "a plain copy";
    EXPECT_TRUE(image.floats.empty());
    EXPECT_EQ(effect._Material(), nullptr);
  }
}

TEST_F(SceneScriptsTest, TheBillboardFacesAwayFromTheFollowCamera) {
  engine::GameObject& board = engine::CreateObject("Board");
  board.transform().SetPosition({0, 0, 10});
  // Inside a fixture's test the plain name would find the base class testing::Test, so the leading
  // colons pick the world's own component.
  board.AddComponent<::Test>();
  Step(2);
  EXPECT_EQ(board.transform().forward(), engine::Vector3::forward()) << "no camera: it stays as it is";
  EXPECT_EQ(engine::Scene::Get().FindObjectOfType<RoleCamera>(), nullptr) << "a label never makes a camera";

  engine::GameObject& camera = engine::CreateObject("RoleCamera");
  camera.transform().SetPosition({10, 0, 10});
  camera.AddComponent<RoleCamera>();
  // This board is made once the camera exists and stays at the origin; the first board is not
  // checked again.
  engine::GameObject& second = engine::CreateObject("Board");
  second.AddComponent<::Test>();
  Step(2);
  // From the camera at (10, 0, 10) to the board at the origin the direction is (-10, 0, -10),
  // about (-0.71, 0, -0.71) at length one.
  EXPECT_EQ(second.transform().forward(), (engine::Vector3{-1, 0, -1}).normalized());
}

// One language and label arrangement, with the font size both labels must end up with.
struct LabelCase {
  const char* name;
  ZelLanguage language;
  bool oneText;  ///< text1 and text2 are the same label
  int fontSize;  ///< expected afterwards, from 36
};

TEST_F(SceneScriptsTest, TheBuildingLabelIsSetSmallerOutsideChinese) {
  // The last row is outside Chinese and still keeps 36: when both fields point to the same label,
  // its size is left alone.
  const LabelCase cases[] = {{"English", ZelLanguage::English, false, BuildLanguage::kOtherFontSize},
                             {"Chinese", ZelLanguage::Chinese, false, 36},
                             {"Traditional", ZelLanguage::TraditionalChinese, false, 36},
                             {"OneTextTwice", ZelLanguage::Japanese, true, 36}};
  for (const LabelCase& c : cases) {
    SCOPED_TRACE(c.name);
    LanguageMgr::Instance().SetLanguageForTest(c.language);
    auto& first = engine::CreateObject("text1").AddComponent<engine::Label3D>();
    // Both arms are references, so with oneText this is a second name for the same label, not a
    // copy.
    auto& second = c.oneText ? first : engine::CreateObject("text2").AddComponent<engine::Label3D>();
    auto& label = engine::CreateObject("Building").AddComponent<BuildLanguage>();
    // The fields are filled between adding the component and the first Step, because the script
    // reads them when it starts.
    label.LanguageID = 100460;
    label.text1 = &first;
    label.text2 = &second;
    Step();
    EXPECT_EQ(first.fontSize, c.fontSize);
    EXPECT_EQ(second.fontSize, c.fontSize);
    EXPECT_EQ(first.text, LanguageMgr::Instance().GetString(100460));
    EXPECT_EQ(second.text, first.text);
  }
}

}  // namespace
