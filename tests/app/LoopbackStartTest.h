#pragma once
// The start-up against a log server of the test's own on 127.0.0.1, over the
// real HTTP transport. HTTP runs in real time while the test clock does not:
// the tests step frames and sleep briefly, bounded by a frame count.
#include <httplib.h>

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "engine/GameObject.h"
#include "engine/Http.h"
#include "engine/NumberText.h"
#include "engine/Scene.h"
#include "shell/VersionUI_UICtrl.h"
#include "support/TestWorld.h"

class LoopbackStartTest : public testing_world::TestWorld {
 protected:
  static constexpr int kMaxFrames = 3000;  ///< with 2 ms sleeps: a few seconds before a test gives up

  void SetUp() override {
    TestWorld::SetUp();
    engine::Http::SetTransport(engine::Http::CreateCurlTransport());
  }
  void TearDown() override {
    engine::Http::SetTransport(std::make_shared<engine::ScriptedHttp>());  // closes kept-alive connections first
    if (serverThread_.joinable()) {
      server_.stop();
      serverThread_.join();
    }
    TestWorld::TearDown();
  }

  /// Starts the server with the routes the test has added (posts get an empty answer); its base URL.
  std::string StartServer() {
    server_.Post(".*", [](const httplib::Request&, httplib::Response& res) { res.set_content("", "text/plain"); });
    const int port = server_.bind_to_any_port("127.0.0.1");
    if (port <= 0) throw std::runtime_error("could not bind a loopback port");
    serverThread_ = std::thread([this] { server_.listen_after_bind(); });
    for (int i = 0; i < 2000 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return "http://127.0.0.1:" + engine::NumberText::Int(port);
  }

  bool StepUntil(const std::function<bool()>& done) {
    for (int i = 0; i < kMaxFrames && !done(); ++i) {
      Step(1);
      if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }

  /// The update prompt while it shows.
  static VersionUI_UICtrl* Prompt() {
    VersionUI_UICtrl* prompt = engine::Scene::Get().FindObjectOfType<VersionUI_UICtrl>(/*includeInactive=*/true);
    return prompt != nullptr && prompt->gameObject().activeInHierarchy() ? prompt : nullptr;
  }

  httplib::Server server_;

 private:
  std::thread serverThread_;
};
