#pragma once
// The game's wrapper over the ad network: initialises it with the settings'
// SDK key and ad units and the player id (two retries, 5 s apart), keeps one
// interstitial and one rewarded video loaded (failed loads retried after 2, 4,
// 8, 16, 32, then 64 s), shows them on request and turns the network's
// callbacks into the game's reactions: the rewarded front's callbacks 0.1 s
// later, analytics events, the audio switched off while an interstitial is on
// screen and put back as it was afterwards, and the A/B wait restarted after
// every advert.
//
// A component on an object of the start scene, reached through Instance; a
// second copy destroys its own object. The wrapper's own delays are delayed
// calls in game time; the network's latencies are its own (unscaled time).
// The SDK key and the unit ids come from the settings file and are never logged.

#include <functional>
#include <optional>
#include <string>

#include "shell/SceneSingletonNoAutoCreate.h"

namespace engine {
struct AdInfo;
struct AdSdkConfiguration;
}  // namespace engine

class AdSDKInit : public SceneSingletonNoAutoCreate<AdSDKInit> {
 public:
  using Callback = std::function<void()>;

  void OnStarted() override;

  // offered to the game
  /// True when a video is being shown; false (and a load asked for) when none is loaded.
  bool ShowRewardedAd(Callback succ, Callback fail, Callback hide, const std::string& triggerName);
  /// Shows an interstitial now (after the tip and 2 s) if one is loaded, else as soon as one has loaded.
  void ShowInterstitial();
  void LoadInterstitial();
  void LoadRewardedAd();
  /// A short Android toast.
  static void Toast(const std::string& text);

  // the rewarded video on screen: each stored callback runs at most once
  void InvokeRewardAdsSuccCallback();
  void InvokeRewardAdsHideCallback();
  void InvokeRewardAdsFailCallback();

  // reading the state (panels, tests)
  /// An interstitial was asked for while none was loaded: it shows once one has loaded.
  bool IsAutoPlayInterstitialAfterLoaded() const { return AutoPlayInterstitialAfterLoaded; }

 private:
  // initialisation
  void OnSdkInitialized(const engine::AdSdkConfiguration& configuration);
  void InitializeSdkAgain();
  void InitializeInterstitialAds();
  void InitializeRewardedAds();

  // interstitial
  void DelayShowInterstitial();
  void OnInterstitialDisplayed(const engine::AdInfo& info);
  void OnInterstitialHidden(const engine::AdInfo& info);

  // rewarded
  std::string RewardPosition(const engine::AdInfo& info) const;
  void OnRewardedHidden(const engine::AdInfo& info);

  /// Seconds before the next load after `attempt` consecutive failures: 2^min(6, attempt).
  static double RetryDelay(int attempt);
  static void ResetABTestTime();

  int sdkInitialRetryTimes = 0;      ///< re-initialisations asked for so far (at most two are made)
  int interstitialRetryAttempt = 0;  ///< consecutive failed interstitial loads
  bool interstitialAdsInited = false;
  bool AutoPlayInterstitialAfterLoaded = false;
  int rewardRetryAttempt = 0;  ///< consecutive failed rewarded loads
  bool rewardAdsInited = false;
  Callback RewardAdsOnRewarded;
  Callback RewardAdsOnHide;
  Callback RewardAdsOnFail;
  std::string RewardAdsTriggerName;  ///< the Chinese label of the video on screen
  bool RewardAdsVerify = false;      ///< the network granted the reward of the video on screen
  /// Whether the game's audio was off before the interstitial on screen; empty while none is.
  std::optional<bool> audioOffBeforeInterstitial_;
};
