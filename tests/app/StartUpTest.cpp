// The real start-up from the start scene: the version gate against a version
// server on 127.0.0.1 (newer version: the update prompt, whose skip enters;
// same version: enters; no server: enters), up to "GameEvent_StartToGame".
// HTTP runs in real time while the test clock does not: the tests step frames
// and sleep briefly, bounded by a frame count.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "LoopbackStartTest.h"
#include "app/StartUp.h"
#include "data/ConfigMgr.h"
#include "data/IsOverData.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Http.h"
#include "engine/NumberText.h"
#include "engine/Scene.h"
#include "engine/UiWidgets.h"
#include "shell/Game.h"
#include "shell/GameLanch.h"
#include "shell/LoadingUI_UICtrl.h"
#include "shell/VersionUI_UICtrl.h"
#include "support/Calls.h"
#include "support/TestWorld.h"

using namespace testing_world;

namespace {

/// A version answer: the gate open, the server's version in Base64.
std::string VersionAnswer(const std::string& base64Version) {
  return R"({"status":0,"version":")" + base64Version + R"(","open":true,"content":"有新版本$https://s/x"})";
}

class StartUpTest : public LoopbackStartTest {
 protected:
  /// A version server answering `body` on every path; its base URL.
  std::string StartServer(const std::string& body) {
    server_.Get(".*",
                [body](const httplib::Request&, httplib::Response& res) { res.set_content(body, "application/json"); });
    return LoopbackStartTest::StartServer();
  }
};

}  // namespace

TEST_F(StartUpTest, ANewerVersionShowsTheUpdatePromptWhoseSkipEntersTheGame) {
  engine::Application::SetVersion("1.0.8");
  std::string error;
  ASSERT_TRUE(app::UseLogServer(StartServer(VersionAnswer("MS4wLjk=")), error)) << error;  // "1.0.9"
  ASSERT_TRUE(app::LoadStartScene());
  ASSERT_TRUE(StepUntil([] { return Prompt() != nullptr; })) << "no update prompt for a newer version";
  EXPECT_FALSE(Game::Instance().Entered());

  VersionUI_UICtrl* prompt = Prompt();
  ASSERT_NE(prompt->Btn_SkipUpdates.Get(), nullptr);
  prompt->Btn_SkipUpdates.Get()->Press();
  EXPECT_TRUE(Game::Instance().Entered());
  ASSERT_TRUE(StepUntil(app::GameStarted)) << "the skipped update did not start the game";
  EXPECT_EQ(Prompt(), nullptr);
}

TEST_F(StartUpTest, TheSameVersionEntersAtOnce) {
  engine::Application::SetVersion("1.0.9");
  std::string error;
  ASSERT_TRUE(app::UseLogServer(StartServer(VersionAnswer("MS4wLjk=")), error)) << error;
  ASSERT_TRUE(app::LoadStartScene());
  ASSERT_TRUE(StepUntil(app::GameStarted));
  EXPECT_EQ(Prompt(), nullptr) << "the prompt showed for the installed version";
  EXPECT_EQ(Game::Instance().EnterRequests(), 1);
}

TEST_F(StartUpTest, WithoutAServerTheGameStartsAfterTheFailedQuery) {
  std::string error;
  ASSERT_TRUE(app::UseLogServer("http://127.0.0.1:9", error)) << error;  // the discard port: nothing answers
  ExpectError("Couldn't connect");                                       // the action logs of the start-up fail too
  ASSERT_TRUE(app::LoadStartScene());
  ASSERT_TRUE(StepUntil(app::GameStarted));
  EXPECT_EQ(Prompt(), nullptr);
  EXPECT_TRUE(GameLanch::Instance().GateStarted());
}

TEST(StartUpOptions, LogServerAddressesAreCheckedBeforeUse) {
  const char* bad[] = {"127.0.0.1:80",   "ftp://h:1",   "http://:80",   "http://h:0",
                       "http://h:99999", "http://h:8x", "http://u@h:1", "http://h/p:1"};
  for (const char* url : bad) {
    std::string error;
    EXPECT_FALSE(app::UseLogServer(url, error)) << url;
    EXPECT_FALSE(error.empty()) << url;
  }
}

// --- the unattended start of `school` ------------------------------------------------

namespace {

class HeadlessStartTest : public TestWorld {
 protected:
  static bool LoadingUp() { return engine::Scene::Get().FindObjectOfType<LoadingUI_UICtrl>() != nullptr; }
  static bool BeginShown() {
    const LoadingUI_UICtrl* loading = engine::Scene::Get().FindObjectOfType<LoadingUI_UICtrl>();
    return loading != nullptr && loading->Btn_Begin.Get() != nullptr &&
           loading->Btn_Begin.Get()->gameObject().activeInHierarchy();
  }
  /// Frames until `done`, pressing the start buttons as `school` does; -1 when it never came.
  int FramesUntil(const std::function<bool()>& done, bool pressBegin, bool skipFilm, int limit = 3600) {
    app::StartWatch watch(pressBegin, skipFilm);
    for (int frame = 0; frame < limit; ++frame) {
      if (done()) return frame;
      Step();
      watch.PressStartButtons();
    }
    return done() ? limit : -1;
  }
};

}  // namespace

TEST_F(HeadlessStartTest, ANewPlayerWaitsOnTheStartButtonAndSkippingTheFilmEntersTheTutorialOnce) {
  ASSERT_TRUE(app::LoadStartScene());
  ASSERT_GE(FramesUntil(app::GameStarted, false, false), 0) << "the game never started";
  EXPECT_NE(app::StatusLine().find("| panels MainUI"), std::string::npos) << app::StatusLine();
  ASSERT_GE(FramesUntil(BeginShown, false, false), 0) << "a first run must offer the start button";
  RunFor(2);
  EXPECT_TRUE(LoadingUp()) << "the screen waits for the player";

  ASSERT_GE(FramesUntil([] { return !LoadingUp(); }, false, true, 120), 0) << "skipping did not close the screen";
  EXPECT_EQ(Calls::Count("QuestMgr::IntoTheGame"), 1);
  const std::string line = app::StatusLine();
  EXPECT_NE(line.find("| loading - |"), std::string::npos) << line;
  EXPECT_NE(line.find("| money 50 |"), std::string::npos) << line;
  EXPECT_NE(line.find("| floor 1 |"), std::string::npos) << line;
  const std::string built = "| built 0/" + std::to_string(ConfigMgr::Instance().GetMaxBuildCount(1)) + " 0% | sites 0";
  EXPECT_NE(line.find(built + " | income 0/s shown 0/s | avatar idle 0"), std::string::npos)
      << line << "\nshould hold: " << built << ", then no income yet and the avatar standing idle with no cubes";
  EXPECT_NE(line.find("| avatar idle 0 | lift 0 0 +0 | drones 0/0"), std::string::npos) << line;
  EXPECT_TRUE(line.ends_with(
      "| drones 0/0 | pickups 0 | students 0 (queue 0, class 0, place 0, away 0) | limits 0 | vips 0+0 | boss - | "
      "guard - | quests - | research -"))
      << line;
}

TEST_F(HeadlessStartTest, APlayerPastTheFilmNeverSeesTheStartButton) {
  ASSERT_TRUE(app::LoadStartScene());
  ASSERT_GE(FramesUntil(app::GameStarted, false, false), 0);
  // As a returning player's progress has it; the floor's students are not in place yet.
  ConfigMgr::Instance()._gdata.SetIsOver(IsOverData::IsOverCtrlCourse, true);
  bool offered = false;
  const int frames = FramesUntil(
      [&] {
        offered = offered || BeginShown();
        return app::GameStarted() && !LoadingUp();
      },
      false, false);
  ASSERT_GE(frames, 0) << "the loading screen never closed";
  EXPECT_FALSE(offered);
  EXPECT_EQ(Calls::Count("QuestMgr::IntoTheGame"), 0);
}

TEST_F(HeadlessStartTest, WithoutAStartTheDeadlinePassesAtSixtySeconds) {
  // A start scene without a launcher: nothing ever starts the game.
  app::StartWatch watch(false, false);
  RunFor(59.9);
  EXPECT_FALSE(watch.DeadlinePassed());
  RunFor(0.2);
  EXPECT_TRUE(watch.DeadlinePassed());

  ASSERT_TRUE(app::LoadStartScene());
  ASSERT_GE(FramesUntil(app::GameStarted, false, false), 0);
  EXPECT_FALSE(watch.DeadlinePassed()) << "a started game is past the watch";
}

TEST_F(HeadlessStartTest, OnceTheGameHasStartedAndTheScreenClosedTheWatchLooksNoMore) {
  app::StartWatch watch(/*pressBegin=*/true, /*skipFilm=*/true);
  ASSERT_TRUE(app::LoadStartScene());
  int frames = 0;
  for (; frames < 3600 && !(app::GameStarted() && !LoadingUp()); ++frames) {
    Step();
    watch.PressStartButtons();
    EXPECT_FALSE(watch.DeadlinePassed());
  }
  ASSERT_LT(frames, 3600) << "the unattended start did not end";

  // Were it still searching, it would see these: a game object that has not
  // started, and a loading screen with its start button up.
  engine::Scene::Get().Destroy(Game::Instance().gameObject());
  Step();
  RunFor(app::kStartDeadlineSeconds);
  EXPECT_FALSE(watch.DeadlinePassed()) << "the watch looked for the game again";
  engine::GameObject& screen = engine::CreateObject("LoadingUI");
  engine::GameObject& begin = engine::CreateObject("Btn_Begin", &screen.transform());
  engine::Button& button = begin.AddComponent<engine::Button>();
  int pressed = 0;
  button.onClick.AddListener([&pressed] { ++pressed; });
  screen.AddComponent<LoadingUI_UICtrl>().Btn_Begin = &button;
  Step();
  watch.PressStartButtons();
  EXPECT_EQ(pressed, 0) << "the watch looked for the loading screen again";
}
