/*
 * Settles the outcome of each request when it starts, then holds it until both its due frame and
 * its due time have come. Start takes a queued reply, else asks the handler, else fails the
 * request; Poll hands over what is due.
 */
#include <algorithm>
#include <utility>

#include "engine/Http.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace engine {
namespace {

// The manual clock sums 1/60 s steps: half a second must not come a frame late.
constexpr double kClockSlack = 1e-9;

}  // namespace

void ScriptedHttp::Reply(std::string url, HttpResponse response, HttpLatency latency) {
  replies_[std::move(url)].push_back({std::move(response), latency});
}

void ScriptedHttp::SetHandler(Handler handler, HttpLatency latency) {
  handler_ = std::move(handler);
  handlerLatency_ = latency;
}

void ScriptedHttp::Clear() {
  replies_.clear();
  handler_ = {};
  handlerLatency_ = {};
  requests_.clear();
  inFlight_.clear();
}

void ScriptedHttp::Start(std::uint64_t id, const HttpRequest& request) {
  requests_.push_back(request);
  HttpResponse response;
  HttpLatency latency;
  // A used-up queue stays in the map, so a found key may still have no reply left.
  if (auto it = replies_.find(request.url); it != replies_.end() && !it->second.empty()) {
    response = std::move(it->second.front().response);
    latency = it->second.front().latency;
    it->second.pop_front();
  } else if (handler_) {
    response = handler_(request);
    latency = handlerLatency_;
  } else {
    Log::Warning("ScriptedHttp: no scripted reply for " + request.url);
    response = HttpResponse::Failure("no scripted reply");
  }
  const double now = Time::realtimeSinceStartup();
  double dueReal = now + std::max(0.0, latency.seconds);
  // As the network would: an answer slower than the request allows never arrives.
  if (latency.seconds > request.totalTimeout) {
    // A 30 s latency under a 10 s limit falls due at now + 10, timed out.
    response = HttpResponse::Timeout();
    dueReal = now + std::max(0.0, request.totalTimeout);
  }
  // Sent in frame 7 with frames 0, it is due in frame 8.
  inFlight_.push_back({id, std::move(response), Time::frameCount() + std::max(1, latency.frames), dueReal});
}

std::vector<HttpFinished> ScriptedHttp::Poll() {
  const int frame = Time::frameCount();
  const double now = Time::realtimeSinceStartup();
  std::vector<HttpFinished> finished;
  // Requests due in the same poll come out in start order, whichever fell due first.
  std::erase_if(inFlight_, [&](InFlight& f) {
    if (frame < f.dueFrame || now + kClockSlack < f.dueReal) return false;
    finished.push_back({f.id, std::move(f.response)});
    return true;
  });
  return finished;
}

// Queued replies, handler and recorded requests stay; Clear drops those too.
void ScriptedHttp::Shutdown() { inFlight_.clear(); }

}  // namespace engine
