// The loading screen built from its scene template under the landscape canvas:
// the bar frame by frame, who gets the start button, the opening film and its
// skip (the tutorial entered once, the film handed back to the effect pool),
// logo and tip by device language, the floor colours and the skin on closing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "UiRootScene.h"
#include "data/ConfigLookups.h"
#include "data/ConfigMgr.h"
#include "data/DItem.h"
#include "data/DSkinData.h"
#include "data/DayMgr.h"
#include "data/IsOverData.h"
#include "data/goodsShop.h"
#include "engine/Application.h"
#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/Effects.h"
#include "engine/GameObject.h"
#include "engine/Http.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "progress/QuestMgr.h"
#include "shell/EffectMgr.h"
#include "shell/EventMgr.h"
#include "shell/GameSettings.h"
#include "shell/LauncherOwned.h"
#include "shell/LoadingUI_UICtrl.h"
#include "shell/ResMgr.h"
#include "shell/SoundMgr.h"
#include "shell/UI_manager.h"
#include "support/Calls.h"
#include "support/LogServer.h"
#include "support/TestWorld.h"
#include "world/Role.h"

namespace {

// Both moments are counted from the start press. The test that lets the film run stops one frame
// before each and then steps over it: 1601 and 1602 for the tutorial, then 17 more frames to 1619
// and the last one to 1620.
constexpr int kFilmEndFrame = 1620;   // 27 s of 1/60 s frames
constexpr int kTutorialFrame = 1602;  // 26.7 s

/// The start scene's part that the loading screen works with: the interface,
/// the launcher's managers it calls, a log server for the action log, and the
/// screen placed as the last child of the landscape canvas.
class LoadingScreenTest : public TestWorld {
 protected:
  // The base world has to stand first, and the landscape size is set before the interface is
  // loaded. The pool object hangs under the launcher before the managers are added, and the
  // one-film check later finds it by that path. A failed ASSERT leaves this function at once, so
  // nothing below it is built on a missing interface.
  void SetUp() override {
    TestWorld::SetUp();
    engine::Screen::SetResolution(1920, 1080);
    ASSERT_NE(LoadUiRoot(), nullptr);
    engine::GameObject& launcher = engine::CreateObject("GameLanch");
    engine::CreateObject(EffectMgr::kPoolName, &launcher.transform());
    LauncherOwned::Add<ResMgr>(launcher);
    LauncherOwned::Add<EffectMgr>(launcher);
    LauncherOwned::Add<SoundMgr>(launcher);
    LauncherOwned::Add<DayMgr>(launcher);
    LauncherOwned::Add<EventMgr>(launcher);
    LauncherOwned::Add<UI_manager>(launcher);
    LauncherOwned::Add<QuestMgr>(launcher);
    UseLogServer();
    // The worn skin of a new player has its shop row (the tables are not loaded here).
    uniform_.goodsID = Record().CurrSkin;
    uniform_.iconName = "Skin_Nor";
    uniform_.skinName = "Character_Nor";
    // The dictionary keeps a pointer to the fixture's own member, not a copy, so the row stays
    // valid exactly as long as the fixture lives.
    ConfigMgr::Instance().goodsShopDic[uniform_.goodsID] = &uniform_;
  }

  /// A new loading screen from its template, where the start scene puts it.
  void Place() {
    // Instantiates the template as a child of the canvas and checks that it landed as the last
    // child. Tests may call this repeatedly: screen_ then follows the newest screen, so an earlier
    // one must be closed or destroyed first.
    engine::GameObject* canvas = engine::Scene::Get().Find("UI/Canvas");
    ASSERT_NE(canvas, nullptr);
    engine::GameObject* object = engine::Instantiate("AssetsPackage/Scenes/LoadingUI", &canvas->transform());
    ASSERT_NE(object, nullptr);
    ASSERT_EQ(&canvas->transform().GetChild(canvas->transform().childCount() - 1)->gameObject(), object);
    screen_ = object->GetComponent<LoadingUI_UICtrl>();
    ASSERT_NE(screen_.Get(), nullptr);
  }

  /// A new player's screen after the floor is ready: waiting on the start button.
  void ReachStartButton() {
    // Fills from an empty bar without calling Go, which takes the 25 fast frames of the first row
    // in the fast fill test. An ASSERT in a void helper ends only the helper, so callers wrap it
    // in ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_NO_FATAL_FAILURE(Place());
    screen().SetOver(true);
    Step(25);
    ASSERT_TRUE(Active(screen().Btn_Begin)) << "a first run waits on the start button";
  }

  // Dereferences without a check, so it may be called only while the screen is open. A test that
  // looks at a widget or the film after closing copies the reference beforehand.
  LoadingUI_UICtrl& screen() { return *screen_.Get(); }
  // The reference reads null once the screen object is destroyed, which is how the tests recognise
  // that the screen has closed.
  bool ScreenAlive() const { return screen_.Get() != nullptr; }

  // Hands out the live record by reference: what a test writes here is what the screen reads, and
  // flags set by the screen show up here.
  static GData& Record() { return ConfigMgr::Instance()._gdata; }

  // Asks for activity in the hierarchy, so a widget under a hidden parent counts as inactive. A
  // missing or destroyed widget does too, which lets a test keep asking after the screen has
  // closed.
  template <class T>
  static bool Active(const engine::Ref<T>& widget) {
    return widget.Get() != nullptr && widget.Get()->gameObject().activeInHierarchy();
  }
  // False means that the button is gone or that it refused the press. The film test relies on the
  // second meaning to show that a repeated press does nothing.
  static bool Press(const engine::Ref<engine::Button>& button) {
    return button.Get() != nullptr && button.Get()->Press();
  }
  // The placeholder makes a missing widget fail the comparison with a readable text instead of a
  // null dereference. SpriteOf does the same for images.
  static std::string TextOf(const engine::Ref<engine::Text>& text) {
    return text.Get() != nullptr ? text.Get()->text : "<missing>";
  }
  static std::string SpriteOf(const engine::Ref<engine::Image>& image) {
    return image.Get() != nullptr ? image.Get()->sprite : "<missing>";
  }
  // Looks at the layer's own flag, not at its parents, because hiding the layer for the film is
  // what the tests want to see.
  static bool OneCanvasShown() {
    engine::Transform* layer = UI_manager::Instance().OneCanvas.Get();
    return layer != nullptr && layer->gameObject().activeSelf();
  }

  /// Action log posts holding `label`.
  static int ActionLogsOf(const std::string& label) {
    // Goes through the requests recorded so far, so the count is cumulative within a test. The
    // label is matched anywhere in the body, and the address must end in the log path, which keeps
    // other posts out.
    int n = 0;
    for (const auto& request : engine::Http::scripted()->requests())
      n += request.url.ends_with("/action_log") && request.body.find(label) != std::string::npos ? 1 : 0;
    return n;
  }

 private:
  static void UseLogServer() { testing_world::UseScriptedLogServer(); }

  engine::Ref<LoadingUI_UICtrl> screen_;
  // Lives in the fixture rather than in SetUp, because the shop dictionary points at it during the
  // whole test.
  goodsShop uniform_;
};

}  // namespace

// --- the bar ------------------------------------------------------------------

TEST_F(LoadingScreenTest, SlowFillRoundsItsTextAndNeverPassesNinetyNinePercent) {
  // The expected texts imply a slow fill of 0.08 % a frame: 6 frames give 0.48 %, 7 give 0.56 %,
  // 1231 give 98.48 % and 1232 give 98.56 %. The checks sit on both sides of a rounding step, so a
  // small change of the rate or a truncating conversion shows up.
  ASSERT_NO_FATAL_FAILURE(Place());
  Step(60);
  EXPECT_EQ(screen().value, 0.0f) << "nothing fills before Go";

  screen().Go();
  Step(6);
  EXPECT_EQ(TextOf(screen().Txt_Progress), "0%") << "0.48 %";
  Step(1);
  EXPECT_EQ(TextOf(screen().Txt_Progress), "1%") << "0.56 % rounds up: the text must not truncate";
  // Seven frames have already run, so this brings the total to 1231.
  Step(1231 - 7);
  EXPECT_EQ(TextOf(screen().Txt_Progress), "98%") << "98.48 %";
  Step(1);
  EXPECT_EQ(TextOf(screen().Txt_Progress), "99%") << "98.56 %, about 20.5 s into the load";

  // However long the load takes, the text stays at 99 % while the level grows on.
  for (int frame = 1232; frame < 3600; ++frame) {
    Step();
    ASSERT_EQ(TextOf(screen().Txt_Progress), "99%") << "frame " << frame;
  }
  // After 3600 frames the level is about 3600 x 0.0008 = 2.88. Text and bar are limited
  // separately: the text stops at 99 % and the slider at 1, while the level keeps its true size
  // for the fast fill to start from.
  EXPECT_GT(screen().value, 2.0f) << "the level itself is not bounded by 1";
  ASSERT_NE(screen().Slider_Progress.Get(), nullptr);
  EXPECT_EQ(screen().Slider_Progress.Get()->value(), 1.0f) << "the bar is full";
  EXPECT_TRUE(ScreenAlive());
  EXPECT_FALSE(Active(screen().Btn_Begin));
}

TEST_F(LoadingScreenTest, FastFillFinishesWithinTwentyFiveFramesOfTheFloorBeingReady) {
  struct Case {
    const char* name;
    int slowFrames;  ///< frames of slow fill before SetOver(true)
    int fastFrames;  ///< frames of fast fill to 100 %
  };
  // The fast fill adds about 0.04 a frame. From zero that takes 25 frames; after 600 slow frames
  // the level is 0.48 and the remaining 0.52 takes 13; after 1500 it is already 1.2, so the first
  // fast frame finishes.
  const Case cases[] = {
      {"from an empty bar", 0, 25},
      {"after 10 s of loading", 600, 13},
      {"with the level already above 1", 1500, 1},
  };
  Record().SetIsOver(IsOverData::IsOverCtrlCourse, true);  // a returning player: the screen closes
  for (const Case& c : cases) {
    ASSERT_NO_FATAL_FAILURE(Place());
    // With no slow frames Go is never called, so the first row also shows that SetOver alone
    // starts the fast fill.
    if (c.slowFrames > 0) {
      screen().Go();
      Step(c.slowFrames);
    }
    screen().SetOver(true);
    // Stops one frame short of the end. For the last row this is zero frames, which checks that
    // SetOver itself closes nothing even though the level is above 1.
    Step(c.fastFrames - 1);
    ASSERT_TRUE(ScreenAlive()) << c.name << ": closed a frame early";
    EXPECT_NE(TextOf(screen().Txt_Progress), "100%") << c.name;
    Step();
    EXPECT_FALSE(ScreenAlive()) << c.name << ": still open after " << c.fastFrames << " fast frames";
  }
}

// --- who gets the start button --------------------------------------------------

TEST_F(LoadingScreenTest, ReturningPlayerClosesWithoutStartButtonOrFilm) {
  Record().SetIsOver(IsOverData::IsOverCtrlCourse, true);
  ASSERT_NO_FATAL_FAILURE(Place());
  // Copied while the screen is open, because screen() cannot be used once it has closed, and that
  // happens inside the loop below: 100 slow frames leave 0.92 to fill, about 23 fast frames.
  const engine::Ref<engine::Button> begin = screen().Btn_Begin;
  screen().Go();
  Step(100);
  screen().SetOver(true);
  // Looks after each single frame, so that a start button shown only briefly before closing would
  // be caught as well.
  for (int frame = 0; frame < 25; ++frame) {
    Step();
    EXPECT_FALSE(Active(begin)) << "fast frame " << frame;
  }
  EXPECT_FALSE(ScreenAlive());
  EXPECT_EQ(Calls::Count("QuestMgr::StartOpenAnim"), 0);
  EXPECT_TRUE(OneCanvasShown());
  EXPECT_TRUE(Record().GetIsOver(IsOverData::IsOverCtrlCourse));
}

TEST_F(LoadingScreenTest, OldSaveWithTwoBuiltItemsGetsTheFlagAndNoFilm) {
  // Two items with different uids go onto the floor while the course flag is still unset. The
  // screen therefore has to recognise the older player by the build count alone.
  DMap& floor = Record().getCurMap();
  for (const char* uid : {"_1_01_001", "_1_01_002"}) {
    DItem item;
    item.uid = uid;
    floor.setBuild(1, item);
  }
  // Pins the setup to the exact limit: if the constant or the way of counting changes, the test
  // stops here instead of passing for another reason.
  ASSERT_EQ(ConfigLookups::GetCurrBuildCount(Record().CurMapLayer), LoadingUI_UICtrl::kOldSaveBuildCount);

  ASSERT_NO_FATAL_FAILURE(Place());
  screen().SetOver(true);
  Step(25);
  EXPECT_FALSE(ScreenAlive()) << "an older player is no new player";
  EXPECT_TRUE(Record().GetIsOver(IsOverData::IsOverCtrlCourse)) << "the flag is set, so no later start shows the film";
  EXPECT_EQ(Calls::Count("QuestMgr::StartOpenAnim"), 0);
}

TEST_F(LoadingScreenTest, FirstRunWaitsOnTheStartButtonWithTheFigureRunning) {
  // The captions go into the dictionary before the screen is built, and are read back from its two
  // text widgets once the button is up.
  ConfigMgr::Instance().languageDic[10002] = "Start";
  ConfigMgr::Instance().languageDic[LoadingUI_UICtrl::kSecondCaptionKey] = "Tap to begin";
  ASSERT_NO_FATAL_FAILURE(ReachStartButton());
  EXPECT_FALSE(Active(screen().Slider_Progress)) << "the bar goes";
  EXPECT_TRUE(Active(screen().Img_LittleMan));
  EXPECT_EQ(TextOf(screen().Txt_StartGame), "Start");
  EXPECT_EQ(TextOf(screen().Txt_), "Tap to begin");
  EXPECT_FALSE(Record().GetIsOver(IsOverData::IsOverCtrlCourse)) << "the flag waits for the quest manager";

  // 20 frame changes a second, through the eight frames in order.
  const std::vector<std::string>& frames = screen().sprites;
  ASSERT_EQ(frames.size(), 8u);
  // Starts with the sprite already on show, so the number of changes is the list's size minus one.
  // A sprite is added only when it differs from the last: 20 changes in 60 frames means a new one
  // every third frame.
  std::vector<std::string> shown = {SpriteOf(screen().Img_LittleMan)};
  for (int frame = 0; frame < 60; ++frame) {
    Step();
    const std::string sprite = SpriteOf(screen().Img_LittleMan);
    if (shown.back() != sprite) shown.push_back(sprite);
  }
  ASSERT_EQ(shown.size() - 1, 20u) << "frame changes in one second";
  for (std::size_t i = 1; i < shown.size(); ++i) {
    // Looks up the earlier sprite's place and expects the next one, wrapping from index 7 to 0.
    // Twenty changes go round the eight frames two and a half times, so the wrap is covered too.
    const auto previous = std::find(frames.begin(), frames.end(), shown[i - 1]) - frames.begin();
    EXPECT_EQ(shown[i], frames[static_cast<std::size_t>(previous + 1) % frames.size()]) << "change " << i;
  }

  RunFor(60);
  EXPECT_TRUE(ScreenAlive()) << "the screen stays until the button is pressed";
  EXPECT_TRUE(Active(screen().Btn_Begin));
}

// --- the film -------------------------------------------------------------------

TEST_F(LoadingScreenTest, StartButtonPlaysOneFilmHidesTheMainLayerAndActsOnce) {
  ASSERT_NO_FATAL_FAILURE(ReachStartButton());
  // Confirms the layer is visible before the press, so that its being hidden afterwards is the
  // work of the press.
  ASSERT_TRUE(OneCanvasShown());
  ASSERT_TRUE(Press(screen().Btn_Begin));

  EXPECT_FALSE(OneCanvasShown()) << "the main layer is hidden for the film";
  EXPECT_FALSE(Active(screen().Emp_Loading));
  EXPECT_TRUE(Active(screen().Btn_Anim));
  engine::GameObject* film = screen().opening.Get();
  ASSERT_NE(film, nullptr);
  EXPECT_EQ(film->name(), "Opening");
  EXPECT_TRUE(film->activeSelf());
  // The sound is found through the id the screen stored on the press. One active one-shot shows
  // that the clip is really playing, not merely assigned.
  const engine::AudioSource* source = SoundMgr::Instance().soundSource(screen().SoundId);
  ASSERT_NE(source, nullptr);
  ASSERT_TRUE(source->GetClip());
  EXPECT_EQ(source->GetClip()->name(), "AssetsPackage/Sounds/EntryAnimation");
  EXPECT_EQ(source->activeOneShots(), 1);
  EXPECT_EQ(Calls::Count("QuestMgr::StartOpenAnim"), 1);
  EXPECT_EQ(ActionLogsOf("开始CG"), 1);
  EXPECT_EQ(ActionLogsOf("Start_CG"), 0) << "the English label is never sent";

  // A second press, in the same frame or later, starts nothing.
  EXPECT_FALSE(Press(screen().Btn_Begin));
  Step();
  EXPECT_FALSE(Press(screen().Btn_Begin));
  EXPECT_EQ(Calls::Count("QuestMgr::StartOpenAnim"), 1);
  EXPECT_EQ(ActionLogsOf("开始CG"), 1);
  const engine::GameObject* pool = engine::Scene::Get().Find(std::string("GameLanch/") + EffectMgr::kPoolName);
  ASSERT_NE(pool, nullptr);
  // The running film hangs under the pool object, and nothing else has been shown in this test, so
  // one child means one film.
  EXPECT_EQ(pool->transform().childCount(), 1) << "one film";
}

TEST_F(LoadingScreenTest, LetTheFilmRunTheTutorialComesAtItsSecondAndTheScreenClosesAfter) {
  ASSERT_NO_FATAL_FAILURE(ReachStartButton());
  ASSERT_TRUE(Press(screen().Btn_Begin));
  // Keeps its own reference, because the film must be examined after the screen that held it is
  // gone.
  const engine::Ref<engine::GameObject> film = screen().opening;

  Step(kTutorialFrame - 1);
  EXPECT_EQ(Calls::Count("QuestMgr::IntoTheGame"), 0) << "before 26.7 s";
  Step();
  EXPECT_EQ(Calls::Count("QuestMgr::IntoTheGame"), 1);
  EXPECT_EQ(ActionLogsOf("剧情观看完毕"), 1);
  // From frame 1602 this runs 1620 - 1602 - 1 = 17 frames, to the last one on which screen and
  // film must still be there.
  Step(kFilmEndFrame - kTutorialFrame - 1);
  EXPECT_TRUE(ScreenAlive()) << "before 27 s";
  EXPECT_TRUE(film && film->activeSelf());
  Step();
  EXPECT_FALSE(ScreenAlive()) << "closed at 27 s";
  ASSERT_TRUE(film) << "the pool keeps its film";
  EXPECT_FALSE(film->activeSelf());
  EXPECT_FALSE(OneCanvasShown()) << "the quest manager shows the main layer with the first quest";

  // Runs on after the close to catch a late second entry into the tutorial. No skip may be logged
  // either, since nobody pressed the skip button.
  RunFor(10);
  EXPECT_EQ(Calls::Count("QuestMgr::IntoTheGame"), 1);
  EXPECT_EQ(ActionLogsOf("跳过剧情"), 0);
}

namespace {

struct LayoutCase {
  const char* name;
  bool horizontal;
  const char* film;
};

// GoogleTest prints parameters with this operator; without it a failing case would be shown as raw
// bytes.
std::ostream& operator<<(std::ostream& out, const LayoutCase& c) { return out << c.name; }

// WithParamInterface adds only the parameter, because the fixture already derives from the test
// class; TestWithParam would bring that base in a second time.
class LoadingFilmLayoutTest : public LoadingScreenTest, public ::testing::WithParamInterface<LayoutCase> {};

}  // namespace

TEST_P(LoadingFilmLayoutTest, FilmFollowsTheInterfacesLayout) {
  ASSERT_NO_FATAL_FAILURE(ReachStartButton());
  // Changed after the screen is up and before the press, so the film must follow the layout at the
  // moment of the press, not the one the screen was built under.
  UI_manager::Instance().isHorizontal = GetParam().horizontal;
  ASSERT_TRUE(Press(screen().Btn_Begin));
  ASSERT_NE(screen().opening.Get(), nullptr);
  EXPECT_EQ(screen().opening.Get()->name(), GetParam().film);
  EXPECT_EQ(screen().opening.Get()->transform().position(), engine::Vector3::zero());
}

// The case names become part of the test names, so they may hold only letters, digits and
// underscores and must differ from one another.
INSTANTIATE_TEST_SUITE_P(Layouts, LoadingFilmLayoutTest,
                         ::testing::Values(LayoutCase{"landscape", true, "Opening"},
                                           LayoutCase{"portrait", false, "Opening2"}),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

struct SkipCase {
  const char* name;
  int frame;          ///< frames after the start press
  int filmEndLogged;  ///< "剧情观看完毕" posts: the quest manager's end came before the skip
};

std::ostream& operator<<(std::ostream& out, const SkipCase& c) { return out << c.name; }

class LoadingSkipTest : public LoadingScreenTest, public ::testing::WithParamInterface<SkipCase> {};

}  // namespace

// Two paths lead into the tutorial: the quest manager's own moment at frame 1602 and the skip.
// Whichever comes first, the entry must happen once. Skipped at 1601, the later moment must no
// longer fire; skipped at 1602 or 1608, the entry has already happened and the press must only
// close up.
TEST_P(LoadingSkipTest, SkipEntersTheTutorialOnceHidesTheFilmAndStopsItsSound) {
  const SkipCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(ReachStartButton());
  ASSERT_TRUE(Press(screen().Btn_Begin));
  const engine::Ref<engine::GameObject> film = screen().opening;
  // Fetched now because the id is read from the screen; the source belongs to the sound manager
  // and is looked at again after the skip.
  const engine::AudioSource* sound = SoundMgr::Instance().soundSource(screen().SoundId);
  ASSERT_NE(sound, nullptr);

  Step(c.frame);
  ASSERT_TRUE(Press(screen().Btn_Anim));
  EXPECT_EQ(Calls::Count("QuestMgr::IntoTheGame"), 1);
  ASSERT_TRUE(film) << "the film is hidden, not destroyed";
  EXPECT_FALSE(film->activeSelf());
  EXPECT_EQ(sound->activeOneShots(), 0) << "the film's sound stops";
  EXPECT_EQ(ActionLogsOf("跳过剧情"), 1);
  // The press hides the film and stops its sound at once, but the screen itself is checked one
  // frame later.
  Step();
  EXPECT_FALSE(ScreenAlive());

  // Runs past the film's normal end, so that a routine left over from before the skip would show
  // itself as a second entry or an extra log post.
  RunFor(30);
  EXPECT_EQ(Calls::Count("QuestMgr::IntoTheGame"), 1) << "the tutorial is entered once per run";
  EXPECT_EQ(ActionLogsOf("剧情观看完毕"), c.filmEndLogged);
  ASSERT_TRUE(film);
  // Asking for the same film again must give the very same object. A pool that still counted it as
  // in use, or had lost it, would have to hand out another one.
  EXPECT_EQ(EffectMgr::Instance().ShowEff(LoadingUI_UICtrl::kFilm, engine::Vector3::zero(), 1.0f), film)
      << "the pool took the hidden film back at the end of its time";
}

// 1601 and 1602 are the frames on either side of the tutorial's moment, and 1608 is 26.8 s. The
// names carry an underscore because a dot is not allowed in a test name.
INSTANTIATE_TEST_SUITE_P(Moments, LoadingSkipTest,
                         ::testing::Values(SkipCase{"at10s", 600, 0}, SkipCase{"justBefore26_7s", 1601, 0},
                                           SkipCase{"at26_7s", 1602, 1}, SkipCase{"at26_8s", 1608, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoadingScreenTest, EffectsOfOthersStillReturnAfterTheSkipStoppedTheQuestManager) {
  ASSERT_NO_FATAL_FAILURE(ReachStartButton());
  int returned = 0;
  // Shown before the film starts, with a callback that counts its returns. Its two seconds are 120
  // frames: 30 until the skip, 89 just short of the end, and one more. The skip stops the quest
  // manager's routines, so the return must not depend on them.
  const engine::Ref<engine::GameObject> gold =
      EffectMgr::Instance().ShowEff("effects_Gold", {3, 0, 3}, 2.0f, [&returned] { ++returned; });
  ASSERT_TRUE(gold);
  ASSERT_TRUE(Press(screen().Btn_Begin));
  Step(30);
  ASSERT_TRUE(Press(screen().Btn_Anim));  // stops every routine of the quest manager

  Step(89);
  EXPECT_TRUE(gold->activeSelf()) << "just before its 2 s";
  EXPECT_EQ(returned, 0);
  Step();
  EXPECT_FALSE(gold->activeSelf());
  EXPECT_EQ(returned, 1);
}

// --- logo and tip ---------------------------------------------------------------

TEST_F(LoadingScreenTest, LogoAndTipFollowTheDeviceLanguage) {
  struct Case {
    engine::SystemLanguage language;
    const char* name;
    const char* tip;
    const char* logo;
  };
  constexpr const char* kEnglishTip = "Tip: Use both hands to get the most out of the game!";
  constexpr const char* kSceneLogo = "Loading/logo";
  // Tip and logo are chosen separately: Korean has its own tip but shares the English logo.
  // Traditional Chinese alone keeps the plain logo, while the other two Chinese settings get the
  // English tip and logo, as an unknown language does.
  const Case cases[] = {
      {engine::SystemLanguage::Japanese, "Japanese", "ヒント：両手で操作すると、ゲームがより面白くなります!",
       "Loading/logo-JA"},
      {engine::SystemLanguage::Korean, "Korean", "힌트: 두 손 조작 시 게임을 더욱 재밌게 플레이할 수 있답니다!",
       "Loading/logo_EN"},
      {engine::SystemLanguage::ChineseTraditional, "Traditional Chinese", "提示：雙手操作，遊戲更有趣哦!", kSceneLogo},
      {engine::SystemLanguage::ChineseSimplified, "Simplified Chinese", kEnglishTip, "Loading/logo_EN"},
      {engine::SystemLanguage::Chinese, "Chinese", kEnglishTip, "Loading/logo_EN"},
      {engine::SystemLanguage::English, "English", kEnglishTip, "Loading/logo_EN"},
      {engine::SystemLanguage::Unknown, "unknown", kEnglishTip, "Loading/logo_EN"},
  };
  for (const Case& c : cases) {
    // Set before the screen is built. No frame runs between building and reading, so tip and logo
    // must be in place as soon as the template is instantiated.
    engine::Application::SetSystemLanguage(c.language);
    ASSERT_NO_FATAL_FAILURE(Place());
    EXPECT_EQ(TextOf(screen().Txt_Tips), c.tip) << c.name;
    EXPECT_EQ(SpriteOf(screen().Img_Logo), c.logo) << c.name;
    // The extra frame lets the old screen go before the next language builds its own.
    engine::Destroy(screen().gameObject());
    Step();
  }
}

// --- floor colour ---------------------------------------------------------------

TEST_F(LoadingScreenTest, FloorColoursAreOpaqueAndOnlyForTheSixFloors) {
  struct Case {
    int floor;
    int r, g, b;  ///< 0..255; -1: no colour, the camera keeps its own
  };
  const Case cases[] = {
      {1, 0xFF, 0xBD, 0x10}, {2, 0xFF, 0x45, 0x56}, {3, 0x1B, 0xD0, 0xD1}, {4, 0x45, 0xD7, 0xFF},
      {5, 0x36, 0xCC, 0xBC}, {6, 0x07, 0x05, 0x33}, {0, -1, -1, -1},       {7, -1, -1, -1},
  };
  // Rounds instead of truncating, because a channel such as 0xBD / 255 times 255 may come out just
  // below 189 and would be cut to 188.
  const auto byte = [](float channel) { return static_cast<int>(std::lround(channel * 255.0f)); };
  for (const Case& c : cases) {
    const std::optional<engine::Color> color = LoadingUI_UICtrl::FloorColor(c.floor);
    // A negative red marks a floor without a colour. The rest is skipped, as reading a channel
    // from an empty optional is undefined.
    if (c.r < 0) {
      EXPECT_FALSE(color) << "floor " << c.floor;
      continue;
    }
    ASSERT_TRUE(color) << "floor " << c.floor;
    EXPECT_EQ(byte(color->r), c.r) << "floor " << c.floor;
    EXPECT_EQ(byte(color->g), c.g) << "floor " << c.floor;
    EXPECT_EQ(byte(color->b), c.b) << "floor " << c.floor;
    EXPECT_EQ(color->a, 1.0f) << "floor " << c.floor;
  }
}

// --- closing --------------------------------------------------------------------

TEST_F(LoadingScreenTest, ClosingDressesTheAvatarInTheWornSkinOfItsOwnLayoutOnly) {
  ExpectError("皮肤不存在");
  goodsShop cape;
  cape.goodsID = 5;
  cape.iconName = "Skin_Cape";
  cape.skinName = "Character_Cape";
  // Differs from the 0 that each case resets GoodsPreId to, so finding 3 afterwards proves that
  // closing recomputed it.
  cape.goodsPro = 3;
  ConfigMgr::Instance().goodsShopDic[cape.goodsID] = &cape;
  DSkinData owned;
  owned.SkinId = cape.goodsID;
  Record().CurrSkinDic[cape.goodsID] = owned;
  Record().SetIsOver(IsOverData::IsOverCtrlCourse, true);
  engine::GameObject& players = engine::CreateObject("Players");
  Role& avatar = players.AddComponent<Role>();
  auto& body = players.AddComponent<engine::SkinnedMeshRenderer>();
  // Joined by hand, since the avatar is put together here without its template.
  avatar.meshRenderer = &body;
  engine::GameObject& cameraObject = engine::CreateObject("Main Camera");
  cameraObject.SetTag(std::string(engine::kMainCameraTag));
  engine::Camera& camera = cameraObject.AddComponent<engine::Camera>();
  Record().CurMapLayer = 3;

  struct Case {
    const char* name;
    bool horizontal;  ///< the interface's layout; the screen is the landscape one
    int wornSkin;
    bool dressed;
    int missingLogs;
  };
  // Skin 5 has a shop row and 99 has none. The third case also wears 99 but expects no error,
  // because a landscape screen under a portrait interface must not get as far as looking the skin
  // up.
  const Case cases[] = {
      {"worn skin with a shop row", true, 5, true, 0},
      {"worn skin without a shop row", true, 99, false, 1},
      {"the other layout's screen", false, 99, false, 0},
  };
  for (const Case& c : cases) {
    // Calls, GoodsPreId and the mesh are put back for each case, so that nothing left from the
    // previous close can satisfy a check.
    Calls::Clear();
    Record().CurrSkinDic[cape.goodsID].GoodsPreId = 0;
    Record().CurrSkin = c.wornSkin;
    body.SetSharedMesh("Skin_Nor");
    UI_manager::Instance().isHorizontal = c.horizontal;
    // Log entries pile up over the cases, so only the difference counts.
    const int missingBefore = CountLogs(engine::LogType::Error, "皮肤不存在");
    ASSERT_NO_FATAL_FAILURE(Place());
    screen().SetOver(true);
    Step(25);
    ASSERT_FALSE(ScreenAlive()) << c.name;

    EXPECT_EQ(CountLogs(engine::LogType::Error, "皮肤不存在") - missingBefore, c.missingLogs) << c.name;
    EXPECT_EQ(Calls::Args("QuestMgr::LoadSkin"),
              c.dressed ? std::vector<std::string>{"Skin_Cape"} : std::vector<std::string>{})
        << c.name;
    EXPECT_EQ(Calls::Args("QuestMgr::LoadMaterial"),
              c.dressed ? std::vector<std::string>{"Character_Cape"} : std::vector<std::string>{})
        << c.name;
    // The quest manager's stand-in loads neither mesh nor material: the avatar keeps its body.
    EXPECT_EQ(body.sharedMesh(), "Skin_Nor") << c.name;
    EXPECT_EQ(camera.backgroundColor.r, LoadingUI_UICtrl::FloorColor(3)->r) << "the camera takes the floor's colour";
    // The owned goods' effects are recomputed whether or not the worn skin has a row.
    EXPECT_EQ(Record().CurrSkinDic[cape.goodsID].GoodsPreId, c.horizontal ? cape.goodsPro : 0) << c.name;
  }
}
