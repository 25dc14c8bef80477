// The network transport: libcurl's multi interface, advanced once a frame from
// the Completions hook with a non-blocking curl_multi_perform. No thread of
// ours; curl's own resolver threads are its business.

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/Http.h"
#include "engine/Log.h"

namespace engine {
namespace {

constexpr const char* kProtocols = "http,https";
constexpr double kMaxTimeoutSeconds = 24.0 * 3600.0;

// curl reads a timeout of 0 as "none": every request keeps a limit of at least 1 ms.
long TimeoutMillis(double seconds) {
  if (!(seconds > 0.001)) return 1;  // also NaN
  return static_cast<long>(std::ceil(std::min(seconds, kMaxTimeoutSeconds) * 1000.0));
}

bool GlobalInit() {
  static std::once_flag once;
  static bool ok = false;
  std::call_once(once, [] { ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
  return ok;
}

struct Transfer {
  std::uint64_t id = 0;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string body;  ///< the post's bytes: curl reads them in place until the end
  std::string received;
  std::size_t maxReceived = 0;  ///< the request's maxResponseBytes
  bool tooLarge = false;        ///< the answer passed maxReceived: the transfer was stopped
  char error[CURL_ERROR_SIZE] = {};

  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
    curl_slist_free_all(headers);
  }
};

// Stops the transfer (curl sees a write error) once the body would pass the limit.
std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  if (bytes > t.maxReceived - t.received.size()) {
    t.tooLarge = true;
    return 0;
  }
  t.received.append(data, bytes);
  return bytes;
}

class CurlTransport final : public HttpTransport {
 public:
  CurlTransport() {
    if (GlobalInit()) multi_ = curl_multi_init();
    if (!multi_) Log::Error("Http: libcurl could not be initialised; requests will fail");
  }
  ~CurlTransport() override {
    Shutdown();
    if (multi_) curl_multi_cleanup(multi_);
  }

  void Start(std::uint64_t id, const HttpRequest& request) override;
  std::vector<HttpFinished> Poll() override;
  void Shutdown() override;

 private:
  CURLcode Configure(Transfer& t, const HttpRequest& request);
  HttpResponse Result(Transfer& t, CURLcode code);

  CURLM* multi_ = nullptr;
  std::map<CURL*, std::unique_ptr<Transfer>> transfers_;
  std::vector<HttpFinished> failedAtStart_;  ///< reported from the next Poll, never from Start
};

CURLcode CurlTransport::Configure(Transfer& t, const HttpRequest& request) {
  CURL* e = t.easy;
  CURLcode rc = CURLE_OK;
  auto set = [&](CURLoption option, auto value) {
    if (rc == CURLE_OK) rc = curl_easy_setopt(e, option, value);
  };
  set(CURLOPT_URL, request.url.c_str());
  set(CURLOPT_PROTOCOLS_STR, kProtocols);
  set(CURLOPT_REDIR_PROTOCOLS_STR, kProtocols);
  set(CURLOPT_FOLLOWLOCATION, 0L);
  set(CURLOPT_NOSIGNAL, 1L);
  set(CURLOPT_SSL_VERIFYPEER, 1L);
  set(CURLOPT_SSL_VERIFYHOST, 2L);
  set(CURLOPT_CONNECTTIMEOUT_MS, TimeoutMillis(request.connectTimeout));
  set(CURLOPT_TIMEOUT_MS, TimeoutMillis(request.totalTimeout));
  set(CURLOPT_ERRORBUFFER, t.error);
  set(CURLOPT_WRITEFUNCTION, &WriteBody);
  t.maxReceived = request.maxResponseBytes;
  set(CURLOPT_WRITEDATA, static_cast<void*>(&t));
  // An announced length over the limit fails before any of the body is read.
  constexpr auto kMaxOffset = static_cast<std::size_t>(std::numeric_limits<curl_off_t>::max());
  set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(std::min(request.maxResponseBytes, kMaxOffset)));
  set(CURLOPT_PRIVATE, static_cast<void*>(&t));
  if (request.method == HttpMethod::Post) {
    t.body = request.body;
    set(CURLOPT_POST, 1L);
    set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.body.size()));
    set(CURLOPT_POSTFIELDS, t.body.data());
  } else {
    set(CURLOPT_HTTPGET, 1L);
  }
  for (const HttpHeader& h : request.headers) {
    // "Name;" is curl's way to send a header with an empty value ("Name:" would remove it).
    const std::string line = h.value.empty() ? h.name + ";" : h.name + ": " + h.value;
    curl_slist* grown = curl_slist_append(t.headers, line.c_str());
    if (!grown) return CURLE_OUT_OF_MEMORY;
    t.headers = grown;
  }
  if (t.headers) set(CURLOPT_HTTPHEADER, t.headers);
  return rc;
}

void CurlTransport::Start(std::uint64_t id, const HttpRequest& request) {
  auto t = std::make_unique<Transfer>();
  t->id = id;
  if (!multi_ || !(t->easy = curl_easy_init())) {
    failedAtStart_.push_back({id, HttpResponse::Failure("libcurl unavailable")});
    return;
  }
  if (const CURLcode rc = Configure(*t, request); rc != CURLE_OK) {
    failedAtStart_.push_back({id, HttpResponse::Failure(curl_easy_strerror(rc))});
    return;
  }
  if (const CURLMcode mc = curl_multi_add_handle(multi_, t->easy); mc != CURLM_OK) {
    failedAtStart_.push_back({id, HttpResponse::Failure(curl_multi_strerror(mc))});
    return;
  }
  CURL* easy = t->easy;
  transfers_.emplace(easy, std::move(t));
}

HttpResponse CurlTransport::Result(Transfer& t, CURLcode code) {
  long status = 0;
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
  if (code == CURLE_OK) return HttpResponse::Answer(static_cast<int>(status), std::move(t.received));
  if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    HttpResponse r = HttpResponse::TooLarge(t.maxReceived);
    r.status = static_cast<int>(status);
    return r;
  }
  HttpResponse r = HttpResponse::Failure(t.error[0] != '\0' ? t.error : curl_easy_strerror(code));
  r.status = static_cast<int>(status);
  r.body = std::move(t.received);
  r.timedOut = code == CURLE_OPERATION_TIMEDOUT;
  return r;
}

std::vector<HttpFinished> CurlTransport::Poll() {
  std::vector<HttpFinished> finished = std::move(failedAtStart_);
  failedAtStart_.clear();
  if (!multi_ || transfers_.empty()) return finished;

  int running = 0;
  if (const CURLMcode mc = curl_multi_perform(multi_, &running); mc != CURLM_OK)
    Log::Error(std::string("Http: curl_multi_perform failed: ") + curl_multi_strerror(mc));
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    CURL* easy = msg->easy_handle;
    const CURLcode code = msg->data.result;  // read before the handle leaves: msg dies with it
    auto it = transfers_.find(easy);
    if (it == transfers_.end()) continue;
    curl_multi_remove_handle(multi_, easy);
    finished.push_back({it->second->id, Result(*it->second, code)});
    transfers_.erase(it);
  }
  return finished;
}

void CurlTransport::Shutdown() {
  failedAtStart_.clear();
  for (auto& [easy, t] : transfers_)
    if (multi_) curl_multi_remove_handle(multi_, easy);
  transfers_.clear();
}

}  // namespace

std::shared_ptr<HttpTransport> Http::CreateCurlTransport() { return std::make_shared<CurlTransport>(); }

}  // namespace engine
