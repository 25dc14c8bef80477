// The libcurl transport against a real server on 127.0.0.1 (an ephemeral port).
// Transfers run in real time while the test clock does not: the tests step
// frames and sleep briefly until a request is done, bounded by a frame count.
#include <gtest/gtest.h>
#include <httplib.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/Http.h"
#include "engine/NumberText.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

constexpr int kMaxFrames = 2000;  ///< with 5 ms sleeps: about 10 s before a test gives up

struct Received {
  std::string method;
  std::string body;
  std::string contentType;
  std::string custom;
};

class HttpIntegrationTest : public TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    Http::SetTransport(Http::CreateCurlTransport());
  }

  void TearDown() override {
    // Closes curl's kept-alive connections first, or the server waits them out.
    Http::SetTransport(std::make_shared<ScriptedHttp>());
    {
      std::lock_guard lock(mutex_);
      released_ = true;
    }
    released.notify_all();
    if (serverThread_.joinable()) {
      server_.stop();
      serverThread_.join();
    }
    TestWorld::TearDown();
  }

  /// Starts the server with the handlers registered so far; returns its base URL.
  std::string StartServer() {
    const int port = server_.bind_to_any_port("127.0.0.1");
    if (port <= 0) throw std::runtime_error("could not bind a loopback port");
    serverThread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() is ignored before the accept loop runs: wait for it, bounded.
    for (int i = 0; i < 2000 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!server_.is_running()) throw std::runtime_error("the loopback server did not start");
    return "http://127.0.0.1:" + NumberText::Int(port);
  }

  bool StepUntilDone(const HttpCall& call) {
    for (int i = 0; i < kMaxFrames && !call.done(); ++i) {
      Step(1);
      if (!call.done()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return call.done();
  }

  /// Blocks a handler until the test ends (bounded, in case teardown never comes).
  void HoldUntilReleased() {
    std::unique_lock lock(mutex_);
    released.wait_for(lock, std::chrono::seconds(20), [this] { return released_; });
  }

  httplib::Server server_;
  std::mutex mutex_;
  std::condition_variable released;
  bool released_ = false;
  Received received_;  ///< written by the server thread under mutex_

 private:
  std::thread serverThread_;
};

// A port that was just bound and freed: nothing listens there.
int FreedPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  int port = -1;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
    port = ntohs(addr.sin_port);
  ::close(fd);
  return port;
}

}  // namespace

TEST_F(HttpIntegrationTest, PostDeliversItsExactBodyAndContentType) {
  server_.Post("/action_log", [this](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard lock(mutex_);
    received_ = {req.method, req.body, req.get_header_value("Content-Type"), req.get_header_value("X-Order")};
    res.set_content("accepted", "text/plain");
  });
  const std::string url = StartServer() + "/action_log";
  const std::string json =
      "{\"role_id\":12345678901234,\"action\":1,\"msg\":\"Buff\xe5\xae\x9d\xe7\xae\xb1\","
      "\"version\":\"1.0.9\",\"is_new\":0}";

  HttpCall call = Http::Send({.method = HttpMethod::Post,
                              .url = url,
                              .headers = {{"Content-Type", "application/json"}, {"X-Order", "first"}},
                              .body = json});
  ASSERT_TRUE(StepUntilDone(call));

  const HttpResponse& r = call.response();
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, "accepted");
  std::lock_guard lock(mutex_);
  EXPECT_EQ(received_.method, "POST");
  EXPECT_EQ(received_.body, json);
  EXPECT_EQ(received_.contentType, "application/json");
  EXPECT_EQ(received_.custom, "first");
}

TEST_F(HttpIntegrationTest, GetReturnsTheReplyBody) {
  const std::string reply = std::string("{\"open\":true}\n") + std::string(1, '\0') + "\xe6\x9b\xb4\xe6\x96\xb0" +
                            std::string(100000, 'x');  // more than one read's worth, a zero byte, UTF-8
  server_.Get("/version", [this, reply](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard lock(mutex_);
    received_.method = req.method;
    received_.body = req.body;
    res.set_content(reply, "application/json");
  });
  HttpCall call = Http::Send({.url = StartServer() + "/version"});
  ASSERT_TRUE(StepUntilDone(call));

  EXPECT_TRUE(call.response().ok) << call.response().error;
  EXPECT_EQ(call.response().status, 200);
  EXPECT_TRUE(call.response().body == reply) << "reply of " << call.response().body.size() << " bytes differs";
  std::lock_guard lock(mutex_);
  EXPECT_EQ(received_.method, "GET");
  EXPECT_EQ(received_.body, "");
}

// curl stops reading at the limit: a server streaming a gigabyte sends little
// of it before the request fails, with or without an announced length.
TEST_F(HttpIntegrationTest, AnAnswerOverTheLimitStopsTheTransferAndFailsAsTooLarge) {
  constexpr std::size_t kEndless = std::size_t{1} << 30;
  constexpr std::size_t kLimit = 64 * 1024;
  constexpr std::size_t kReadAtMost = std::size_t{64} << 20;  ///< far below the gigabyte, far above socket buffers
  static std::atomic<std::size_t> served{0};  // static: the server thread may still write after the test body
  const auto provide = [](std::size_t, httplib::DataSink& sink) {
    static const std::string chunk(64 * 1024, 'z');
    served += chunk.size();
    return served < kEndless && sink.write(chunk.data(), chunk.size());
  };
  server_.Get("/streamed", [provide](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider("text/plain", provide);
  });
  server_.Get("/announced", [provide](const httplib::Request&, httplib::Response& res) {
    res.set_content_provider(kEndless, "text/plain",
                             [provide](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                               return provide(offset, sink);
                             });
  });
  const std::string base = StartServer();
  for (const char* path : {"/streamed", "/announced"}) {
    served = 0;
    HttpRequest request{.url = base + path};
    request.maxResponseBytes = kLimit;
    HttpCall call = Http::Send(request);
    ASSERT_TRUE(StepUntilDone(call)) << path;
    EXPECT_FALSE(call.response().ok) << path;
    EXPECT_EQ(call.response().error, "response larger than 65536 bytes") << path;
    EXPECT_TRUE(call.response().body.empty()) << path;
    EXPECT_LT(served.load(), kReadAtMost) << path << ": the transfer went on past the limit";
  }
}

TEST_F(HttpIntegrationTest, ServerErrorCompletesAsFailedWithItsStatus) {
  server_.Get("/config.json", [](const httplib::Request&, httplib::Response& res) {
    res.status = 500;
    res.set_content("broken", "text/plain");
  });
  HttpCall call = Http::Send({.url = StartServer() + "/config.json"});
  ASSERT_TRUE(StepUntilDone(call));

  EXPECT_FALSE(call.response().ok);
  EXPECT_EQ(call.response().status, 500);
  EXPECT_FALSE(call.response().error.empty());
  EXPECT_FALSE(call.response().timedOut);
}

TEST_F(HttpIntegrationTest, RefusedConnectionCompletesAsFailed) {
  const int port = FreedPort();
  ASSERT_GT(port, 0);
  HttpCall call = Http::Send({.url = "http://127.0.0.1:" + NumberText::Int(port) + "/version"});
  ASSERT_TRUE(StepUntilDone(call));

  EXPECT_FALSE(call.response().ok);
  EXPECT_EQ(call.response().status, 0);
  EXPECT_FALSE(call.response().error.empty());
  EXPECT_FALSE(call.response().timedOut);
}

TEST_F(HttpIntegrationTest, SilentServerCompletesAsTimedOut) {
  server_.Get("/version", [this](const httplib::Request&, httplib::Response& res) {
    HoldUntilReleased();
    res.set_content("too late", "text/plain");
  });
  HttpCall call = Http::Send({.url = StartServer() + "/version", .connectTimeout = 0.3, .totalTimeout = 0.3});
  ASSERT_TRUE(StepUntilDone(call));

  EXPECT_FALSE(call.response().ok);
  EXPECT_TRUE(call.response().timedOut) << call.response().error;
  EXPECT_EQ(call.response().status, 0);
}
