// The floor-change panel over the fixture school: the action button's state
// and the requirement lines of a locked floor, the strip's swipes, unlocking,
// and floor changes through the panel (one swiped during the change, one that
// never completes).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "progress/QuestMgr.h"
#include "rewards/TimeItemMgr.h"
#include "world/PanelsFixture.h"

namespace {

constexpr float kDown = -200;  ///< a swipe down the screen: the next floor up the school
constexpr float kUp = 200;

struct StripCase {
  // Used as the generated test's name suffix too, so it has to be unique and a valid identifier
  // part.
  const char* name;
  int maxFloor;  ///< highest unlocked floor
  int shown;     ///< the floor the strip is swiped to
  double money;
  int level;
  // The build line shows it as a percentage of the 20 items: 19 built gives 95%, which is not
  // enough.
  int builtBelow;  ///< built items of the floor below the one shown (of 20)
  int studentsBelow;
  int stars;  ///< of all floors
  // The button state expected once the strip has settled on the floor, before the press.
  int state;
  // Empty also means that the press is expected to unlock the floor, so a refusal always needs its
  // toast filled in.
  std::string toast;               ///< what the press raises; empty: none
  std::vector<std::string> lines;  ///< level, build, students, stars; empty: not checked
};

std::ostream& operator<<(std::ostream& os, const StripCase& c) { return os << c.name; }

// Floor 2 costs 1000 and asks for level 2, a full floor 1, 25 students and 10 stars. With
// everything unmet the button reports gold; with gold met and the rest unmet it reports the level.
// The later cases miss one requirement each. In the last case floor 5 meets all its own
// requirements and shows the unlock state, yet the press is refused because floor 4 is still
// locked.
const StripCase kStrip[] = {
    {"everythingMetUnlocks",
     1,
     2,
     1000,
     2,
     20,
     25,
     10,
     ChangeSceneUI_UICtrl::kUnlock,
     "",
     {"Level: 2/2(yes)", "1F Build: 100% / 100%(yes)", "Students: 25/25(yes)", "Stars: 10 / 10(yes)"}},
    {"oneGoldShort", 1, 2, 999, 2, 20, 25, 10, ChangeSceneUI_UICtrl::kNoGold, "toast 10008", {}},
    {"goldBeforeEverythingElse",
     1,
     2,
     0,
     1,
     0,
     0,
     0,
     ChangeSceneUI_UICtrl::kNoGold,
     "toast 10008",
     {"Level: 1/2(no)", "1F Build: 0% / 100%(no)", "Students: 0/25(no)", "Stars: 0 / 10(no)"}},
    {"levelWhateverTheRest", 1, 2, 1000, 1, 0, 0, 0, ChangeSceneUI_UICtrl::kNoLevel, "toast 100232", {}},
    {"floorBelowNotFullyBuilt",
     1,
     2,
     1000,
     2,
     19,
     25,
     10,
     ChangeSceneUI_UICtrl::kNoProgress,
     "toast 100233",
     {"Level: 2/2(yes)", "1F Build: 95% / 100%(no)", "Students: 25/25(yes)", "Stars: 10 / 10(yes)"}},
    {"twentyFourStudents",
     1,
     2,
     1000,
     2,
     20,
     24,
     10,
     ChangeSceneUI_UICtrl::kNoStudents,
     "toast 100425",
     {"Level: 2/2(yes)", "1F Build: 100% / 100%(yes)", "Students: 24/25(no)", "Stars: 10 / 10(yes)"}},
    {"oneStarShort", 1, 2, 1000, 2, 20, 25, 9, ChangeSceneUI_UICtrl::kNoStars, "toast 100426", {}},
    {"beyondTheNextFloor",
     3,
     5,
     4000,
     5,
     20,
     25,
     360,
     ChangeSceneUI_UICtrl::kUnlock,
     "toast 10014",
     {"Level: 5/5(yes)", "4F Build: 100% / 100%(yes)", "Students: 25/25(yes)", "Stars: 360 / 360(yes)"}},
};

class StripStateTest : public PanelsFixture, public ::testing::WithParamInterface<StripCase> {};

// The record is filled before the strip opens, then the strip is swiped to the locked floor and
// its state, lines and button are read. The press must either unlock and pay, or raise one toast
// and leave both the floor and the money as they were.
TEST_P(StripStateTest, ALockedFloorShowsItsRequirementsAndTheButtonDoesWhatTheFirstUnmetOneSays) {
  const StripCase& c = GetParam();
  GData& record = Record();
  record.MaxMapLayer = c.maxFloor;
  record.Money = c.money;
  record.CurrPlayerLevel = c.level;
  Built(c.shown - 1, c.builtBelow);
  // The map is indexed by floor number, so shown - 1 is the floor below the one shown.
  record.map[static_cast<std::size_t>(c.shown - 1)].studentCount = c.studentsBelow;
  Stars(c.stars);

  ChangeSceneUI_UICtrl& strip = OpenStrip();
  // The strip opens on floor 1 and a swipe moves it one floor, so floor 5 takes four swipes.
  for (int f = 1; f < c.shown; ++f) Swipe(strip, kDown);
  ASSERT_EQ(strip.CurrFloor, c.shown);
  EXPECT_EQ(strip.BtnState, c.state);
  if (!c.lines.empty()) {
    EXPECT_EQ((std::vector<std::string>{TextOf(strip.Txt_RoleLv), TextOf(strip.Txt_BuildProgress),
                                        TextOf(strip.Txt_StudentCount), TextOf(strip.Txt_LvProgress)}),
              c.lines);
  }
  const engine::Color met = ConfigMgr::C16CovRGBA("FF9900");
  // The level a floor asks for equals its number in this table, 2 for floor 2 and 5 for floor 5,
  // so comparing with the shown floor tells whether the line is met.
  EXPECT_EQ(strip.Txt_RoleLv.Get()->color == met, c.level >= c.shown) << "the mark colours its line";

  // Opening and swiping may have been heard too; the comparison below is for the press alone.
  heard.clear();
  Press(strip, "Btn_Lock2");
  const bool unlocks = c.toast.empty();
  EXPECT_EQ(heard, unlocks ? std::vector<std::string>{} : std::vector<std::string>{c.toast});
  EXPECT_EQ(record.MaxMapLayer, unlocks ? c.maxFloor + 1 : c.maxFloor);
  // An unlock leaves 0 because the unlocking case holds exactly the price. A case with money to
  // spare would need its own expected rest.
  EXPECT_EQ(record.Money, unlocks ? 0 : c.money) << "only an unlock pays";
  if (unlocks) {
    EXPECT_EQ(strip.BtnState, ChangeSceneUI_UICtrl::kEnter) << "the unlocked floor offers its entrance";
    EXPECT_TRUE(strip.Txt_IntoFloor.Get()->gameObject().activeSelf());
    EXPECT_EQ(Calls::Args("QuestMgr::UpdateInteractionQuest"), (std::vector<std::string>{"UnLock, none, 2"}));
  }
}

INSTANTIATE_TEST_SUITE_P(Table, StripStateTest, ::testing::ValuesIn(kStrip),
                         [](const auto& info) { return std::string(info.param.name); });

class FloorStripTest : public PanelsFixture {
 protected:
  /// Floors 1 and 2 open, the player on floor 1 of the built school, the strip open on floor 2.
  ChangeSceneUI_UICtrl& StripOnFloor2() {
    // The highest floor is set before the strip opens, so that floor 2 is offered for entering and
    // not for unlocking.
    Record().MaxMapLayer = 2;
    BuildFloor();
    ChangeSceneUI_UICtrl& strip = OpenStrip();
    Swipe(strip, kDown);
    EXPECT_EQ(strip.BtnState, ChangeSceneUI_UICtrl::kEnter);
    // Everything recorded up to here belongs to the setup, so a test sees just what its own
    // presses cause.
    Calls::Clear();
    heard.clear();
    return strip;
  }
  static bool Covered(ChangeSceneUI_UICtrl& strip) { return strip.heiren.Get()->activeSelf(); }
  static bool CloseOn(ChangeSceneUI_UICtrl& strip) { return strip.Btn_Close.Get()->interactable; }
};

// Starts at floor 1 and tries both ends of the school, a swipe too short to count, and the border
// between the unlocked floors and the first locked one.
TEST_F(FloorStripTest, SwipesMoveOneFloorAtATimeWithinTheSchoolAndShortOnesSettleBack) {
  Record().MaxMapLayer = 3;
  ChangeSceneUI_UICtrl& strip = OpenStrip();
  EXPECT_EQ(strip.CurrFloor, 1);
  Swipe(strip, kUp);
  EXPECT_EQ(strip.CurrFloor, 1) << "nothing below floor 1";
  Swipe(strip, -100);
  EXPECT_EQ(strip.CurrFloor, 1) << "100 screen units only settle the strip";
  Swipe(strip, kDown);
  Swipe(strip, kDown);
  EXPECT_EQ(strip.CurrFloor, 3);
  EXPECT_EQ(strip.BtnState, ChangeSceneUI_UICtrl::kEnter);
  EXPECT_TRUE(strip.Txt_CurrProgress.Get()->gameObject().activeSelf());
  EXPECT_FALSE(strip.Img_Lock.Get()->activeSelf());
  Swipe(strip, kDown);
  EXPECT_EQ(strip.CurrFloor, 4);
  EXPECT_TRUE(strip.Img_Lock.Get()->activeSelf()) << "floor 4's requirements";
  // rfind with position 0 matches at the start of the text alone, so it works as a prefix test.
  EXPECT_EQ(TextOf(strip.Txt_BuildProgress).rfind("3F ", 0), 0u) << "the build line counts floor 3";
  // Three swipes from floor 4 reach 5 and 6 and then push once against the top, which must change
  // nothing.
  for (int i = 0; i < 3; ++i) Swipe(strip, kDown);
  EXPECT_EQ(strip.CurrFloor, 6) << "nothing above floor 6";
  // The strip's position is 1 at its upper end, so the surplus swipe has not carried it past floor
  // 6.
  EXPECT_FLOAT_EQ(strip.tempPos, 1.0f);
}

// The strip opens on the player's own floor, so the button means entering a floor already entered.
// The panel closes without a change, and floor events are allowed again.
TEST_F(FloorStripTest, EnteringTheFloorThePlayerIsOnJustClosesThePanel) {
  BuildFloor();
  ChangeSceneUI_UICtrl& strip = OpenStrip();
  Press(strip, "Btn_Lock2");
  RunFor(0.6);
  EXPECT_EQ(OpenPanel<ChangeSceneUI_UICtrl>("ChangeSceneUI"), nullptr);
  EXPECT_EQ(Record().CurMapLayer, 1);
  EXPECT_TRUE(Ui().EventIsMove);
}

struct EnterCase {
  const char* name;
  int floor;
  const char* openingQuest;  ///< FloorStartQuest[floor - 2]
  bool visitorAllowed;       ///< the balloon girl may come
};

// Both cases start from floor 1, with the entered floor also the highest unlocked. They differ in
// the opening quest and in whether the visitor is still allowed.
const EnterCase kEnters[] = {{"floor2AllowsTheVisitorWhileItIsTheTop", 2, "87", true},
                             {"floor3SendsTheVisitorAway", 3, "158", false}};

class FloorEnterTest : public FloorStripTest, public ::testing::WithParamInterface<EnterCase> {};

// The floor is fixed by the press: a swipe made while the change runs must neither move the strip
// nor redirect the change. After the change the quest calls, the visitor flag and the events are
// checked for the floor entered.
TEST_P(FloorEnterTest, ASwipeDuringTheChangeLeavesTheFloorEnteredAtThePress) {
  const EnterCase& c = GetParam();
  Record().MaxMapLayer = c.floor;
  // Starts as the opposite of what is expected, so the check passes only if the floor change
  // really writes the flag.
  TimeItemMgr::Instance().ShowBallonGirlConditionIsOK = !c.visitorAllowed;
  BuildFloor();
  ChangeSceneUI_UICtrl& strip = OpenStrip();
  for (int f = 1; f < c.floor; ++f) Swipe(strip, kDown);
  Calls::Clear();
  heard.clear();
  Press(strip, "Btn_Lock2");
  EXPECT_TRUE(strip.isGo);
  EXPECT_TRUE(Covered(strip));
  EXPECT_FALSE(CloseOn(strip)) << "the close button waits for the new floor";
  Swipe(strip, kUp, false);  // before the new floor is ready
  EXPECT_FALSE(strip.startMove) << "the strip moved during the change";

  RunFor(3);
  EXPECT_EQ(Record().CurMapLayer, c.floor);
  // The arguments are the floor left and the floor entered. Comparing the whole list also proves
  // that it was called once.
  EXPECT_EQ(Calls::Args("QuestMgr::ChangeFloorQuest"), (std::vector<std::string>{"1, " + std::to_string(c.floor)}));
  EXPECT_EQ(Calls::Args("QuestMgr::StartQuest1"),
            (std::vector<std::string>{std::string(c.openingQuest) + ", 1, true, true"}))
      << "the floor's opening quest";
  EXPECT_EQ(TimeItemMgr::Instance().ShowBallonGirlConditionIsOK, c.visitorAllowed);
  EXPECT_EQ(Calls::Count("TimeItemMgr::DestroyNPC"), c.visitorAllowed ? 0 : 1);
  // Counted instead of compared as a list, because other events may be heard during a change; this
  // one must come exactly once.
  EXPECT_EQ(std::count(heard.begin(), heard.end(), UIEventConst::UIEvent_ChangeToFloor), 1);
  EXPECT_EQ(OpenPanel<ChangeSceneUI_UICtrl>("ChangeSceneUI"), nullptr) << "closed 0.5 s after the floor was ready";
  EXPECT_TRUE(Ui().EventIsMove);
}

INSTANTIATE_TEST_SUITE_P(Table, FloorEnterTest, ::testing::ValuesIn(kEnters),
                         [](const auto& info) { return std::string(info.param.name); });

// The change is started normally and then its routines are cut off, so nothing but the watchdog
// can end it. The panel must then uncover, free its close button and stay open for the player.
TEST_F(FloorStripTest, AChangeThatNeverCompletesGivesThePanelBackAtTheWatchdog) {
  ChangeSceneUI_UICtrl& strip = StripOnFloor2();
  Press(strip, "Btn_Lock2");
  // the new floor never reports its characters in place
  MapMgr::Instance().StopAllRoutines();
  // Stopped after the press, since the press is what sets the change going; stopping earlier would
  // not hold back routines started by it.
  AiMgr::Instance().StopAllRoutines();
  // 9.9 s and then 0.2 s more put the two checks just before and just after the 10 s watchdog.
  RunFor(9.9);
  EXPECT_TRUE(Covered(strip));
  EXPECT_FALSE(CloseOn(strip));

  RunFor(0.2);
  EXPECT_FALSE(strip.isGo);
  EXPECT_FALSE(Covered(strip)) << "a black screen with no way out";
  EXPECT_TRUE(CloseOn(strip));
  EXPECT_FALSE(strip.animator.Get()->GetBool("isHide")) << "the panel shows again";
  EXPECT_EQ(OpenPanel<ChangeSceneUI_UICtrl>("ChangeSceneUI"), &strip);

  // Closing by hand after the timeout must still release the floor events, which the unfinished
  // change had held back.
  Press(strip, "Btn_Close");
  RunFor(0.6);
  EXPECT_EQ(OpenPanel<ChangeSceneUI_UICtrl>("ChangeSceneUI"), nullptr);
  EXPECT_TRUE(Ui().EventIsMove) << "floor events may start again";
}

// Opening and closing twice before the real change would leave extra listeners behind if closing
// did not remove them. The third opening changes floor, and its completion must be handled once
// and not once per opening.
TEST_F(FloorStripTest, APanelReusedFromItsPoolListensOnceAndOneDestroyedClosesQuietly) {
  Record().MaxMapLayer = 2;
  BuildFloor();
  for (int i = 0; i < 2; ++i) {
    ChangeSceneUI_UICtrl& strip = OpenStrip();
    Press(strip, "Btn_Close");
    RunFor(0.6);
    ASSERT_EQ(OpenPanel<ChangeSceneUI_UICtrl>("ChangeSceneUI"), nullptr);
  }
  ChangeSceneUI_UICtrl& strip = OpenStrip();
  Swipe(strip, kDown);
  Calls::Clear();
  heard.clear();
  Press(strip, "Btn_Lock2");
  RunFor(3);
  EXPECT_EQ(Calls::Count("QuestMgr::ChangeFloorQuest"), 1) << "the change was finished more than once";
  EXPECT_EQ(std::count(heard.begin(), heard.end(), UIEventConst::UIEvent_ChangeToFloor), 1);

  // closed into its pool already, then destroyed: it closes a second time without complaint
  engine::Destroy(strip.gameObject());
  // A frame lets the destruction take effect before the strip is opened anew.
  Step();
  EXPECT_EQ(OpenStrip().CurrFloor, 2) << "a new panel opens on the floor the player is on";
}

}  // namespace
