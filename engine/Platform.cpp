/*
 * Records social SDK, Android, clipboard and URL calls in two function-local statics that the
 * public classes read and change. Social initialisations wait in a queue until a frame hook
 * completes them, while the other calls are recorded at once, addresses only after a syntax check.
 * A second hook empties all the records on reset. The records have no lock, so calls must not
 * overlap between threads.
 */
#include "engine/Platform.h"

#include <exception>
#include <utility>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {
namespace {

constexpr int kSocialCompletionOrder = 30;  // after the ad network's callbacks
constexpr std::size_t kMaxLoggedUrl = 200;

// social SDK

struct PendingInit {
  std::function<void()> onInitialized;
  // Tells a request made without an owner, which needs no check, from one whose owner has to be
  // found again at delivery.
  bool owned = false;
  InstanceId owner = 0;
  // Copied from the setting when the request is made, so changing the setting later does not
  // affect requests already queued.
  bool succeeds = true;
};

struct SocialState {
  bool initialized = false;
  bool succeeds = true;
  int initializeCalls = 0;
  int activations = 0;
  std::vector<PendingInit> pending;
};

SocialState& social() {
  // Built on first use, so it is ready whatever the order of static initialisation.
  static SocialState s;
  return s;
}

void DeliverSocial() {
  auto& s = social();
  if (s.pending.empty()) return;
  // Taken out first: a completion may start another initialisation, which completes next frame.
  auto due = std::exchange(s.pending, {});
  for (auto& p : due) {
    if (!p.succeeds) continue;  // a failed initialisation stays silent
    // Set before the callback runs, so that an ActivateApp call inside it counts. It is also set
    // when the callback is empty or its owner is gone.
    s.initialized = true;
    if (!p.onInitialized || (p.owned && Object::FindById(p.owner) == nullptr)) continue;
    // Caught per request: the batch has already left the queue, so an escaping exception would
    // lose the requests behind it.
    try {
      p.onInitialized();
    } catch (const std::exception& ex) {
      Log::Exception(std::string("SocialSdk: the initialisation callback threw: ") + ex.what());
    } catch (...) {
      Log::Exception("SocialSdk: the initialisation callback threw an unknown exception");
    }
  }
}

// Android, clipboard, URL opener

struct DeviceState {
  std::vector<AndroidCall> androidCalls;
  std::vector<std::string> toasts;
  std::string clipboard;
  std::vector<std::string> clipboardHistory;
  std::vector<std::string> openedUrls;
};

DeviceState& device() {
  static DeviceState s;
  return s;
}

bool IsAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// Only `a` is lowered, so `b` must be given in lower case: "HTTP" matches "http", but not the
// other way round.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char c = a[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != b[i]) return false;
  }
  return true;
}

// The first and last characters must be letters or digits, so "-a.com" and "a.com." are refused.
// An '@' is refused too, which rules out user names before the host.
bool IsHost(std::string_view host) {
  if (host.empty() || !IsAlnum(host.front()) || !IsAlnum(host.back())) return false;
  for (char c : host)
    if (!IsAlnum(c) && c != '-' && c != '.') return false;
  return true;
}

// At most five digits keep the value within 99999, so the sum cannot overflow an int. Leading
// zeros pass: "00080" reads as 80, while "0" is refused.
bool IsPort(std::string_view port) {
  if (port.empty() || port.size() > 5) return false;
  int value = 0;
  for (char c : port) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return value >= 1 && value <= 65535;
}

// A refused address may hold anything: the log gets a short, printable form.
std::string Printable(std::string_view url) {
  std::string out;
  for (char c : url.substr(0, kMaxLoggedUrl)) {
    // Compared as unsigned, since where char is signed the bytes above 0x7F would be negative and
    // turn into '?'.
    const auto u = static_cast<unsigned char>(c);
    out.push_back(u < 0x20 || u == 0x7F ? '?' : c);
  }
  if (url.size() > kMaxLoggedUrl) out += "...";
  return out;
}

}  // namespace

// social SDK

bool SocialSdk::IsInitialized() { return social().initialized; }

void SocialSdk::Initialize(std::function<void()> onInitialized, Ref<Object> owner) {
  auto& s = social();
  ++s.initializeCalls;
  s.pending.push_back({std::move(onInitialized), owner.id() != 0, owner.id(), s.succeeds});
}

void SocialSdk::ActivateApp() {
  auto& s = social();
  if (!s.initialized) {
    Log::Warning("SocialSdk::ActivateApp: the SDK is not initialised; the activation is dropped");
    return;
  }
  ++s.activations;
}

void SocialSdk::SetInitializeSucceeds(bool succeeds) { social().succeeds = succeeds; }
int SocialSdk::initializeCalls() { return social().initializeCalls; }
int SocialSdk::activations() { return social().activations; }
// Replaces the whole state: queued requests vanish without their callbacks running, and
// initialisation succeeds again by default.
void SocialSdk::Reset() { social() = SocialState{}; }

// Android

void AndroidBridge::CallActivityMethod(std::string_view method, std::vector<AndroidValue> args) noexcept {
  try {
    device().androidCalls.push_back({std::string(method), std::move(args)});
  } catch (...) {
    // The platform call ignores every failure, so does its record.
  }
}

void AndroidBridge::ShowToast(std::string_view text) noexcept {
  try {
    // Recorded before logging, so a failure while building the log line still leaves the toast in
    // the record.
    device().toasts.emplace_back(text);
    Log::Info("Toast: " + std::string(text));
  } catch (...) {
  }
}

const std::vector<AndroidCall>& AndroidBridge::calls() { return device().androidCalls; }
const std::vector<std::string>& AndroidBridge::toasts() { return device().toasts; }

void AndroidBridge::Reset() {
  // Clears its own two lists only, because the clipboard and the URL opener share this state.
  device().androidCalls.clear();
  device().toasts.clear();
}

// clipboard

void Clipboard::SetText(std::string text) {
  auto& s = device();
  // The history takes its copy first, as the move below gives the text away.
  s.clipboardHistory.push_back(text);
  s.clipboard = std::move(text);
}

std::string Clipboard::GetText() { return device().clipboard; }
const std::vector<std::string>& Clipboard::history() { return device().clipboardHistory; }

void Clipboard::Reset() {
  device().clipboard.clear();
  device().clipboardHistory.clear();
}

// URL opener

bool UrlOpener::IsOpenable(std::string_view url) {
  for (char c : url) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7F) return false;
  }
  const std::size_t schemeEnd = url.find("://");
  if (schemeEnd == std::string_view::npos) return false;
  const std::string_view scheme = url.substr(0, schemeEnd);
  if (!EqualsIgnoreCase(scheme, "http") && !EqualsIgnoreCase(scheme, "https")) return false;
  const std::string_view rest = url.substr(schemeEnd + 3);
  const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  const std::size_t colon = authority.find(':');
  if (colon != std::string_view::npos && !IsPort(authority.substr(colon + 1))) return false;
  return IsHost(authority.substr(0, colon));
}

bool UrlOpener::Open(std::string_view url) {
  if (!IsOpenable(url)) {
    Log::Error("UrlOpener: refused \"" + Printable(url) + "\": only http and https addresses with a host open");
    return false;
  }
  device().openedUrls.emplace_back(url);
  // Logged whole, without Printable, since an address that passed the check holds no control
  // characters.
  Log::Info("UrlOpener: opening " + std::string(url));
  return true;
}

const std::vector<std::string>& UrlOpener::opened() { return device().openedUrls; }
void UrlOpener::Reset() { device().openedUrls.clear(); }

namespace {

// Together these four calls clear every field of both states; a field added to DeviceState needs
// clearing in one of them.
void ResetPlatform() {
  SocialSdk::Reset();
  AndroidBridge::Reset();
  Clipboard::Reset();
  UrlOpener::Reset();
}

}  // namespace

ENGINE_FRAME_HOOK(FramePhase::Completions, kSocialCompletionOrder, "SocialSdk", DeliverSocial)
ENGINE_FRAME_HOOK(FramePhase::Reset, 0, "Platform", ResetPlatform)

}  // namespace engine
