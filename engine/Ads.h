#pragma once
// The ad-mediation network stand-in: the operations and callbacks the game's
// ad wrapper uses, and nothing more.
//
// Every callback arrives on the main thread at the start of step 5 (the
// Completions hooks), never inside the call that caused it. An outcome due at
// once is delivered in step 5 of the same frame when the call came before it,
// else in the next frame; one caused from inside a callback comes in the next
// frame at the earliest. Latencies and play times count unscaled time
// (Time::unscaledTime), so the time scale never changes when an ad answers.
//
// A normal run simulates the network: initialisation succeeds after
// AdSimulation::initSeconds, a load succeeds after loadSeconds, and a show of
// a ready unit is displayed at once (revenue paid right after), then after
// playSeconds a rewarded video grants its reward and either format is hidden.
// Tests script the outcome of each call instead (ScriptInitialize,
// ScriptLoad, ScriptShow); a call with no scripted outcome left is simulated.
// Whatever is scripted, a show of a unit that is not ready fails to display
// at once and consumes no script; a load before a successful initialisation
// fails with NotInitialized.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Object.h"

namespace engine {

enum class AdFormat : std::uint8_t { Interstitial, Rewarded };

enum class AdErrorCode : std::int32_t {
  NoFill = 204,         ///< the network had no ad to offer
  InvalidAdUnit = -1,   ///< an empty ad unit id
  NotInitialized = -5,  ///< load before the initialisation succeeded
  DisplayFailed = -23,  ///< a loaded ad could not be shown
  NotReady = -24,       ///< show of a unit with no loaded ad
};

struct AdError {
  AdErrorCode code = AdErrorCode::NoFill;
  std::string message;
};

/// What a callback tells about the ad.
struct AdInfo {
  std::string adUnitIdentifier;
  AdFormat format = AdFormat::Interstitial;
  std::string networkName;  ///< the network that served it ("Simulated")
  std::string placement;    ///< empty: the game shows without a placement
  double revenue = 0;       ///< US dollars of this impression; set for revenue paid
};

/// The answer to an initialisation.
struct AdSdkConfiguration {
  bool isSuccessfullyInitialized = false;
};

using AdInitHandler = std::function<void(const AdSdkConfiguration& configuration)>;
using AdInfoHandler = std::function<void(const std::string& adUnitId, const AdInfo& info)>;
using AdLoadErrorHandler = std::function<void(const std::string& adUnitId, const AdError& error)>;
using AdDisplayErrorHandler =
    std::function<void(const std::string& adUnitId, const AdError& error, const AdInfo& info)>;

/// The callbacks of one format; an empty one is not called.
struct AdHandlers {
  AdInfoHandler onLoaded;
  AdLoadErrorHandler onLoadFailed;
  AdInfoHandler onDisplayed;
  AdDisplayErrorHandler onDisplayFailed;
  AdInfoHandler onClicked;
  AdInfoHandler onHidden;
  AdInfoHandler onRewardReceived;  ///< rewarded videos only
  AdInfoHandler onRevenuePaid;
};

/// The simulated network's timing in a normal run (seconds of unscaled time).
struct AdSimulation {
  double initSeconds = 1.0;  ///< from Initialize to its completion
  double loadSeconds = 0.5;  ///< from a load to loaded
  double playSeconds = 5.0;  ///< from displayed to reward and hidden
};

// scripts (tests)

enum class AdEvent : std::uint8_t { Displayed, DisplayFailed, Clicked, RewardReceived, RevenuePaid, Hidden };

struct AdShowStep {
  AdEvent event = AdEvent::Displayed;
  double atSeconds = 0;  ///< unscaled seconds after the show call
};

/// What one show of a ready unit does; steps due together come in list order.
struct AdShowScript {
  std::vector<AdShowStep> steps;
  double revenue = 0.01;  ///< US dollars reported by RevenuePaid

  /// Displayed and revenue paid at once; reward, then hidden, after `seconds`.
  static AdShowScript Rewarded(double seconds);
  /// Displayed and revenue paid at once; hidden after `seconds`, no reward.
  static AdShowScript Closed(double seconds);
  /// Display failed after `seconds`.
  static AdShowScript DisplayFail(double seconds = 0);
};

struct AdLoadScript {
  bool ok = true;
  double seconds = 0.5;  ///< unscaled seconds until loaded or load failed
  AdErrorCode error = AdErrorCode::NoFill;

  static AdLoadScript Ok(double seconds) { return {true, seconds, AdErrorCode::NoFill}; }
  static AdLoadScript Fail(double seconds, AdErrorCode error = AdErrorCode::NoFill) { return {false, seconds, error}; }
};

struct AdInitScript {
  bool ok = true;
  double seconds = 1.0;  ///< unscaled seconds until the completion
};

// records (tests)

enum class AdCallKind : std::uint8_t { SetSdkKey, SetUserId, Initialize, Load, IsReady, Show };

/// One call the game made, in call order.
struct AdCall {
  AdCallKind kind = AdCallKind::Load;
  AdFormat format = AdFormat::Interstitial;  ///< Load, IsReady and Show
  std::string text;                          ///< the ad unit id, the user id or the SDK key
  std::vector<std::string> adUnitIds;        ///< Initialize
  int frame = 0;                             ///< Time::frameCount() at the call
};

class AdNetwork {
 public:
  // initialisation
  static void SetSdkKey(std::string key);  ///< a secret: never logged
  static void SetUserId(std::string userId);
  /// The initialisation-finished callback. With an owner, it is dropped once
  /// that object is gone (it may capture the owner).
  static void SetInitializationHandler(AdInitHandler handler, Ref<Object> owner = {});
  /// Starts an initialisation; an empty list is allowed (a retry). Each call
  /// gets its own completion.
  static void Initialize(std::vector<std::string> adUnitIds = {});
  static bool IsInitialized();

  // per format, by ad unit id
  static void SetHandlers(AdFormat format, AdHandlers handlers, Ref<Object> owner = {});
  static void Load(AdFormat format, const std::string& adUnitId);
  static bool IsReady(AdFormat format, const std::string& adUnitId);
  /// Shows the unit's loaded ad; a shown ad is used up, the unit needs a new load.
  static void Show(AdFormat format, const std::string& adUnitId);

  // simulation (normal run)
  static void SetSimulation(const AdSimulation& simulation);

  // scripts (tests): each call takes the next outcome queued for its kind and format
  static void ScriptInitialize(AdInitScript outcome);
  static void ScriptLoad(AdFormat format, AdLoadScript outcome);
  static void ScriptShow(AdFormat format, AdShowScript outcome);

  // records (tests)
  static const std::vector<AdCall>& calls();
  /// Callbacks still to come.
  static std::size_t pendingCount();

  /// Not initialised, no handlers, scripts, records or pending callbacks, the
  /// default simulation (the test world's reset).
  static void Reset();
};

const char* AdFormatName(AdFormat format);

}  // namespace engine
