// The start-up against a log server on 127.0.0.1 that misbehaves on the
// version query: it never answers, answers garbage, cuts its body, sends more
// than the size cap, or names a newer version with a hostile update text. The game keeps stepping 60 frames a
// game second, logs one line for the fault, enters the game (after the prompt's
// skip where a newer version shows it), and opens no address of the server's.
// HTTP runs in real time while the test clock does not: the tests step frames
// and sleep briefly, bounded by a frame count.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <thread>

#include "LoopbackStartTest.h"
#include "app/StartUp.h"
#include "engine/Application.h"
#include "engine/Http.h"
#include "engine/NumberText.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/UiWidgets.h"
#include "shell/Game.h"
#include "shell/GameSettings.h"
#include "shell/VersionUI_UICtrl.h"
#include "support/TestWorld.h"

using namespace testing_world;

namespace {

constexpr const char* kRequestFailed = "请求服务器失败";
constexpr std::size_t kBodyCap = 1u << 20;  ///< the answers' size cap in these tests

using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

/// A version answer for a newer version ("9.9.9" in Base64) with `content` as the update text.
std::string NewerVersion(const std::string& content) {
  return R"({"status":0,"version":"OS45Ljk=","open":true,"content":")" + content + R"("})";
}

struct Fault {
  const char* name;
  std::function<Handler(const std::atomic<bool>& released)> version;  ///< answers the version query
  const char* line;  ///< the one log line the fault leaves; nullptr: none asked
  bool prompt;       ///< a newer version: the update prompt shows and its skip enters
};

void PrintTo(const Fault& fault, std::ostream* os) { *os << fault.name; }

Handler Answer(std::string body) {
  return [body](const httplib::Request&, httplib::Response& res) { res.set_content(body, "application/json"); };
}

const Fault kFaults[] = {
    {"noAnswer",
     [](const std::atomic<bool>& released) -> Handler {
       return [&released](const httplib::Request&, httplib::Response& res) {
         // Holds the connection without a byte until the test ends (bounded).
         for (int i = 0; i < 500 && !released; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
         res.set_content("{}", "application/json");
       };
     },
     kRequestFailed, false},
    {"garbage", [](const std::atomic<bool>&) { return Answer("\x01\xff<html>not json"); }, "unreadable version answer",
     false},
    {"bodyCutMidway",
     [](const std::atomic<bool>&) -> Handler {
       return [](const httplib::Request&, httplib::Response& res) {
         // Promises 1000 bytes, sends 12 and drops the connection.
         res.set_content_provider(1000, "application/json",
                                  [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                    if (offset == 0) sink.write(R"({"status":0,)", 12);
                                    return false;
                                  });
       };
     },
     kRequestFailed, false},
    {"bodyBeyondTheCap", [](const std::atomic<bool>&) { return Answer(std::string(kBodyCap + 1, ' ')); },
     kRequestFailed, false},
    {"updateTextJavascript",
     [](const std::atomic<bool>&) { return Answer(NewerVersion("有新版本$javascript:alert(1)")); }, nullptr, true},
    {"updateTextFile", [](const std::atomic<bool>&) { return Answer(NewerVersion("有新版本$file:///etc/passwd")); },
     nullptr, true},
    {"updateTextVeryLong",
     [](const std::atomic<bool>&) { return Answer(NewerVersion("有新版本$https://" + std::string(200000, 'a'))); },
     nullptr, true},
};

class NetworkFaultTest : public LoopbackStartTest, public ::testing::WithParamInterface<Fault> {
 protected:
  void SetUp() override {
    LoopbackStartTest::SetUp();
    GameSettings settings = GameSettings::Get();
    // The silent server is given up on soon, the answering ones never (even on a loaded machine).
    settings.http.connectTimeoutSeconds = 2;
    settings.http.totalTimeoutSeconds = 2;
    settings.http.maxResponseBytes = kBodyCap;
    GameSettings::Set(settings);
    engine::Application::SetVersion("1.0.8");
  }
  void TearDown() override {
    released_ = true;  // a handler holding its answer back lets go before the server stops
    LoopbackStartTest::TearDown();
  }

  /// The fault on the version query; the logs and the configuration fetch get empty answers. Its base URL.
  std::string StartServer(const Fault& fault) {
    const std::string versionPath = GameSettings::Get().logServer.versionPath;
    server_.Get(versionPath, fault.version(released_));
    server_.Get(".*", Answer(""));
    return LoopbackStartTest::StartServer();
  }

  int LinesHolding(const std::string& text) const {
    int n = 0;
    for (const auto& entry : logs()) n += entry.text.find(text) != std::string::npos ? 1 : 0;
    return n;
  }

 private:
  std::atomic<bool> released_{false};
};

}  // namespace

TEST_P(NetworkFaultTest, TheGameGoesOnLogsTheFaultOnceEntersAndOpensNothing) {
  const Fault& fault = GetParam();
  std::string error;
  ASSERT_TRUE(app::UseLogServer(StartServer(fault), error)) << error;
  ASSERT_TRUE(app::LoadStartScene());

  if (fault.prompt) {
    ASSERT_TRUE(StepUntil([] { return Prompt() != nullptr; })) << "no update prompt for a newer version";
    EXPECT_FALSE(Game::Instance().Entered());
    EXPECT_TRUE(engine::UrlOpener::opened().empty()) << "opened before any press";
    ASSERT_NE(Prompt()->Btn_Updates.Get(), nullptr);
    Prompt()->Btn_Updates.Get()->Press();
    EXPECT_EQ(engine::UrlOpener::opened(), std::vector<std::string>{GameSettings::Get().store.updatePageUrl})
        << "the update button opens the settings' store page and nothing of the server's text";
    Prompt()->Btn_SkipUpdates.Get()->Press();
  }
  ASSERT_TRUE(StepUntil(app::GameStarted)) << "the game did not start";
  EXPECT_EQ(Game::Instance().EnterRequests(), 1);
  if (!fault.prompt) {
    EXPECT_TRUE(engine::UrlOpener::opened().empty());
  }
  if (fault.line != nullptr) {
    EXPECT_EQ(LinesHolding(fault.line), 1) << fault.line;
  }

  // A whole game second more, frame by frame: the time keeps 60 frames a second.
  Step(60);
  EXPECT_EQ(engine::Time::frameCount(), std::lround(engine::Time::time() * 60.0));
}

INSTANTIATE_TEST_SUITE_P(Faults, NetworkFaultTest, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });
