// The floor star-up, energy-cube and free-view panels over the fixture school:
// the star-up's money before and after its video, the energy-cube panel's
// reward and its slot, and the free view's drag, box edges and camera parent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/Transform.h"
#include "shell/GameEventConst.h"
#include "world/FreeViewUI_UICtrl.h"
#include "world/PanelsFixture.h"
#include "world/PowerCubeUI_UICtrl.h"
#include "world/RoleCamera.h"
#include "world/UpStarUI_UICtrl.h"

namespace {

using engine::Vector2;
using engine::Vector3;

// --- the floor star-up --------------------------------------------------------------

struct StarUpCase {
  // Also becomes the suffix of the generated test name, so it must be unique in the table and made
  // of letters, digits or underscores.
  const char* name;
  // The record's money when the panel opens and when the button is pressed, before anything is
  // spent.
  double money;
  // Taken from the record between the press and the reward, which puts it after the first money
  // test and before the second.
  double spentDuringVideo;
  bool video;   ///< a video was asked
  bool raised;  ///< the seat gained its star
  double moneyAfter;
  bool toast;
};

// gtest prints a parameter through this operator, so a failure shows the case name instead of a
// dump of the struct's bytes.
std::ostream& operator<<(std::ostream& os, const StarUpCase& c) { return os << c.name; }

// The star costs 100. With 100 and nothing spent, both tests pass and 0 is left. With 100 and 1
// spent, the first test passes and the second sees 99, so the video has run but no star is given.
// With 99 the first test already refuses and no video is asked.
const StarUpCase kStarUps[] = {
    {"exactlyEnough", 100, 0, true, true, 0, false},
    {"spentDuringTheVideo", 100, 1, true, false, 99, true},
    {"oneGoldShortBeforeTheVideo", 99, 0, false, false, 99, true},
};

class StarUpTest : public PanelsFixture, public ::testing::WithParamInterface<StarUpCase> {};

// The press runs the first money test and may start the video. Money is then spent behind the
// panel's back, and running the clock lets the reward arrive and test the money again. Spending
// before the press would exercise the first test alone.
TEST_P(StarUpTest, TheMoneyIsTestedBeforeTheVideoAndAgainAtItsReward) {
  const StarUpCase& c = GetParam();
  BuildFloor();
  MapCreator* seat = Slot(world_fixture::kSeat);
  ASSERT_NE(seat, nullptr);
  seat->state = 3;  // built at level 1: its first star costs 100
  seat->Level = 1;
  // The video's outcome is scripted before the press, because the press is what asks for a video.
  NextVideo(engine::AdShowScript::Rewarded(2));
  Record().Money = c.money;
  // Drops whatever was heard while the floor was built, since the check at the end compares the
  // whole list.
  heard.clear();

  auto* panel = dynamic_cast<UpStarUI_UICtrl*>(Ui().ShowUIView("UpStarUI"));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->TargetGold, 100);
  EXPECT_EQ(TextOf(panel->Txt_GoldValue), "-100");
  // Counted just before the press, so a larger count afterwards can come from the press alone.
  const std::size_t shows = engine::AdNetwork::calls().size();
  Press(*panel, "Btn_TenGetReward");
  EXPECT_EQ(engine::AdNetwork::calls().size() > shows, c.video);
  Record().ChangeMoney(-c.spentDuringVideo, "test");
  RunFor(3);

  EXPECT_EQ(seat->Level, c.raised ? 2 : 1) << "its first star is level 2";
  EXPECT_EQ(Record().GetCurrMoney(), c.moneyAfter);
  // The list must hold exactly one entry: either the refusal's toast or the star-up's own event,
  // and never both.
  EXPECT_EQ(heard, std::vector<std::string>{c.toast ? "toast 10008" : "UpStarOver"});
  EXPECT_EQ(OpenPanel<UpStarUI_UICtrl>("UpStarUI"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Table, StarUpTest, ::testing::ValuesIn(kStarUps),
                         [](const auto& info) { return std::string(info.param.name); });

class FloorPanelsTest : public PanelsFixture {};

// ShowUIView still returns a panel here, so a non-null result does not mean that the panel stayed
// open. The lookup afterwards tells that it has closed itself.
TEST_F(FloorPanelsTest, AFloorWithNothingToRaiseClosesTheStarUpAsItOpens) {
  BuildFloor();
  EXPECT_NE(Ui().ShowUIView("UpStarUI"), nullptr);
  EXPECT_EQ(OpenPanel<UpStarUI_UICtrl>("UpStarUI"), nullptr);
}

// --- the energy cube ---------------------------------------------------------------------

TEST_F(FloorPanelsTest, TheEnergyCubeRewardBuildsOnlyTheSlotThePanelIsStillBoundTo) {
  BuildFloor();
  MapCreator* cube = Slot(world_fixture::kCube);
  ASSERT_NE(cube, nullptr);
  // A second slot with the same item id, so the two differ as objects and not by id. A reward that
  // looked its slot up by id could not tell them apart.
  MapCreator& other = LoneSlot(world_fixture::kCube);
  // Two outcomes are queued because the button is pressed twice, once with the binding changed
  // during the video and once with it left alone.
  NextVideo(engine::AdShowScript::Rewarded(2));
  NextVideo(engine::AdShowScript::Rewarded(2));

  auto* panel = dynamic_cast<PowerCubeUI_UICtrl*>(Ui().ShowUIView("PowerCubeUI"));
  ASSERT_NE(panel, nullptr);
  panel->SetInit(cube);
  Press(*panel, "Btn_GetReward");
  panel->SetInit(&other);  // bound to another slot while the video runs
  RunFor(3);
  // Neither slot may be built: the first is no longer bound, and the second was not the one the
  // video was started for. The panel stays open, so the player can ask again.
  EXPECT_EQ(cube->state, 0) << "the old video built its slot after the panel moved on";
  EXPECT_EQ(other.state, 0) << "the old video built the new slot";
  EXPECT_EQ(OpenPanel<PowerCubeUI_UICtrl>("PowerCubeUI"), panel);

  // Binding the first slot again and pressing uses the second scripted video. With the binding
  // unchanged the reward builds the slot and closes the panel.
  panel->SetInit(cube);
  Press(*panel, "Btn_GetReward");
  RunFor(3);
  EXPECT_EQ(cube->state, 3) << "built at once";
  EXPECT_EQ(OpenPanel<PowerCubeUI_UICtrl>("PowerCubeUI"), nullptr);
}

// --- the free view ---------------------------------------------------------------------

TEST(FreeViewDrag, TurnsTheDragBy135DegreesAndStopsAtTheBoxFaces) {
  // A counterclockwise turn by 135 degrees maps (x, y) to (x cos - y sin, x sin + y cos), with cos
  // = -0.7071 and sin = 0.7071. So (0, 100) becomes (-70.71, -70.71) and (100, 0) becomes (-70.71,
  // 70.71).
  const Vector2 up = FreeViewUI_UICtrl::Turn({0, 100});
  EXPECT_NEAR(up.x, -70.71f, 0.01f);
  EXPECT_NEAR(up.y, -70.71f, 0.01f);
  const Vector2 right = FreeViewUI_UICtrl::Turn({100, 0});
  EXPECT_NEAR(right.x, -70.71f, 0.01f);
  EXPECT_NEAR(right.y, 70.71f, 0.01f);

  // The position is local to the box, whose faces lie at -0.5 and 0.5. The move's x is checked
  // against local x, and its y against local z.
  struct Edge {
    const char* name;
    Vector3 local;
    Vector2 dir;
    Vector2 kept;
  };
  // A component is zeroed when the position is at or past a face and the move leads further out;
  // the other component is kept. At z = 0.7 the move (5, 3) becomes (5, 0), while at x = 0.5 the
  // move (-5, 3) leads back in and stays whole.
  const Edge edges[] = {
      {"inside", {0.49f, 0, -0.49f}, {5, -5}, {5, -5}},           {"atTheSideMovingOut", {0.5f, 0, 0}, {5, 3}, {0, 3}},
      {"atTheSideMovingIn", {0.5f, 0, 0}, {-5, 3}, {-5, 3}},      {"beyondTheFarFace", {0, 0, 0.7f}, {5, 3}, {5, 0}},
      {"atTheNearFaceMovingOut", {0, 0, -0.5f}, {5, -3}, {5, 0}}, {"inACorner", {-0.5f, 0, 0.5f}, {-5, 3}, {0, 0}},
  };
  for (const Edge& e : edges) {
    const Vector2 kept = FreeViewUI_UICtrl::CheckMove(e.dir, e.local);
    EXPECT_EQ(kept, e.kept) << e.name;
  }
}

TEST_F(FloorPanelsTest, TheFreeViewKeepsTheCameraWhereItIsAndPansItOnlyWithOneFinger) {
  BuildFloor();
  Ui().freeBox[1] = {Vector3{10, 0, 5}, Vector3{20, 10, 30}};
  engine::Transform& camera = RoleCamera::Instance().transform();
  // Placed before Init, so that the check after parenting compares with a known world position.
  camera.SetPosition({12, 8, 3});
  auto* panel = dynamic_cast<FreeViewUI_UICtrl*>(Ui().ShowUIView("FreeViewUI"));
  ASSERT_NE(panel, nullptr);
  panel->Init(true);
  EXPECT_EQ(camera.parent(), Ui().FreeViewBox.Get());
  EXPECT_EQ(camera.position(), (Vector3{12, 8, 3})) << "the camera jumped as it was parented";
  EXPECT_TRUE(RoleCamera::Instance().isFreeView);

  engine::PointerEventData touch;
  touch.position = {100, 100};
  // The drag is measured from this point. Moving from y 100 to y 160 gives (0, 60), which the 135
  // degree turn makes (-42.43, -42.43), the rocker direction checked below.
  panel->OnTouchDown(touch);
  touch.position = {100, 160};
  const Vector3 before = camera.position();
  panel->OnDrag(touch);
  const Vector3 panned = camera.position();
  ASSERT_NE(panned, before) << "one finger pans the camera";
  EXPECT_EQ(panned.y, before.y) << "panning keeps the height";
  EXPECT_NEAR(panel->m_RockerDir.x, -42.43f, 0.01f);
  EXPECT_NEAR(panel->m_RockerDir.y, -42.43f, 0.01f);

  // The finger count comes from the input feed and not from the pointer event, so both touches are
  // fed and a frame is stepped before the next drag.
  engine::InputFeed::TouchDown(0, {100, 100});
  engine::InputFeed::TouchDown(1, {300, 100});
  Step();
  touch.position = {100, 220};
  panel->OnDrag(touch);
  EXPECT_EQ(camera.position(), panned) << "a second finger stops the panning";
  // Both fingers are lifted and a frame stepped, so that leaving is tested without touches held
  // down.
  engine::InputFeed::TouchUp(0, {100, 100});
  engine::InputFeed::TouchUp(1, {300, 100});
  Step();

  std::vector<std::string> ended;
  EventMgr::Instance().AddListener(GameEventConst::GameEvent_PlayTeacherEnd,
                                   [&](const std::string& key, const std::any&) { ended.push_back(key); });
  Calls::Clear();
  // A position different from the one at Init, so that restoring the old position on leaving would
  // fail as surely as a jump would.
  camera.SetPosition({15, 8, 9});
  Press(*panel, "Btn_LeaveClass");
  EXPECT_EQ(camera.parent(), nullptr);
  EXPECT_EQ(camera.position(), (Vector3{15, 8, 9})) << "the camera jumped as it left the box";
  EXPECT_FALSE(RoleCamera::Instance().isFreeView);
  EXPECT_EQ(ended.size(), 1u) << "the teacher takes over again";
  EXPECT_EQ(Calls::Args("QuestMgr::UpdateInteractionQuest"), (std::vector<std::string>{"PlayTeacher, none, 1"}));
  EXPECT_EQ(OpenPanel<FreeViewUI_UICtrl>("FreeViewUI"), nullptr);
}

}  // namespace
