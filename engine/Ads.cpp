/*
 * Simulates an ad network: calls to initialise, load and show ads are logged, and their outcomes
 * reach the game later as callbacks. One AdState holds everything. Initialize, Load and Show
 * choose an outcome, from a scripted queue if it has an entry and otherwise from the simulation
 * defaults, and put it in the pending list through Schedule. Deliver, run as a frame hook, takes
 * out what is due and passes it to Dispatch, which updates the state and calls the handlers. The
 * order needed is Initialize, its successful callback, Load, its callback, then Show.
 */
#include "engine/Ads.h"

#include <algorithm>
#include <array>
#include <deque>
#include <exception>
#include <set>
#include <utility>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace engine {
namespace {

constexpr int kAdsCompletionOrder = 20;  // after HTTP replies, before the social SDK
constexpr const char* kNetworkName = "Simulated";
// Sizes the per-format arrays. Index does no range check, so another AdFormat value needs a larger
// count here.
constexpr std::size_t kFormats = 2;

std::size_t Index(AdFormat format) { return static_cast<std::size_t>(format); }

// Keeps the owner as an id rather than a pointer, so a destroyed owner can be detected without
// touching its memory. With owned false the handler has no lifetime limit and stays until it is
// replaced or Reset.
template <class H>
struct OwnedHandler {
  H fn;
  bool owned = false;
  InstanceId owner = 0;

  /// False, and the handler dropped, once its owner is gone: no capture of a dead object runs.
  bool Live() {
    if (!owned || Object::FindById(owner) != nullptr) return true;
    *this = OwnedHandler{};
    return false;
  }
};

enum class What : std::uint8_t {
  Init,
  Loaded,
  LoadFailed,
  Displayed,
  DisplayFailed,
  Clicked,
  RewardReceived,
  RevenuePaid,
  Hidden,
};

// One callback waiting for its time. Which fields matter depends on what: initOk for Init, error
// for the two failures, revenue for RevenuePaid.
struct Pending {
  std::int64_t dueTicks = 0;  ///< unscaled ticks
  std::uint64_t seq = 0;      ///< keeps call order among callbacks due together
  What what = What::Init;
  AdFormat format = AdFormat::Interstitial;
  std::string adUnitId;
  bool initOk = false;
  AdError error;
  double revenue = 0;
};

struct AdState {
  bool initialized = false;
  std::string sdkKey;
  std::string userId;
  OwnedHandler<AdInitHandler> initHandler;
  std::array<OwnedHandler<AdHandlers>, kFormats> handlers;
  // Being a set, it holds at most one ad per format and unit: two loads before a show still allow
  // only one show.
  std::set<std::pair<AdFormat, std::string>> ready;
  AdSimulation simulation;

  // Scripted outcomes, used up from the front, one per accepted call. An empty queue means the
  // defaults in simulation apply.
  std::deque<AdInitScript> initScripts;
  std::array<std::deque<AdLoadScript>, kFormats> loadScripts;
  std::array<std::deque<AdShowScript>, kFormats> showScripts;

  std::vector<AdCall> calls;
  std::vector<Pending> pending;
  std::uint64_t nextSeq = 0;
};

AdState& state() {
  static AdState s;
  return s;
}

std::int64_t NowTicks() { return Time::SecondsToTicks(Time::unscaledTime()); }

// Callers record on entry, before any check, so refused loads and shows are in the log too.
void Record(AdCallKind kind, AdFormat format, std::string text, std::vector<std::string> units = {}) {
  state().calls.push_back({kind, format, std::move(text), std::move(units), Time::frameCount()});
}

// A negative delay counts as 0. Even a delay of 0 only queues the callback, so no handler runs
// inside the call that caused it.
void Schedule(double seconds, Pending p) {
  auto& s = state();
  p.dueTicks = NowTicks() + Time::SecondsToTicks(std::max(0.0, seconds));
  p.seq = s.nextSeq++;
  s.pending.push_back(std::move(p));
}

void ScheduleError(What what, AdFormat format, const std::string& unit, AdErrorCode code, std::string message) {
  Pending p;
  p.what = what;
  p.format = format;
  p.adUnitId = unit;
  p.error = {code, std::move(message)};
  Schedule(0, std::move(p));
}

What ToWhat(AdEvent event) {
  switch (event) {
    case AdEvent::Displayed:
      return What::Displayed;
    case AdEvent::DisplayFailed:
      return What::DisplayFailed;
    case AdEvent::Clicked:
      return What::Clicked;
    case AdEvent::RewardReceived:
      return What::RewardReceived;
    case AdEvent::RevenuePaid:
      return What::RevenuePaid;
    case AdEvent::Hidden:
      return What::Hidden;
  }
  return What::Hidden;
}

const char* WhatName(What what) {
  switch (what) {
    case What::Init:
      return "initialisation";
    case What::Loaded:
      return "loaded";
    case What::LoadFailed:
      return "load failed";
    case What::Displayed:
      return "displayed";
    case What::DisplayFailed:
      return "display failed";
    case What::Clicked:
      return "clicked";
    case What::RewardReceived:
      return "reward received";
    case What::RevenuePaid:
      return "revenue paid";
    case What::Hidden:
      return "hidden";
  }
  return "?";
}

// A throwing callback is logged and the other callbacks of the pass still come.
template <class F>
void Guarded(What what, F&& call) {
  try {
    call();
  } catch (const std::exception& ex) {
    Log::Exception(std::string("AdNetwork: the ") + WhatName(what) + " callback threw: " + ex.what());
  } catch (...) {
    Log::Exception(std::string("AdNetwork: the ") + WhatName(what) + " callback threw an unknown exception");
  }
}

// The flag is set before the handler runs, so the handler can call Load at once. It is set even
// without a handler, and a later failure does not clear it.
void DispatchInit(const Pending& p) {
  auto& s = state();
  if (p.initOk) s.initialized = true;
  if (!s.initHandler.Live() || !s.initHandler.fn) return;
  const AdInitHandler fn = s.initHandler.fn;  // a copy: the handler may replace itself
  Guarded(p.what, [&] { fn(AdSdkConfiguration{p.initOk}); });
}

void Dispatch(const Pending& p) {
  if (p.what == What::Init) {
    DispatchInit(p);
    return;
  }
  auto& s = state();
  // Done before the handler is looked up: the ad becomes ready even if nobody listens, and
  // onLoaded can call Show directly.
  if (p.what == What::Loaded) s.ready.insert({p.format, p.adUnitId});

  auto& owned = s.handlers[Index(p.format)];
  if (!owned.Live()) return;
  const AdHandlers h = owned.fn;  // a copy: a callback may set new handlers
  const AdInfo info{p.adUnitId, p.format, kNetworkName, "", p.what == What::RevenuePaid ? p.revenue : 0.0};
  const auto callInfo = [&](const AdInfoHandler& fn) {
    if (fn) Guarded(p.what, [&] { fn(p.adUnitId, info); });
  };
  switch (p.what) {
    case What::Loaded:
      callInfo(h.onLoaded);
      break;
    case What::LoadFailed:
      if (h.onLoadFailed) Guarded(p.what, [&] { h.onLoadFailed(p.adUnitId, p.error); });
      break;
    case What::Displayed:
      callInfo(h.onDisplayed);
      break;
    case What::DisplayFailed:
      if (h.onDisplayFailed) Guarded(p.what, [&] { h.onDisplayFailed(p.adUnitId, p.error, info); });
      break;
    case What::Clicked:
      callInfo(h.onClicked);
      break;
    case What::RewardReceived:
      callInfo(h.onRewardReceived);
      break;
    case What::RevenuePaid:
      callInfo(h.onRevenuePaid);
      break;
    case What::Hidden:
      callInfo(h.onHidden);
      break;
    case What::Init:
      break;
  }
}

// Completions hook: delivers what is due, in due order. Callbacks scheduled
// by a callback of this pass wait for the next frame.
void Deliver() {
  auto& s = state();
  if (s.pending.empty()) return;
  const std::int64_t now = NowTicks();
  std::vector<Pending> due;
  std::vector<Pending> later;
  for (auto& p : s.pending) (p.dueTicks <= now ? due : later).push_back(std::move(p));
  // The waiting list is put back before anything is dispatched, because callbacks may call
  // Schedule, which appends to it. Looping over the member itself could then use invalid
  // iterators.
  s.pending = std::move(later);
  // Sorting by due time first keeps events in sequence when a long frame makes several due
  // together. The sequence number settles ties.
  std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
    return a.dueTicks != b.dueTicks ? a.dueTicks < b.dueTicks : a.seq < b.seq;
  });
  for (const auto& p : due) Dispatch(p);
}

}  // namespace

const char* AdFormatName(AdFormat format) { return format == AdFormat::Rewarded ? "rewarded" : "interstitial"; }

// With seconds = 5, Displayed and RevenuePaid are due at once, RewardReceived and Hidden 5 seconds
// later. The reward is listed before Hidden, so at equal times the handler learns of it before the
// ad closes.
AdShowScript AdShowScript::Rewarded(double seconds) {
  return {{{AdEvent::Displayed, 0},
           {AdEvent::RevenuePaid, 0},
           {AdEvent::RewardReceived, seconds},
           {AdEvent::Hidden, seconds}}};
}

// The same run without a reward; also the default for interstitials.
AdShowScript AdShowScript::Closed(double seconds) {
  return {{{AdEvent::Displayed, 0}, {AdEvent::RevenuePaid, 0}, {AdEvent::Hidden, seconds}}};
}

AdShowScript AdShowScript::DisplayFail(double seconds) { return {{{AdEvent::DisplayFailed, seconds}}}; }

void AdNetwork::SetSdkKey(std::string key) {
  Record(AdCallKind::SetSdkKey, AdFormat::Interstitial, key);
  state().sdkKey = std::move(key);
}

void AdNetwork::SetUserId(std::string userId) {
  Record(AdCallKind::SetUserId, AdFormat::Interstitial, userId);
  state().userId = std::move(userId);
}

// An owner with id 0 makes the handler unowned.
void AdNetwork::SetInitializationHandler(AdInitHandler handler, Ref<Object> owner) {
  state().initHandler = {std::move(handler), owner.id() != 0, owner.id()};
}

// The unit ids are only logged. The network counts as initialised when the callback is delivered,
// not when this returns, so a first Load made straight afterwards fails with NotInitialized.
void AdNetwork::Initialize(std::vector<std::string> adUnitIds) {
  auto& s = state();
  Record(AdCallKind::Initialize, AdFormat::Interstitial, "", std::move(adUnitIds));
  AdInitScript outcome{true, s.simulation.initSeconds};
  if (!s.initScripts.empty()) {
    outcome = s.initScripts.front();
    s.initScripts.pop_front();
  }
  Pending p;
  p.what = What::Init;
  p.initOk = outcome.ok;
  Schedule(outcome.seconds, std::move(p));
}

bool AdNetwork::IsInitialized() { return state().initialized; }

// Replaces the whole set for the format. Handlers are looked up on delivery, so callbacks already
// pending go to the new ones.
void AdNetwork::SetHandlers(AdFormat format, AdHandlers handlers, Ref<Object> owner) {
  state().handlers[Index(format)] = {std::move(handlers), owner.id() != 0, owner.id()};
}

void AdNetwork::Load(AdFormat format, const std::string& adUnitId) {
  auto& s = state();
  Record(AdCallKind::Load, format, adUnitId);
  if (adUnitId.empty()) {
    Log::Error(std::string("AdNetwork::Load: empty ad unit id for the ") + AdFormatName(format) + " format");
    ScheduleError(What::LoadFailed, format, adUnitId, AdErrorCode::InvalidAdUnit, "empty ad unit id");
    return;
  }
  if (!s.initialized) {
    Log::Warning("AdNetwork::Load: " + adUnitId + " requested before the network was initialised");
    ScheduleError(What::LoadFailed, format, adUnitId, AdErrorCode::NotInitialized, "not initialised");
    return;
  }
  // Reached only by accepted requests, so a refused load leaves the scripted outcomes untouched.
  auto& queue = s.loadScripts[Index(format)];
  AdLoadScript outcome = AdLoadScript::Ok(s.simulation.loadSeconds);
  if (!queue.empty()) {
    outcome = queue.front();
    queue.pop_front();
  }
  Pending p;
  p.what = outcome.ok ? What::Loaded : What::LoadFailed;
  p.format = format;
  p.adUnitId = adUnitId;
  if (!outcome.ok) p.error = {outcome.error, "scripted load failure"};
  Schedule(outcome.seconds, std::move(p));
}

bool AdNetwork::IsReady(AdFormat format, const std::string& adUnitId) {
  Record(AdCallKind::IsReady, format, adUnitId);
  return state().ready.contains({format, adUnitId});
}

void AdNetwork::Show(AdFormat format, const std::string& adUnitId) {
  auto& s = state();
  Record(AdCallKind::Show, format, adUnitId);
  // Tests and consumes the ad in one step. It is used up even if the script then ends in a display
  // failure, so another show needs another Load.
  if (s.ready.erase({format, adUnitId}) == 0) {
    ScheduleError(What::DisplayFailed, format, adUnitId, AdErrorCode::NotReady, "no ad loaded for this unit");
    return;
  }
  auto& queue = s.showScripts[Index(format)];
  AdShowScript outcome = format == AdFormat::Rewarded ? AdShowScript::Rewarded(s.simulation.playSeconds)
                                                      : AdShowScript::Closed(s.simulation.playSeconds);
  if (!queue.empty()) {
    outcome = std::move(queue.front());
    queue.pop_front();
  }
  // Steps are scheduled in list order, so steps due together keep it.
  for (const auto& step : outcome.steps) {
    Pending p;
    p.what = ToWhat(step.event);
    p.format = format;
    p.adUnitId = adUnitId;
    // Set on every step, but Dispatch passes it on only with RevenuePaid; other events report 0.
    p.revenue = outcome.revenue;
    if (p.what == What::DisplayFailed) p.error = {AdErrorCode::DisplayFailed, "scripted display failure"};
    Schedule(step.atSeconds, std::move(p));
  }
}

void AdNetwork::SetSimulation(const AdSimulation& simulation) { state().simulation = simulation; }

void AdNetwork::ScriptInitialize(AdInitScript outcome) { state().initScripts.push_back(outcome); }

void AdNetwork::ScriptLoad(AdFormat format, AdLoadScript outcome) {
  state().loadScripts[Index(format)].push_back(outcome);
}

void AdNetwork::ScriptShow(AdFormat format, AdShowScript outcome) {
  state().showScripts[Index(format)].push_back(std::move(outcome));
}

// Refers to the live log: a later recorded call, even IsReady, may reallocate it and invalidate
// iterators and element references.
const std::vector<AdCall>& AdNetwork::calls() { return state().calls; }

// Leaves out callbacks Deliver has already taken, so inside a handler the rest of that pass is not
// counted.
std::size_t AdNetwork::pendingCount() { return state().pending.size(); }

// Drops pending callbacks undelivered, along with handlers, scripts, settings and the log.
// Initialize must succeed again before the next Load.
void AdNetwork::Reset() { state() = AdState{}; }

ENGINE_FRAME_HOOK(FramePhase::Completions, kAdsCompletionOrder, "AdNetwork", Deliver)
ENGINE_FRAME_HOOK(FramePhase::Reset, 0, "AdNetwork", AdNetwork::Reset)

}  // namespace engine
