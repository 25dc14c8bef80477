#include "engine/Http.h"

#include <exception>
#include <string_view>
#include <utility>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/NumberText.h"
#include "engine/Time.h"

namespace engine {
namespace {

using detail::HttpExchange;

struct HttpState {
  std::shared_ptr<HttpTransport> transport;                        ///< created on first use when nothing was installed
  std::map<std::uint64_t, std::shared_ptr<HttpExchange>> pending;  ///< with the transport, by id
  std::vector<std::shared_ptr<HttpExchange>> ready;                ///< ended, waiting for their frame, in end order
  std::uint64_t nextId = 1;
};

HttpState& state() {
  static HttpState s;
  return s;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
    if (c != prefix[i]) return false;
  }
  return true;
}

// Why a request must not go out, or empty. A line break in a header would let
// a value smuggle in headers of its own.
std::string Refusal(const HttpRequest& request) {
  if (!StartsWithNoCase(request.url, "http://") && !StartsWithNoCase(request.url, "https://"))
    return "only http:// and https:// URLs are sent";
  for (const HttpHeader& h : request.headers) {
    if (h.name.empty() || h.name.find_first_of(":\r\n") != std::string::npos ||
        h.value.find_first_of("\r\n") != std::string::npos)
      return "malformed header \"" + h.name + "\"";
  }
  return {};
}

void MoveToReady(std::uint64_t id, HttpResponse response) {
  auto& s = state();
  auto it = s.pending.find(id);
  if (it == s.pending.end()) return;  // a report for a request already dropped
  // Checked here for every transport; curl also stops reading at the limit.
  const std::size_t limit = it->second->request.maxResponseBytes;
  if (response.body.size() > limit) {
    const int status = response.status;
    response = HttpResponse::TooLarge(limit);
    response.status = status;
  }
  it->second->response = std::move(response);
  s.ready.push_back(std::move(it->second));
  s.pending.erase(it);
}

void Complete(HttpExchange& exchange) {
  exchange.done = true;
  if (!exchange.callback) return;
  try {
    exchange.callback(exchange.response);
  } catch (const std::exception& ex) {
    Log::Exception("Http callback for " + exchange.request.url + " threw: " + ex.what());
  } catch (...) {
    Log::Exception("Http callback for " + exchange.request.url + " threw an unknown exception");
  }
}

// Start of step 5: collects what the transport has ended, then completes every
// request sent before this frame, in the order the transfers ended.
void DeliverCompletions() {
  auto& s = state();
  if (s.transport && !s.pending.empty())
    for (HttpFinished& f : s.transport->Poll()) MoveToReady(f.id, std::move(f.response));
  if (s.ready.empty()) return;
  const int frame = Time::frameCount();
  // Over a copy: a callback may send requests, which end in a later frame.
  std::vector<std::shared_ptr<HttpExchange>> due;
  std::erase_if(s.ready, [&](std::shared_ptr<HttpExchange>& e) {
    if (e->issuedFrame >= frame) return false;
    due.push_back(std::move(e));
    return true;
  });
  for (auto& e : due) Complete(*e);
}

// The world is gone: requests in flight are dropped unreported, and the
// scripted transport is installed afresh.
void ResetHttp() {
  auto& s = state();
  if (s.transport) s.transport->Shutdown();
  s.pending.clear();
  s.ready.clear();
  s.transport = std::make_shared<ScriptedHttp>();
}

ENGINE_FRAME_HOOK(FramePhase::Completions, 0, "Http", DeliverCompletions)
ENGINE_FRAME_HOOK(FramePhase::Reset, 0, "Http", ResetHttp)

}  // namespace

HttpResponse HttpResponse::Answer(int status, std::string body) {
  HttpResponse r;
  r.status = status;
  r.body = std::move(body);
  r.ok = status >= 200 && status < 300;
  if (!r.ok) r.error = "HTTP " + NumberText::Int(status);
  return r;
}

HttpResponse HttpResponse::Failure(std::string error) {
  HttpResponse r;
  r.error = std::move(error);
  return r;
}

HttpResponse HttpResponse::Timeout() {
  HttpResponse r = Failure("timed out");
  r.timedOut = true;
  return r;
}

HttpResponse HttpResponse::TooLarge(std::size_t limit) {
  return Failure("response larger than " + NumberText::Int(static_cast<std::int64_t>(limit)) + " bytes");
}

std::string Http::Excerpt(std::string_view body) {
  if (body.size() <= kExcerptBytes) return std::string(body);
  std::size_t cut = kExcerptBytes;
  // Back to the start of a UTF-8 sequence: never half a character.
  while (cut > 0 && (static_cast<unsigned char>(body[cut]) & 0xC0) == 0x80) --cut;
  return std::string(body.substr(0, cut)) + "... (" + NumberText::Int(static_cast<std::int64_t>(body.size())) +
         " bytes)";
}

const HttpResponse& HttpCall::response() const {
  static const HttpResponse kNone = HttpResponse::Failure("not completed");
  return done() ? exchange_->response : kNone;
}

void HttpCall::await_suspend(std::coroutine_handle<detail::RoutinePromise> h) const {
  if (!exchange_) {
    Log::Error("Http: awaited an empty request handle");
    WaitNextFrame{}.await_suspend(h);
    return;
  }
  WaitUntil{[e = exchange_] { return e->done; }}.await_suspend(h);
}

HttpCall Http::Send(HttpRequest request, HttpCallback onDone) {
  auto& s = state();
  auto exchange = std::make_shared<HttpExchange>();
  exchange->id = s.nextId++;
  exchange->request = std::move(request);
  exchange->callback = std::move(onDone);
  exchange->issuedFrame = Time::frameCount();

  if (const std::string why = Refusal(exchange->request); !why.empty()) {
    Log::Error("Http: " + why + ", refused: " + exchange->request.url);
    exchange->response = HttpResponse::Failure(why);
    s.ready.push_back(exchange);
    return HttpCall(exchange);
  }
  HttpTransport& t = transport();
  s.pending.emplace(exchange->id, exchange);
  t.Start(exchange->id, exchange->request);
  return HttpCall(exchange);
}

void Http::SetTransport(std::shared_ptr<HttpTransport> transport) {
  auto& s = state();
  if (!transport) {
    Log::Error("Http::SetTransport: no transport given");
    return;
  }
  if (transport == s.transport) return;
  if (s.transport) s.transport->Shutdown();
  // What the old transport carried will never be reported: fail it rather than leave it hanging.
  std::vector<std::uint64_t> ids;
  for (auto& [id, e] : s.pending) ids.push_back(id);
  for (std::uint64_t id : ids) MoveToReady(id, HttpResponse::Failure("transport replaced"));
  s.transport = std::move(transport);
}

HttpTransport& Http::transport() {
  auto& s = state();
  if (!s.transport) s.transport = CreateCurlTransport();
  return *s.transport;
}

ScriptedHttp* Http::scripted() { return dynamic_cast<ScriptedHttp*>(state().transport.get()); }

std::size_t Http::pendingCount() { return state().pending.size() + state().ready.size(); }

}  // namespace engine
