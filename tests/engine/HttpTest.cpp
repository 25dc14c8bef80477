// The HTTP client over the scripted transport: when completions come, in what
// order, what the transport was given, and what a reset drops.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Http.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// One observation: a label with the frame and step it was made in. The defaulted equality compares
// all three, so one EXPECT_EQ can check a whole trace for content, timing and order.
struct Event {
  std::string what;
  int frame;
  int step;
  friend bool operator==(const Event&, const Event&) = default;
};

// gtest picks this up to print a mismatching trace readably instead of as raw bytes.
std::ostream& operator<<(std::ostream& os, const Event& e) {
  return os << "{" << e.what << " frame " << e.frame << " step " << e.step << "}";
}

// Points at the running fixture's trace. It is null outside SetUp and TearDown, and Note does not
// check it, so nothing may call Note when no HttpTest is running.
std::vector<Event>* gTrace = nullptr;

// Stamps the label with the frame and step current at the call, so it has to be called from the
// very code whose timing is under test.
void Note(std::string what) { gTrace->push_back({std::move(what), Time::frameCount(), Engine::currentStep()}); }

// Sends one request from its first OnFrame (step 4), and notes what it sees of it in later frames.
class Sender : public Component {
 public:
  std::string url = "https://config.test/x";
  HttpCall call;
  void OnFrame() override {
    // A default-made HttpCall is not valid, which doubles as the "not sent yet" flag. Once the
    // call is done neither branch applies and the sender stays silent.
    if (!call.valid()) {
      call = Http::Send({.url = url}, [](const HttpResponse& r) { Note("callback " + r.body); });
      Note("sent");
    } else if (!call.done()) {
      Note("pending");
    }
  }
};

// Takes the call by value, so the coroutine frame holds its own handle while suspended. A
// reference could outlive the object that owns the call.
Routine Await(HttpCall call) {
  HttpResponse r = co_await call;
  Note("resumed " + r.body);
}

// Has no behaviour of its own; it only gives the awaiting routine an owner other than the sender.
class Waiter : public Component {};

// Reports every request as ended at its first Poll: the network answering at once.
class InstantTransport final : public HttpTransport {
 public:
  // Only remembers the id. The answer is made in Poll, so nothing completes inside Send.
  void Start(std::uint64_t id, const HttpRequest&) override { started_.push_back(id); }
  // Answers the ids in the order they were started, then forgets them, so each request is reported
  // finished once.
  std::vector<HttpFinished> Poll() override {
    std::vector<HttpFinished> out;
    for (auto id : started_) out.push_back({id, HttpResponse::Answer(200, "instant")});
    started_.clear();
    return out;
  }
  void Shutdown() override { started_.clear(); }

 private:
  std::vector<std::uint64_t> started_;
};

class HttpTest : public TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    gTrace = &trace;
  }
  // The base goes first, while gTrace still points at the vector, so a Note made during its
  // teardown still has somewhere to write.
  void TearDown() override {
    TestWorld::TearDown();
    gTrace = nullptr;
  }
  // Throws when no scripted transport is installed, so the test fails with a message instead of
  // dereferencing null. Ask again after Engine::Reset rather than keeping the reference.
  ScriptedHttp& scripted() {
    ScriptedHttp* s = Http::scripted();
    if (!s) throw std::runtime_error("the scripted transport is not installed");
    return *s;
  }

  std::vector<Event> trace;
};

}  // namespace

TEST_F(HttpTest, TheTestWorldInstallsTheScriptedTransport) {
  ASSERT_NE(Http::scripted(), nullptr);
  EXPECT_TRUE(scripted().requests().empty());
}

// A request sent in step 4 of frame N completes at the start of step 5 of
// frame N+1: its callback first, then the routine awaiting it, in that step.
// The instant transport reports the answer already in frame N's step 5.
TEST_F(HttpTest, CompletesOneFrameLaterAtTheStartOfStep5) {
  // The scripted pass has to come first: the instant pass replaces the transport, and nothing in
  // the loop puts the scripted one back.
  for (bool instant : {false, true}) {
    SCOPED_TRACE(instant ? "answered at once" : "scripted, one frame");
    trace.clear();
    if (instant)
      Http::SetTransport(std::make_shared<InstantTransport>());
    else
      scripted().Reply("https://config.test/x", HttpResponse::Answer(200, "ok"));
    const std::string body = instant ? "instant" : "ok";

    GameObject& obj = CreateObject("sender");
    Sender& sender = obj.AddComponent<Sender>();
    Waiter& waiter = obj.AddComponent<Waiter>();
    Step(1);  // the sender starts and sends in its first frame
    ASSERT_TRUE(sender.call.valid());
    // Read after Step returns, the count is still that of the frame just run, so it equals the
    // frame noted with "sent".
    const int sent = Time::frameCount();
    waiter.StartRoutine(Await(sender.call));
    EXPECT_FALSE(sender.call.done()) << "completed in the frame it was sent in";
    // One frame would be enough for completion. The second shows that nothing more is noted: no
    // late "pending", no repeated callback or resume.
    Step(2);

    // If the request went out in frame 7, the trace reads: sent 7/4, pending 8/4, callback 8/5,
    // resumed 8/5. "pending" still appears in frame 8 because OnFrame runs in step 4, ahead of the
    // completions in step 5.
    const std::vector<Event> expected = {{"sent", sent, 4},
                                         {"pending", sent + 1, 4},
                                         {"callback " + body, sent + 1, 5},
                                         {"resumed " + body, sent + 1, 5}};
    EXPECT_EQ(trace, expected);
    EXPECT_TRUE(sender.call.response().ok);
    Destroy(obj);
    Step(1);
  }
}

TEST_F(HttpTest, CallbacksRunInTheOrderTheRepliesArrive) {
  auto& s = scripted();
  // The latencies are chosen so that arrival order differs from both send order and script order.
  // The first request for /q takes q1 (2 frames) and the second takes q2 (1 frame), so the later
  // request finishes first. The third finds the queue empty and falls through to the handler.
  s.Reply("https://a.test/slow", HttpResponse::Answer(200, "slow"), HttpLatency::Frames(3));
  s.Reply("https://a.test/q", HttpResponse::Answer(200, "q1"), HttpLatency::Frames(2));
  s.Reply("https://a.test/q", HttpResponse::Answer(200, "q2"), HttpLatency::Frames(1));
  s.Reply("https://a.test/fast", HttpResponse::Answer(404, "gone"));
  s.SetHandler([](const HttpRequest& r) { return HttpResponse::Answer(200, "handled " + r.url); },
               HttpLatency::Frames(2));

  std::vector<std::string> order;
  // A 404 still carries its body but is not ok, so "gone" shows up with the failed suffix.
  auto note = [&order](const HttpResponse& r) { order.push_back(r.body + (r.ok ? "" : " (failed)")); };
  for (const char* url : {"https://a.test/slow", "https://a.test/q", "https://a.test/q", "https://a.test/fast",
                          "https://a.test/q", "https://a.test/other"})
    Http::Send({.url = url}, note);

  Step(1);
  // Both are due in the first frame. They tie, and the one sent earlier, q2, is called first.
  EXPECT_EQ(order, (std::vector<std::string>{"q2", "gone (failed)"}));
  Step(1);
  // Three replies fall due in frame 2, again called in the order their requests were sent. Only
  // the three-frame "slow" is left for the next frame.
  EXPECT_EQ(order, (std::vector<std::string>{"q2", "gone (failed)", "q1", "handled https://a.test/q",
                                             "handled https://a.test/other"}))
      << "one URL's queued replies go out in queue order; the handler answers once the queue is empty";
  Step(1);
  EXPECT_EQ(order.back(), "slow");
  EXPECT_EQ(order.size(), 6u);
  EXPECT_EQ(Http::pendingCount(), 0u);
}

TEST_F(HttpTest, RecordsExactlyWhatWasSent) {
  // The zero byte is added as its own string because a literal converted from a char pointer would
  // end there. A client treating the body as a C string would lose "tail".
  const std::string body =
      std::string("{\"msg\":\"Buff\xe5\xae\x9d\xe7\xae\xb1\",\"x\":1}") + std::string(1, '\0') + "tail";
  HttpRequest post{.method = HttpMethod::Post,
                   .url = "https://logs.test:1030/action_log",
                   .headers = {{"Content-Type", "application/json"}, {"X-B", "2"}, {"X-A", ""}},
                   .body = body,
                   .connectTimeout = 2,
                   .totalTimeout = 3};
  Http::Send(post);
  Http::Send({.url = "https://logs.test:1030/version"});
  // Announced beforehand because the refusal logs an error, which would otherwise fail the test.
  ExpectError("refused");
  Http::Send({.url = "ftp://logs.test/x"});

  // No frame has been stepped yet: the transport is given a request during Send, not at the next
  // frame.
  const auto& sent = scripted().requests();
  ASSERT_EQ(sent.size(), 2u) << "a refused request must not reach the transport";
  EXPECT_EQ(sent[0].method, HttpMethod::Post);
  EXPECT_EQ(sent[0].url, post.url);
  ASSERT_EQ(sent[0].headers.size(), 3u);
  // Compared by index, so the order given by the caller must survive. X-B before X-A would expose
  // sorting, and the empty value must not drop its header.
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(sent[0].headers[i].name, post.headers[i].name) << "header " << i;
    EXPECT_EQ(sent[0].headers[i].value, post.headers[i].value) << "header " << i;
  }
  EXPECT_EQ(sent[0].body, body);
  EXPECT_EQ(sent[0].totalTimeout, 3);
  EXPECT_EQ(sent[1].method, HttpMethod::Get);
  EXPECT_EQ(sent[1].connectTimeout, 5) << "default connect timeout";
  EXPECT_EQ(sent[1].totalTimeout, 10) << "default total timeout";
}

// Whatever cannot be sent safely fails in the next frame, logged, and never reaches the transport.
TEST_F(HttpTest, RefusesWhatCannotBeSentSafely) {
  struct Case {
    const char* name;
    HttpRequest request;
  };
  // Some cases aim at a particular shortcut. "httpx" starts with "http", so a bare prefix test
  // would let it through. The line break in the value would end that header and start a second
  // one, Host.
  const Case cases[] = {
      {"no scheme", {.url = "logs.test:1030/version"}},
      {"empty URL", {.url = ""}},
      {"file scheme", {.url = "file:///etc/passwd"}},
      {"ftp scheme", {.url = "ftp://logs.test/x"}},
      {"scheme only as a prefix", {.url = "httpx://logs.test/"}},
      {"line break in a header value", {.url = "https://a.test/", .headers = {{"X-A", "1\r\nHost: b.test"}}}},
      {"colon in a header name", {.url = "https://a.test/", .headers = {{"X:A", "1"}}}},
      {"empty header name", {.url = "https://a.test/", .headers = {{"", "1"}}}},
  };
  ExpectError("refused");
  for (const Case& c : cases) {
    bool called = false;
    // The callback captures a local of this iteration by reference, so the Step below must
    // complete the call before the iteration ends.
    HttpCall call = Http::Send(c.request, [&called](const HttpResponse&) { called = true; });
    // Even a refusal decided inside Send is reported a frame later, so callers never have their
    // callback run before Send returns.
    EXPECT_FALSE(call.done()) << c.name << ": completed inside Send";
    Step(1);
    EXPECT_TRUE(call.done()) << c.name;
    EXPECT_TRUE(called) << c.name;
    EXPECT_FALSE(call.response().ok) << c.name;
    EXPECT_EQ(call.response().status, 0) << c.name;
    EXPECT_FALSE(call.response().error.empty()) << c.name;
  }
  // Has to come before the upper-case request below, which is accepted and therefore recorded.
  EXPECT_TRUE(scripted().requests().empty());

  // Upper-case schemes are still http.
  scripted().Reply("HTTPS://a.test/", HttpResponse::Answer(200, "fine"));
  HttpCall upper = Http::Send({.url = "HTTPS://a.test/"});
  Step(1);
  EXPECT_TRUE(upper.response().ok);
}

// With neither a queued reply nor a handler the call fails instead of staying pending, so a test
// that forgot to script a URL gets a clear error.
TEST_F(HttpTest, UnscriptedRequestFailsInTheNextFrame) {
  HttpCall call = Http::Send({.url = "https://nobody.test/"});
  Step(1);
  ASSERT_TRUE(call.done());
  EXPECT_FALSE(call.response().ok);
  EXPECT_EQ(call.response().error, "no scripted reply");
}

// Seconds of latency count on the clock; a reply slower than the request's
// total timeout turns into a timeout at that moment. Looked at just before and after.
TEST_F(HttpTest, LatencyInSecondsAndTimeouts) {
  scripted().Reply("https://a.test/half", HttpResponse::Answer(200, "half"), HttpLatency::Seconds(0.5));
  // The latency lies far beyond the 0.25 s limit of its request, so only the timeout can end it.
  // The other request keeps the default limit of 10 s, which its 0.5 s stays well under.
  scripted().Reply("https://a.test/never", HttpResponse::Answer(200, "late"), HttpLatency::Seconds(1e6));
  HttpCall half = Http::Send({.url = "https://a.test/half"});
  HttpCall never = Http::Send({.url = "https://a.test/never", .totalTimeout = 0.25});

  // Frames last 1/60 s: 14 of them fall just short of 0.25 s and the 15th reaches it. The same
  // split around frame 30 brackets 0.5 s below.
  Step(14);  // 0.2333 s
  EXPECT_FALSE(never.done());
  Step(1);  // 0.25 s
  ASSERT_TRUE(never.done()) << "the timeout must end the request";
  EXPECT_TRUE(never.response().timedOut);
  EXPECT_FALSE(never.response().ok);
  // Nothing of the scripted 200 "late" may show in a timed-out response.
  EXPECT_EQ(never.response().status, 0);
  EXPECT_EQ(never.response().body, "");

  Step(14);  // 0.4833 s
  EXPECT_FALSE(half.done());
  Step(1);  // 0.5 s
  ASSERT_TRUE(half.done());
  EXPECT_EQ(half.response().body, "half");
  EXPECT_FALSE(half.response().timedOut);
}

// A body over the request's limit fails like any failure, whatever the transport carried.
TEST_F(HttpTest, AnAnswerLongerThanTheLimitFailsAsTooLarge) {
  struct Case {
    const char* name;
    std::size_t limit;
    HttpResponse answer;
    bool ok;
    const char* error;
    int status;
  };
  const std::size_t kDefault = HttpRequest::kDefaultMaxResponseBytes;
  // The limit is inclusive: 4 bytes pass under a limit of 4, 5 bytes fail. Zero is a real limit
  // that only an empty body meets, not a way to switch the check off. A response over the limit
  // keeps its HTTP status, and for the 503 page the size error is the one reported. The default is
  // 4 * 1024 * 1024 = 4194304 bytes.
  const Case cases[] = {
      {"at the limit", 4, HttpResponse::Answer(200, "1234"), true, "", 200},
      {"one byte over", 4, HttpResponse::Answer(200, "12345"), false, "response larger than 4 bytes", 200},
      {"an error page over it", 4, HttpResponse::Answer(503, "unavailable"), false, "response larger than 4 bytes",
       503},
      {"empty under a zero limit", 0, HttpResponse::Answer(204, ""), true, "", 204},
      {"the default limit", kDefault, HttpResponse::Answer(200, std::string(kDefault + 1, 'x')), false,
       "response larger than 4194304 bytes", 200},
  };
  for (const Case& c : cases) {
    // One reply is queued per pass and used up by that pass's request, so the shared URL cannot
    // mix up the cases.
    scripted().Reply("https://a.test/big", c.answer);
    HttpRequest request{.url = "https://a.test/big"};
    request.maxResponseBytes = c.limit;
    HttpCall call = Http::Send(request);
    Step(1);
    ASSERT_TRUE(call.done()) << c.name;
    EXPECT_EQ(call.response().ok, c.ok) << c.name;
    EXPECT_EQ(call.response().error, c.error) << c.name;
    EXPECT_EQ(call.response().status, c.status) << c.name;
    if (!c.ok) {
      EXPECT_TRUE(call.response().body.empty()) << c.name << ": the body is dropped";
    }
  }
}

// A plain TEST, since Excerpt works on its argument alone and needs no world or transport.
TEST(HttpExcerpt, ALongBodyIsCutToItsFirstBytesAndItsLength) {
  const std::string shortBody(Http::kExcerptBytes, 'a');
  EXPECT_EQ(Http::Excerpt(shortBody), shortBody) << "a short body is its own excerpt";
  // 50 << 20 is 52428800, the length the excerpt must report even though it shows only the first
  // bytes.
  const std::string longBody(50u << 20, 'b');
  EXPECT_EQ(Http::Excerpt(longBody), std::string(Http::kExcerptBytes, 'b') + "... (52428800 bytes)");
  // "宝" is three bytes: one that would straddle the cut is left out whole.
  const std::string text = std::string(Http::kExcerptBytes - 1, 'c') + "\xe5\xae\x9d" + "tail";
  // A cut at exactly kExcerptBytes would keep one byte of the three. The excerpt therefore ends a
  // byte short, while the count in brackets still covers the full text.
  EXPECT_EQ(Http::Excerpt(text),
            std::string(Http::kExcerptBytes - 1, 'c') + "... (" + std::to_string(text.size()) + " bytes)");
}

TEST_F(HttpTest, CallbackThatThrowsIsLoggedAndOthersStillRun) {
  scripted().SetHandler([](const HttpRequest&) { return HttpResponse::Answer(200, ""); });
  int after = 0;
  ExpectError("threw: bad reply");
  // Sent first, so its callback runs before the second one in the same frame. The exception must
  // not stop the remaining completions.
  Http::Send({.url = "https://a.test/1"}, [](const HttpResponse&) { throw std::runtime_error("bad reply"); });
  HttpCall second = Http::Send({.url = "https://a.test/2"}, [&after](const HttpResponse&) { ++after; });
  Step(1);
  EXPECT_EQ(after, 1);
  EXPECT_TRUE(second.done());
}

// A request sent from a callback is a new request: it completes in a later frame.
TEST_F(HttpTest, RequestSentFromACallbackCompletesNextFrame) {
  scripted().SetHandler([](const HttpRequest& r) { return HttpResponse::Answer(200, r.url); });
  HttpCall inner;
  // The returned call is discarded here and the callback still runs, so dropping the handle does
  // not cancel a request.
  Http::Send({.url = "https://a.test/outer"},
             [&inner](const HttpResponse&) { inner = Http::Send({.url = "https://a.test/inner"}); });
  Step(1);
  ASSERT_TRUE(inner.valid());
  // The handler could answer at once, yet the inner request waits a frame. Otherwise a callback
  // that always sends again could keep one frame from ending.
  EXPECT_FALSE(inner.done());
  Step(1);
  EXPECT_TRUE(inner.done());
}

TEST_F(HttpTest, ReplacingTheTransportFailsWhatItCarried) {
  // Five frames of latency keep the request in flight while the transport is swapped. The new
  // transport was never given this request and cannot answer it.
  scripted().Reply("https://a.test/", HttpResponse::Answer(200, "ok"), HttpLatency::Frames(5));
  HttpCall call = Http::Send({.url = "https://a.test/"});
  Http::SetTransport(std::make_shared<InstantTransport>());
  Step(1);
  ASSERT_TRUE(call.done()) << "a request of the old transport must not hang";
  EXPECT_FALSE(call.response().ok);
  EXPECT_EQ(call.response().error, "transport replaced");
}

// The test world's reset: requests in flight are dropped without a callback,
// the script and the record are gone, and the scripted transport is back.
TEST_F(HttpTest, ResetDropsEverything) {
  // Sets up both kinds of leftover: a reply already attached to a request in flight, and one still
  // queued that no request has taken.
  scripted().Reply("https://a.test/late", HttpResponse::Answer(200, "late"), HttpLatency::Frames(3));
  scripted().Reply("https://a.test/queued", HttpResponse::Answer(200, "queued"));
  bool called = false;
  HttpCall inFlight = Http::Send({.url = "https://a.test/late"}, [&called](const HttpResponse&) { called = true; });

  Engine::Reset();
  ASSERT_NE(Http::scripted(), nullptr);
  EXPECT_TRUE(scripted().requests().empty());
  EXPECT_EQ(Http::pendingCount(), 0u);
  HttpCall after = Http::Send({.url = "https://a.test/queued"});
  // Runs past the three frames the dropped reply would have needed, so a surviving callback would
  // have had time to run.
  Step(5);
  EXPECT_FALSE(called) << "a callback of the world before the reset ran";
  // A reset drops the call rather than failing it: an old handle stays not done, so code that
  // outlives a reset must not wait on it.
  EXPECT_FALSE(inFlight.done());
  ASSERT_TRUE(after.done());
  EXPECT_EQ(after.response().error, "no scripted reply") << "a reply queued before the reset answered";

  Http::SetTransport(std::make_shared<InstantTransport>());
  Engine::Reset();
  EXPECT_NE(Http::scripted(), nullptr) << "reset must install the scripted transport again";
}
