#pragma once
// HTTP requests, completed on the main thread at the start of step 5.
//
//   Routine FetchConfig(std::string url) {
//     HttpResponse r = co_await Http::Send({.url = url});
//     if (!r.ok) Log::Error(r.error);
//   }
//
// A request sent in frame N completes in frame N+1 at the earliest, even when
// the answer is already there: its callback runs, then routines awaiting it
// resume, in the same step. Every request has a connect and a total timeout.
// Only full http:// and https:// URLs are sent; anything else completes as
// failed in the next frame and is logged. Redirects are never followed. An
// answer whose body is longer than the request's maxResponseBytes fails as too
// large, with no body, whatever the transport.
//
// The transport is reached through Http::transport(): libcurl's multi interface
// by default (polled from the frame, no thread of ours), the scripted one in the
// test world, which installs it again on every reset so that no test reaches the
// network by accident.

#include <coroutine>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Routine.h"

namespace engine {

enum class HttpMethod : std::uint8_t { Get, Post };

struct HttpHeader {
  std::string name{};
  std::string value{};
};

struct HttpRequest {
  HttpMethod method = HttpMethod::Get;
  std::string url{};                                        ///< full URL, scheme http or https
  std::vector<HttpHeader> headers{};                        ///< sent in this order
  std::string body{};                                       ///< bytes sent by a post (JSON text for the game's posts)
  double connectTimeout = 5;                                ///< seconds until the connection must stand
  double totalTimeout = 10;                                 ///< seconds for the whole exchange
  std::size_t maxResponseBytes = kDefaultMaxResponseBytes;  ///< longest body accepted in the answer

  static constexpr std::size_t kDefaultMaxResponseBytes = 4u << 20;  ///< 4 MiB
};

struct HttpResponse {
  bool ok = false;  ///< the transfer succeeded and the status is 2xx
  int status = 0;   ///< 0 when no answer came
  std::string body{};
  std::string error{};  ///< why it failed (transport message or "HTTP <status>"); empty when ok
  bool timedOut = false;

  /// An answer with this status: ok when 2xx, else failed with "HTTP <status>".
  static HttpResponse Answer(int status, std::string body);
  /// No answer: a transport failure with this message.
  static HttpResponse Failure(std::string error);
  /// No answer within the total timeout.
  static HttpResponse Timeout();
  /// An answer longer than `limit` bytes: failed, its body dropped.
  static HttpResponse TooLarge(std::size_t limit);
};

using HttpCallback = std::function<void(const HttpResponse&)>;

namespace detail {

struct HttpExchange {
  std::uint64_t id = 0;
  HttpRequest request;
  HttpCallback callback;
  int issuedFrame = 0;  ///< Time::frameCount() when sent: completion comes in a later frame
  bool done = false;
  HttpResponse response;
};

}  // namespace detail

/// A sent request. Copies share one state. Awaiting it in a routine resumes in
/// the frame it completes in (never the frame it was awaited in) and yields the response.
class HttpCall {
 public:
  HttpCall() = default;
  explicit HttpCall(std::shared_ptr<detail::HttpExchange> exchange) : exchange_(std::move(exchange)) {}

  bool valid() const { return exchange_ != nullptr; }
  bool done() const { return exchange_ && exchange_->done; }
  /// The response once done; an empty failed one before.
  const HttpResponse& response() const;

  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<detail::RoutinePromise> h) const;
  HttpResponse await_resume() const { return response(); }

 private:
  std::shared_ptr<detail::HttpExchange> exchange_;
};

/// A transfer the transport has ended.
struct HttpFinished {
  std::uint64_t id = 0;
  HttpResponse response;
};

/// Carries requests. Called on the main thread only.
class HttpTransport {
 public:
  virtual ~HttpTransport() = default;
  /// Takes a request to carry; reports it later from Poll, never from here.
  virtual void Start(std::uint64_t id, const HttpRequest& request) = 0;
  /// Start of step 5: advances the transfers and returns those that ended, in order.
  virtual std::vector<HttpFinished> Poll() = 0;
  /// Drops every transfer in flight without reporting it (reset, replacement, process end).
  virtual void Shutdown() = 0;
};

/// When a scripted reply goes out: both conditions must hold.
struct HttpLatency {
  int frames = 1;      ///< frames after the one the request was sent in (at least 1)
  double seconds = 0;  ///< real seconds (Time::realtimeSinceStartup) after it was sent

  static HttpLatency Frames(int n) { return {n, 0}; }
  static HttpLatency Seconds(double s) { return {1, s}; }
};

/// The test transport: answers from queued replies or a handler, and records
/// every request it was given. A reply slower (in seconds) than the request's
/// total timeout completes as timed out at the timeout. A request with nothing
/// scripted for it fails with "no scripted reply" in the next frame.
class ScriptedHttp final : public HttpTransport {
 public:
  using Handler = std::function<HttpResponse(const HttpRequest&)>;

  // script
  /// Queues one reply for the next request to exactly `url`; one URL's replies go out in queue order.
  void Reply(std::string url, HttpResponse response, HttpLatency latency = {});
  /// Answers every request for which no reply is queued.
  void SetHandler(Handler handler, HttpLatency latency = {});
  /// Every request given to this transport, in order, as the client passed it.
  const std::vector<HttpRequest>& requests() const { return requests_; }
  /// Forgets the script, the recorded requests and the requests in flight.
  void Clear();

  // HttpTransport
  void Start(std::uint64_t id, const HttpRequest& request) override;
  std::vector<HttpFinished> Poll() override;
  void Shutdown() override;

 private:
  struct Queued {
    HttpResponse response;
    HttpLatency latency;
  };
  struct InFlight {
    std::uint64_t id;
    HttpResponse response;
    int dueFrame;
    double dueReal;  ///< seconds of real time
  };

  std::map<std::string, std::deque<Queued>> replies_;
  Handler handler_;
  HttpLatency handlerLatency_;
  std::vector<HttpRequest> requests_;
  std::vector<InFlight> inFlight_;  ///< in start order
};

class Http {
 public:
  /// Sends a request; `onDone` runs on the main thread when it completes.
  static HttpCall Send(HttpRequest request, HttpCallback onDone = {});

  // transport
  /// Replaces the transport; requests still in flight on the old one complete as failed.
  static void SetTransport(std::shared_ptr<HttpTransport> transport);
  static HttpTransport& transport();
  /// The installed transport when it is the scripted one, else nullptr.
  static ScriptedHttp* scripted();
  /// A new transport over libcurl's multi interface (the process default).
  static std::shared_ptr<HttpTransport> CreateCurlTransport();

  /// Requests sent and not yet completed.
  static std::size_t pendingCount();

  /// A body as a log line may hold it: whole when short, else its first bytes
  /// (cut on a character boundary) and its length.
  static std::string Excerpt(std::string_view body);
  static constexpr std::size_t kExcerptBytes = 120;
};

}  // namespace engine
