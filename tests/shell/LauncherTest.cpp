// The launcher: the order in which it composes the game, the version gate that
// runs once however many ask, the error log hook, and Game's once-only entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/ConfigMgr.h"
#include "engine/Application.h"
#include "engine/Audio.h"
#include "engine/Http.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "hud/MainUI_UICtrl.h"
#include "shell/Game.h"
#include "shell/GameLanch.h"
#include "shell/GameSettings.h"
#include "shell/PrefsConst.h"
#include "shell/PrefsMgr.h"
#include "shell/ShortTypeName.h"
#include "shell/UI_manager.h"
#include "support/Launcher.h"
#include "support/TestWorld.h"
#include "world/Role.h"

using namespace testing_world;

namespace {

constexpr const char* kHost = "logs.test";

// Gives the game a log server to talk to. It copies the current settings and changes three fields,
// so the rest stay as they were. The tests call it before MakeLauncher, so the launcher already
// finds the server when it is created.
void UseLogServer() {
  GameSettings settings = GameSettings::Get();
  settings.logServer.scheme = "http";
  settings.logServer.host = kHost;
  settings.logServer.logPort = 1030;
  GameSettings::Set(settings);
}

/// Requests sent so far whose address ends with `path`.
int RequestsTo(const std::string& path) {
  // The count runs over all requests since the scripted transport began recording, so a test that
  // cares about a later part takes the count before it and compares the difference. An address
  // with anything after the path does not match.
  int n = 0;
  for (const auto& request : engine::Http::scripted()->requests()) n += request.url.ends_with(path) ? 1 : 0;
  return n;
}

class LauncherTest : public TestWorld {};

}  // namespace

// The order is part of the contract here: the component list must match exactly, so adding,
// removing or moving a manager means changing this list too.
TEST_F(LauncherTest, CreationAddsTheManagersInTheirOrderAndTheConfigurationOnItsOwnObject) {
  engine::GameObject& launcher = MakeLauncher();
  std::vector<std::string> onLauncher;
  for (const auto& component : launcher.components())
    if (component.get() != &launcher.transform() && !dynamic_cast<const engine::AudioSource*>(component.get()))
      onLauncher.push_back(ShortTypeName(typeid(*component)));  // the sound manager's own sources aside
  EXPECT_EQ(onLauncher, (std::vector<std::string>{"GameLanch", "ResMgr", "EffectMgr", "SoundMgr", "DayMgr", "AdMgr",
                                                  "InsertADMgr", "EventMgr", "LevelMgr", "UI_manager", "UIEventMgr",
                                                  "QuestMgr", "ExpressionMgr", "Game"}));

  // The player id made by AdMgr::Init is the first use of the configuration manager.
  std::vector<std::string> created;
  // The list is used as the order of creation across all objects, because ConfigMgr sits on an
  // object of its own and is not in the launcher's list. Empty slots are skipped before the type
  // is read.
  for (const engine::Component* c : engine::Scene::Get().AllComponents())
    if (c != nullptr && !dynamic_cast<const engine::Transform*>(c)) created.push_back(ShortTypeName(typeid(*c)));
  // A missing name gives end(). If ConfigMgr were missing, the second comparison below would fail;
  // AdMgr and InsertADMgr are already proved present by the exact list above.
  const auto at = [&](const std::string& name) { return std::find(created.begin(), created.end(), name); };
  EXPECT_LT(at("AdMgr"), at("ConfigMgr"));
  EXPECT_LT(at("ConfigMgr"), at("InsertADMgr"));
  EXPECT_NE(&ConfigMgr::Instance().gameObject(), &launcher);
  EXPECT_FALSE(ConfigMgr::Instance().RoleId.empty());

  const GameLanch& lanch = *launcher.GetComponent<GameLanch>();
  EXPECT_NE(lanch.fSMManager, nullptr);
  EXPECT_NE(lanch.classMgr, nullptr);
  EXPECT_EQ(engine::Time::targetFrameRate(), 60);
  EXPECT_EQ(engine::Application::sleepTimeout(), engine::Application::kNeverSleep);
  EXPECT_FALSE(lanch.GateStarted()) << "the gate waits for the launcher's start";
}

// Three askers meet one gate: the stored agreement, the launcher's own start during Step, and the
// later agreement. The version query and the entry must happen once, while both consent values are
// still passed on in order.
TEST_F(LauncherTest, TheGateRunsOnceForTheLauncherAndTheConsentAndEntersOnce) {
  UseLogServer();
  // The handler is set before the launcher exists, so the gate's first query already gets this
  // answer.
  engine::Http::scripted()->SetHandler([](const engine::HttpRequest&) {
    return engine::HttpResponse::Answer(200, R"({"status":0,"version":"MS4w","open":false,"content":""})");
  });
  engine::GameObject& launcher = MakeLauncher();
  GameLanch& lanch = *launcher.GetComponent<GameLanch>();
  lanch.InitSDKAndStartGame("false");  // a stored agreement, before the launcher's start
  Step(2);
  lanch.InitSDKAndStartGame("true");  // the player agrees later
  RunFor(1);
  EXPECT_EQ(RequestsTo("/version"), 1) << "one version query for every asker";
  EXPECT_EQ(lanch.ConsentValues(), (std::vector<std::string>{"false", "true"})) << "each agreement is forwarded";
  EXPECT_TRUE(Game::Instance().Entered());
  EXPECT_EQ(Game::Instance().EnterRequests(), 1);
}

TEST_F(LauncherTest, TheErrorHookPostsErrorsAndExceptionsAndDropsOnlyAnImmediateRepeat) {
  UseLogServer();
  engine::Http::scripted()->SetHandler(
      [](const engine::HttpRequest&) { return engine::HttpResponse::Answer(200, ""); });
  GameLanch& lanch = *MakeLauncher().GetComponent<GameLanch>();
  ConfigMgr::Instance().RoleId = "17672256001234";
  // Taken after the launcher is made, so that requests from its creation do not count.
  const int before = RequestsTo("/error_log");

  ExpectError("A");
  ExpectError("B");
  // A report is compared with the one just before it, not with all earlier ones. The first A is
  // posted, the second dropped, B posted, and the last A posted again because B came between:
  // three in all.
  engine::Log::Error("A");
  engine::Log::Error("A");
  engine::Log::Error("B");
  engine::Log::Error("A");
  EXPECT_EQ(RequestsTo("/error_log") - before, 3) << "A, A, B, A posts A, B and A";
  // The message is the type, the text and the stack trace, parted by line breaks. The trace is
  // empty here, so the text ends with a break; the exception below fills all three parts.
  EXPECT_EQ(lanch.msg, "Error\nA\n");
  EXPECT_TRUE(ConfigMgr::Instance().haveError);

  engine::Log::Warning("w");
  ExpectError("assert-x");
  engine::Log::Assertion("assert-x");
  engine::Log::Info("i");
  EXPECT_EQ(RequestsTo("/error_log") - before, 3) << "warnings, assertions and plain messages are not posted";
  ExpectError("boom");
  engine::Log::Exception("boom", "at Main()");
  EXPECT_EQ(lanch.msg, "Exception\nboom\nat Main()");
  EXPECT_EQ(RequestsTo("/error_log") - before, 4);
}

// The hook posts errors, so a failed post that was logged as an error would be posted again, fail
// again and go on without end. The repeat check would not stop the first round, as the failure's
// text differs from "first". Logging it as a warning breaks the circle.
TEST_F(LauncherTest, AFailedErrorReportIsAWarningAndNeverReportedAgain) {
  UseLogServer();
  engine::Http::scripted()->SetHandler([](const engine::HttpRequest& request) {
    return request.url.ends_with("/error_log") ? engine::HttpResponse::Failure("server down")
                                               : engine::HttpResponse::Answer(200, "");
  });
  MakeLauncher();
  ConfigMgr::Instance().RoleId = "17672256001234";
  ExpectError("first");
  engine::Log::Error("first");
  // Gives the failed answer time to arrive and a second report time to be sent, if there were one.
  RunFor(2);
  EXPECT_EQ(RequestsTo("/error_log"), 1) << "the failure of the report was reported again";
  EXPECT_EQ(CountLogs(engine::LogType::Warning, "server down"), 1);
}

// Both calls come before a frame has run, so the second arrives while the first has not finished
// loading. With the gate's own request the counter reaches 3, yet only one main screen and one
// role may exist.
TEST_F(LauncherTest, EnteringTwiceInOneFrameStartsOneLoadAndOneGame) {
  MakeLauncher(/*withLoad=*/true);
  Game& game = Game::Instance();
  game.EnterGame();
  game.EnterGame();  // the prompt's skip, pressed twice before the prompt is gone
  RunFor(2);
  EXPECT_TRUE(game.Started());
  EXPECT_EQ(game.EnterRequests(), 3) << "the gate, without a server, asked too";
  EXPECT_EQ(engine::Scene::Get().FindObjectsOfType<MainUI_UICtrl>().size(), 1u);
  EXPECT_EQ(engine::Scene::Get().FindObjectsOfType<Role>().size(), 1u);
  // The main screen is drawn below every other panel of its layer.
  const MainUI_UICtrl* main = engine::Scene::Get().FindObjectOfType<MainUI_UICtrl>();
  // Stops the test here if the screen is missing, since the next lines use the pointer.
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->transform().parent(), UI_manager::Instance().OneCanvas.Get());
  // Siblings are drawn in index order, so index 0 lies beneath the others.
  EXPECT_EQ(main->transform().GetSiblingIndex(), 0);
}
