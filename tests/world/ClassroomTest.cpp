// Classrooms over the fixture school: the star lights, the star reward's offer
// and the bonus label, for a classroom whose record comes after it started;
// the classroom star reward panel, plain and after a video, and the videos
// whose reward comes too late; the cutscene overlay.
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <string>
#include <vector>

#include "data/DClassRoom.h"
#include "engine/Animator.h"
#include "engine/Physics.h"
#include "engine/Template.h"
#include "world/ClassroomAnimUI.h"
#include "world/ClassroomCtrl.h"
#include "world/ClassroomUpStarUI_UICtrl.h"
#include "world/PanelsFixture.h"
#include "world/RoleCamera.h"

namespace {

/// Classroom 2 of floor 1 with its three star lights and its label point.
constexpr const char* kClassroom = R"({"name": "_1_02_001", "components": [
    {"type": "ClassroomCtrl", "fields": {"floor": 1, "classId": 2, "StarAnims": ["Star1", "Star2", "Star3"],
      "Emp_ValuePos": "Emp_ValuePos"}},
    {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [20, 2, 20]}}],
  "children": [
    {"name": "Star1", "components": [{"type": "Animator", "fields": {"controller": {"states": [{"name": "off"}],
      "parameters": [{"name": "isShow"}]}}}]},
    {"name": "Star2", "components": [{"type": "Animator", "fields": {"controller": {"states": [{"name": "off"}],
      "parameters": [{"name": "isShow"}]}}}]},
    {"name": "Star3", "components": [{"type": "Animator", "fields": {"controller": {"states": [{"name": "off"}],
      "parameters": [{"name": "isShow"}]}}}]},
    {"name": "Emp_ValuePos", "transform": {"position": [3, 4, 5]}}]})";

// Tests build the classroom with MakeClassroom and only then call RecordOf, so the controller has
// already run its start hook without a record and must find the record later by itself.
class ClassroomTest : public PanelsFixture {
 protected:
  ClassroomCtrl& MakeClassroom() {
    const auto tmpl = engine::Template::Parse(kClassroom, "classroom");
    engine::GameObject* object = tmpl != nullptr ? engine::Instantiate(*tmpl) : nullptr;
    EXPECT_NE(object, nullptr);
    Step();  // its start hook
    return *object->GetComponent<ClassroomCtrl>();
  }
  // Counts the isShow flags on the animators bound in StarAnims, from 0 to 3 with this template.
  // It reads the flag, not the state the animator is playing.
  static int Lit(const ClassroomCtrl& room) {
    int lit = 0;
    for (const auto& light : room.StarAnims) lit += light.Get()->GetBool("isShow") ? 1 : 0;
    return lit;
  }
  /// The classroom's record appears (its first item was built) with that star.
  DClassRoom& RecordOf(int star) {
    // Key 2 on floor 1 matches the classId and floor fields of kClassroom, which is how the
    // controller finds this record. A later call changes the star on the same entry and leaves its
    // buildItemList as it was.
    DClassRoom& room = Floor1().getRoomList()[2];
    room.id = 2;
    room.floor = 1;
    room.CurrClassroomStar = star;
    return room;
  }
  /// The avatar's collider, for the classroom trigger.
  static engine::Collider& Avatar() {
    engine::GameObject& avatar = engine::CreateObject("Role");
    // The tag is what makes this collider the avatar; the untagged Student collider in the label
    // test gets no label.
    avatar.SetTag("Player");
    return avatar.AddComponent<engine::BoxCollider>();
  }
};

TEST_F(ClassroomTest, AClassroomWithoutARecordShowsStarZeroAndFindsItsRecordOnceItExists) {
  std::vector<std::any> offers;
  // Keeps a copy of each payload, so both the number of offers and their contents can be checked
  // after the event has gone out.
  EventMgr::Instance().AddListener(UIEventConst::UIEvent_ShowClassroomUpStarUI,
                                   [&](const std::string&, const std::any& udata) { offers.push_back(udata); });
  // This revenue fixes the first value of each offer below: 2 x 300 = 600, whatever the star.
  Record().CurrSecRevenue = 2;
  ClassroomCtrl& room = MakeClassroom();
  EXPECT_EQ(MapMgr::Instance().GetClassroomCtrl(1, 2), &room) << "registers under 102";
  EXPECT_EQ(room.GetDClassRoom(), nullptr);
  EXPECT_EQ(Lit(room), 0);
  EXPECT_EQ(room.BonusValue(), 0) << "no record: the income factor is 1";
  // The record's own star is 0 here, so the floor's sum of 2 can only come from this item's
  // starCount.
  DItem built;
  built.uid = "_1_02_101";
  built.starCount = 2;
  RecordOf(0).buildItemList[built.uid] = built;
  EXPECT_EQ(Floor1().GetStar(), 2) << "the floor's star sum reads the record made after the classroom started";

  struct Star {
    int star;
    int lit;
    int bonus;
    float factor;
  };
  // The bonus is the income factor above 1 in percent: 1.1 gives 10, 1.25 gives 25 and 1.5 gives
  // 50.
  for (const Star& s : {Star{1, 1, 10, 1.1f}, Star{2, 2, 25, 1.25f}, Star{3, 3, 50, 1.5f}}) {
    SCOPED_TRACE(s.star);
    // The star goes into the record before UpClassroomStar runs. That call shows the recorded star
    // and does not add one: with star 1 recorded, one light is lit, not two.
    RecordOf(s.star);
    // Dropping the previous star's offer lets the size check prove that each call makes exactly
    // one offer.
    offers.clear();
    MapMgr::Instance().UpClassroomStar("102");
    EXPECT_EQ(Lit(room), s.lit);
    EXPECT_EQ(room.BonusValue(), s.bonus);
    ASSERT_EQ(offers.size(), 1u);
    // The pointer form of any_cast gives null for another type, so the assertion can report it.
    // The casts below convert nothing: the first value must be a double and the second a float, or
    // they throw.
    const auto* values = std::any_cast<std::vector<std::any>>(&offers.front());
    ASSERT_TRUE(values != nullptr && values->size() == 2);
    EXPECT_EQ(std::any_cast<double>(values->at(0)), 600.0) << "CurrSecRevenue x 300";
    EXPECT_EQ(std::any_cast<float>(values->at(1)), s.factor);
  }
}

TEST_F(ClassroomTest, TheBonusLabelFollowsTheAvatarInAndOut) {
  ClassroomCtrl& room = MakeClassroom();
  RecordOf(2);
  engine::Collider& avatar = Avatar();
  engine::Collider& other = engine::CreateObject("Student").AddComponent<engine::BoxCollider>();
  room.OnContactBegin(other);
  EXPECT_EQ(room.Item_ClassroomAdd_UI.Get(), nullptr) << "only the avatar sees the label";
  room.OnContactBegin(avatar);
  // A second contact without an end in between must not open a second label; the single logged
  // InitData call below proves it.
  room.OnContactBegin(avatar);
  // The position is that of the template's Emp_ValuePos child, and 25 is the bonus of the star 2
  // set by RecordOf.
  EXPECT_EQ(Calls::Args("Item_ClassroomAdd_UICtrl::InitData"), (std::vector<std::string>{"(3, 4, 5), 25"}))
      << "one label over the classroom's point";
  room.OnContactEnd(avatar);
  // Both sides are checked: the classroom has let go of its label, and no such panel is left open.
  EXPECT_EQ(room.Item_ClassroomAdd_UI.Get(), nullptr);
  EXPECT_EQ(OpenPanel<UI_ctrl>("Item_ClassroomAdd"), nullptr);
}

// --- the star reward panel -------------------------------------------------------

struct RewardCase {
  const char* name;
  bool video;
  // A function rather than a ready script, so the script is built when the test runs and not while
  // the static table is initialised. It is null for the case without a video and is called only
  // when video is true.
  std::function<engine::AdShowScript()> outcome;  ///< of the video
  /// What happens to the panel while the video runs: 0 nothing, 1 closed, 2 opened again for another classroom.
  int meanwhile;
  // The expected change in money, not the balance.
  double paid;
  bool open;  ///< afterwards
};

// GoogleTest prints a failing parameter through this operator, so the case shows its name and not
// its raw bytes.
std::ostream& operator<<(std::ostream& os, const RewardCase& c) { return os << c.name; }

// The reward is 1000 throughout: taken plainly it pays once, after a completed video five times,
// and after a failed or late one nothing.
const RewardCase kRewards[] = {
    {"plainOnce", false, nullptr, 0, 1000, false},
    {"videoFiveTimes", true, [] { return engine::AdShowScript::Rewarded(2); }, 0, 5000, false},
    {"videoFailedPaysNothing", true, [] { return engine::AdShowScript::DisplayFail(0.5); }, 0, 0, false},
    {"rewardAfterThePanelClosed", true, [] { return engine::AdShowScript::Rewarded(2); }, 1, 0, false},
    {"rewardAfterAnotherOpening", true, [] { return engine::AdShowScript::Rewarded(2); }, 2, 0, true},
};

class ClassroomRewardTest : public PanelsFixture, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(ClassroomRewardTest, PaysTheOpeningItWasAskedInOnceAndNothingLater) {
  const RewardCase& c = GetParam();
  // The outcome has to be in place before the button press that asks for the video.
  if (c.video) NextVideo(c.outcome());
  const double before = Record().GetCurrMoney();
  auto* panel = dynamic_cast<ClassroomUpStarUI_UICtrl*>(Ui().ShowUIView("ClassroomUpStarUI"));
  ASSERT_NE(panel, nullptr);
  panel->InitData(125, 1000);
  EXPECT_EQ(TextOf(panel->Txt_Gold), "+1.0K");
  // Whatever the button's name suggests, the table expects the video to pay five times the reward.
  Press(*panel, c.video ? "Btn_GetRewardTen" : "Btn_NorGet");
  if (c.meanwhile == 1) Ui().RemoveUIView(panel);
  if (c.meanwhile == 2) {
    Ui().RemoveUIView(panel);
    // Since the same object comes back, the late reward cannot be told apart by its panel pointer.
    // The new opening carries 7 instead of 1000, so paying either amount would show in the
    // balance.
    ASSERT_EQ(Ui().ShowUIView("ClassroomUpStarUI"), panel) << "the pooled panel is reused";
    panel->InitData(110, 7);
  }
  // Long enough for both video scripts to have played out, so a late payment would have arrived by
  // the checks.
  RunFor(4);
  EXPECT_EQ(Record().GetCurrMoney() - before, c.paid);
  // Only the reopened panel is still there: the reward of the earlier opening must neither pay nor
  // close it.
  EXPECT_EQ(OpenPanel<ClassroomUpStarUI_UICtrl>("ClassroomUpStarUI") != nullptr, c.open);
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, ClassroomRewardTest, ::testing::ValuesIn(kRewards),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the cutscene overlay -----------------------------------------------------------

TEST_F(ClassroomTest, TheCutsceneOfAFourSecondClipEndsAfterFiveAndItsCallbackOutlivesIt) {
  // Set before the overlay is created, because the orientation decides which clip it plays;
  // portrait gives Ver.
  Ui().isHorizontal = false;
  engine::GameObject* overlay =
      engine::Instantiate("AssetsPackage/GUI/UIEffect/ZombieDiplomaAnim", Ui().ThreeCanvas.Get());
  ASSERT_NE(overlay, nullptr);
  // The reference reads null once the object is destroyed, which the raw overlay pointer could not
  // tell.
  const engine::Ref<engine::GameObject> shown(overlay);
  auto* clips = overlay->GetComponent<engine::Animation>();
  Step();
  EXPECT_TRUE(clips->IsPlaying("Ver")) << "the portrait clip";
  RoleCamera& camera = RoleCamera::Instance();
  // The two runs bracket the end at five seconds: about 4.8 here, with the overlay still alive,
  // and about 5.1 after the next run.
  RunFor(4.8);
  EXPECT_NE(shown.Get(), nullptr);
  EXPECT_FALSE(camera.isOther) << "the camera stays on the scene";
  RunFor(0.3);
  EXPECT_EQ(shown.Get(), nullptr) << "destroyed as the camera starts back";
  // with no avatar to glide back to, the move ends at once and its callback runs after the overlay is gone
  EXPECT_FALSE(camera.isOther) << "the camera's move back has ended";
  EXPECT_EQ(Ui().OneCanvas->localScale(), engine::Vector3::one()) << "the callback showed the interface again";

  // the camera arrives after the overlay is gone
  Ui().CloseOrOpen(false, true);
  // Called on the class and not on an overlay, since the overlay is already destroyed; it must
  // still bring the interface back to full scale.
  ClassroomAnimUI::CloseVideoMode();
  EXPECT_EQ(Ui().OneCanvas->localScale(), engine::Vector3::one()) << "the interface shows again";
  EXPECT_FALSE(camera.isOther) << "plain following again";
}

}  // namespace
