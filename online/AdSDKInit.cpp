/*
 * Drives the ad network from its initialisation to the end of each advert. A successful
 * initialisation installs one set of handlers per format and starts the first loads. After that
 * the handlers keep the cycle going: an advert that was hidden or could not be displayed asks for
 * the next load, and a failed load schedules another try. Interstitials share the auto-play flag
 * and the remembered audio state between request and handlers. Rewarded videos share three
 * callbacks, a trigger name and a reward flag, which ShowRewardedAd resets before each request.
 */
#include "online/AdSDKInit.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/Ads.h"
#include "engine/Platform.h"
#include "engine/Registry.h"
#include "online/AdNeighbours.h"
#include "online/BuryingPoiMgr.h"
#include "online/InsertADMgr.h"
#include "shell/EventMgr.h"
#include "shell/GameSettings.h"
#include "shell/SoundMgr.h"
#include "shell/UIEventConst.h"

REGISTER_COMPONENT(AdSDKInit)

namespace {

using engine::AdFormat;
using engine::AdNetwork;
using AdType = AdNeighbours::AdType;
using ShowResult = AdNeighbours::ShowResult;

constexpr int kMaxInitRetries = 2;
constexpr double kInitRetrySeconds = 5;  ///< per retry made so far, at least once
constexpr double kFirstInterstitialLoadSeconds = 20;
constexpr double kAutoPlayDelaySeconds = 1;    ///< from an awaited interstitial's load to its show
constexpr double kInterstitialTipSeconds = 2;  ///< from the tip to the interstitial
constexpr double kCallbackDelaySeconds = 0.1;  ///< moves the front's callbacks out of the network's
constexpr int kMaxBackOffExponent = 6;
constexpr const char* kInitFailedToast = "AdNetwork Sdk FailInitialized";
constexpr const char* kAdBreakTip = "let's have an ad break";

const AdSettings& Units() { return GameSettings::Get().ads; }

}  // namespace

// initialisation

void AdSDKInit::OnStarted() {
  const engine::Ref<AdSDKInit> self(this);
  // The handler is set before Initialize is called, so the result cannot arrive while nothing is
  // there to receive it.
  AdNetwork::SetInitializationHandler([this](const engine::AdSdkConfiguration& c) { OnSdkInitialized(c); }, self);
  AdNetwork::SetSdkKey(Units().sdkKey);
  AdNetwork::SetUserId(AdNeighbours::GetRoleID());
  AdNetwork::Initialize({Units().bannerUnitId, Units().interstitialUnitId, Units().rewardedUnitId});
}

void AdSDKInit::OnSdkInitialized(const engine::AdSdkConfiguration& configuration) {
  if (configuration.isSuccessfullyInitialized) {
    InitializeInterstitialAds();
    InitializeRewardedAds();
    return;
  }
  Toast(kInitFailedToast);
  // The wait grows with the retries already counted: 5 s after the first failure (0 raised to 1),
  // 5 s after the second, 10 s after the third. The call after the third wait only raises the
  // counter to 3 and stops there.
  Invoke("InitializeSdkAgain", std::max(1, sdkInitialRetryTimes) * kInitRetrySeconds, [this] { InitializeSdkAgain(); });
}

void AdSDKInit::InitializeSdkAgain() {
  ++sdkInitialRetryTimes;
  // Counter values 1 and 2 start a new initialisation; from 3 on nothing is called, which ends the
  // chain of failure, wait and retry.
  if (sdkInitialRetryTimes <= kMaxInitRetries) AdNetwork::Initialize();
}

void AdSDKInit::InitializeInterstitialAds() {
  // Later successful initialisations return here, so the handlers are installed once and the first
  // load is scheduled once.
  if (interstitialAdsInited) return;
  interstitialAdsInited = true;
  engine::AdHandlers h;
  h.onLoaded = [this](const std::string&, const engine::AdInfo&) {
    interstitialRetryAttempt = 0;
    if (!AutoPlayInterstitialAfterLoaded) return;
    // The flag is cleared before the show is scheduled, so one waiting request leads to one show.
    // If the advert is no longer ready a second later, ShowInterstitial sets the flag again.
    AutoPlayInterstitialAfterLoaded = false;
    Invoke("ShowInterstitial", kAutoPlayDelaySeconds, [this] { ShowInterstitial(); });
  };
  h.onLoadFailed = [this](const std::string&, const engine::AdError&) {
    // Counting comes before the delay is computed, so the first failure waits 2 s, not 1 s. The
    // auto-play flag is left alone: a waiting request survives failed loads.
    ++interstitialRetryAttempt;
    Invoke("LoadInterstitial", RetryDelay(interstitialRetryAttempt), [this] { LoadInterstitial(); });
  };
  h.onDisplayed = [this](const std::string&, const engine::AdInfo& info) { OnInterstitialDisplayed(info); };
  h.onClicked = [](const std::string&, const engine::AdInfo& info) {
    AdNeighbours::TrackAdClick(AdType::inter, info.adUnitIdentifier);
  };
  h.onDisplayFailed = [this](const std::string&, const engine::AdError&, const engine::AdInfo& info) {
    LoadInterstitial();
    AdNeighbours::TrackAdShowEnd(AdType::inter, info.adUnitIdentifier, ShowResult::failed);
  };
  h.onHidden = [this](const std::string&, const engine::AdInfo& info) { OnInterstitialHidden(info); };
  AdNetwork::SetHandlers(AdFormat::Interstitial, std::move(h), engine::Ref<AdSDKInit>(this));
  // Unlike the rewarded video, which loads at once, the first interstitial waits 20 s. A
  // ShowInterstitial call in the meantime asks for a load itself.
  Invoke("LoadInterstitial", kFirstInterstitialLoadSeconds, [this] { LoadInterstitial(); });
}

void AdSDKInit::InitializeRewardedAds() {
  if (rewardAdsInited) return;
  rewardAdsInited = true;
  engine::AdHandlers h;
  h.onLoaded = [this](const std::string&, const engine::AdInfo&) { rewardRetryAttempt = 0; };
  h.onLoadFailed = [this](const std::string&, const engine::AdError&) {
    ++rewardRetryAttempt;
    Invoke("LoadRewardedAd", RetryDelay(rewardRetryAttempt), [this] { LoadRewardedAd(); });
  };
  h.onDisplayed = [this](const std::string&, const engine::AdInfo& info) {
    AdNeighbours::TrackAdShow(AdType::rv, RewardPosition(info));
  };
  h.onClicked = [this](const std::string&, const engine::AdInfo& info) {
    AdNeighbours::TrackAdClick(AdType::rv, RewardPosition(info));
  };
  h.onRevenuePaid = [](const std::string&, const engine::AdInfo&) {};
  h.onRewardReceived = [this](const std::string&, const engine::AdInfo&) {
    // Set at once, while the success callback waits 0.1 s, because OnRewardedHidden reads the flag
    // to report success or interrupt.
    RewardAdsVerify = true;
    Invoke("InvokeRewardAdsSuccCallback", kCallbackDelaySeconds, [this] { InvokeRewardAdsSuccCallback(); });
  };
  h.onDisplayFailed = [this](const std::string&, const engine::AdError&, const engine::AdInfo& info) {
    LoadRewardedAd();
    // Only the fail callback is run on this path. The success and hide callbacks stay stored until
    // the next ShowRewardedAd clears them.
    Invoke("InvokeRewardAdsFailCallback", kCallbackDelaySeconds, [this] { InvokeRewardAdsFailCallback(); });
    AdNeighbours::TrackAdShowEnd(AdType::rv, RewardPosition(info), ShowResult::failed);
  };
  h.onHidden = [this](const std::string&, const engine::AdInfo& info) { OnRewardedHidden(info); };
  AdNetwork::SetHandlers(AdFormat::Rewarded, std::move(h), engine::Ref<AdSDKInit>(this));
  LoadRewardedAd();
}

// Clamps the attempt to 0..6 before doubling: attempt 3 gives 8 s, attempt 6 gives 64 s, and
// attempt 9 still gives 64 s.
double AdSDKInit::RetryDelay(int attempt) { return std::pow(2.0, std::min(kMaxBackOffExponent, std::max(attempt, 0))); }

// interstitial

void AdSDKInit::LoadInterstitial() { AdNetwork::Load(AdFormat::Interstitial, Units().interstitialUnitId); }

void AdSDKInit::ShowInterstitial() {
  if (!AdNetwork::IsReady(AdFormat::Interstitial, Units().interstitialUnitId)) {
    // Several requests made while nothing is loaded merge into this one flag, and so into one
    // automatic show.
    AutoPlayInterstitialAfterLoaded = true;
    LoadInterstitial();
    return;
  }
  // Recorded before the tip, so the entry is made even when DelayShowInterstitial then skips the
  // advert.
  BuryingPoiMgr::SetBuryingPoiMgr("插屏广告_开始播放", "InsertVideo_Start");
  EventMgr::Instance().Emit(UIEventConst::UIEvent_ShowTips, std::string(kAdBreakTip));
  Invoke("DelayShowInterstitial", kInterstitialTipSeconds, [this] { DelayShowInterstitial(); });
}

// A skipped advert is dropped: this neither sets the auto-play flag nor asks for a load, so
// another request is needed to show one.
void AdSDKInit::DelayShowInterstitial() {
  // One that stopped being ready during the tip is skipped.
  const std::string& unit = Units().interstitialUnitId;
  if (AdNetwork::IsReady(AdFormat::Interstitial, unit)) AdNetwork::Show(AdFormat::Interstitial, unit);
}

// The audio state is read only while none is remembered. A second display before the hide would
// otherwise read the silence caused by the first and restore that instead of the player's choice.
void AdSDKInit::OnInterstitialDisplayed(const engine::AdInfo& info) {
  // Remember the player's own choice, so that the end of the advert restores it.
  if (!audioOffBeforeInterstitial_) audioOffBeforeInterstitial_ = !SoundMgr::Instance().GetIsPlay();
  EventMgr::Instance().Emit(UIEventConst::UIEvent_CloseOrOpenAudio, true);
  AdNeighbours::TrackAdShow(AdType::inter, info.adUnitIdentifier);
}

// The remembered state is taken and emptied in one step, ready for the next display. The condition
// tests whether a value is present, not the value itself: a stored false still enters the branch
// and emits false, which switches the audio back on.
void AdSDKInit::OnInterstitialHidden(const engine::AdInfo& info) {
  LoadInterstitial();
  // Audio switched off by a display goes back to what it was; without one nothing was changed.
  if (const std::optional<bool> wasOff = std::exchange(audioOffBeforeInterstitial_, std::nullopt)) {
    EventMgr::Instance().Emit(UIEventConst::UIEvent_CloseOrOpenAudio, *wasOff);
  }
  AdNeighbours::TrackAdShowEnd(AdType::inter, info.adUnitIdentifier, ShowResult::success);
  ResetABTestTime();
}

// rewarded

void AdSDKInit::LoadRewardedAd() { AdNetwork::Load(AdFormat::Rewarded, Units().rewardedUnitId); }

bool AdSDKInit::ShowRewardedAd(Callback succ, Callback fail, Callback hide, const std::string& triggerName) {
  // Everything from the previous video is cleared before the readiness check, so a refused request
  // leaves no old callback or label behind. When the result is false none of the three given
  // callbacks is kept, and the caller has to handle that case itself.
  RewardAdsVerify = false;
  RewardAdsOnRewarded = nullptr;
  RewardAdsOnHide = nullptr;
  RewardAdsOnFail = nullptr;
  RewardAdsTriggerName.clear();
  const std::string& unit = Units().rewardedUnitId;
  if (!AdNetwork::IsReady(AdFormat::Rewarded, unit)) {
    LoadRewardedAd();
    return false;
  }
  // Callbacks and label are stored before Show, so that handlers running during that call already
  // find them.
  RewardAdsOnFail = std::move(fail);
  RewardAdsOnRewarded = std::move(succ);
  RewardAdsOnHide = std::move(hide);
  RewardAdsTriggerName = triggerName;
  AdNetwork::Show(AdFormat::Rewarded, unit);
  return true;
}

// The label outlives the video until the next ShowRewardedAd, so late events still carry it. An
// empty label falls back to the ad unit id.
std::string AdSDKInit::RewardPosition(const engine::AdInfo& info) const {
  return RewardAdsTriggerName.empty() ? info.adUnitIdentifier : RewardAdsTriggerName;
}

// The hide callback is queued whether or not the reward was granted, so a fully watched video can
// run both the success and the hide callback.
void AdSDKInit::OnRewardedHidden(const engine::AdInfo& info) {
  LoadRewardedAd();
  Invoke("InvokeRewardAdsHideCallback", kCallbackDelaySeconds, [this] { InvokeRewardAdsHideCallback(); });
  AdNeighbours::TrackAdShowEnd(AdType::rv, RewardPosition(info),
                               RewardAdsVerify ? ShowResult::success : ShowResult::interrupt);
  ResetABTestTime();
}

// The member is emptied before the call, so a repeated invocation does nothing and a callback that
// starts another video can store new callbacks without losing them. An empty callback tests false
// and is skipped.
void AdSDKInit::InvokeRewardAdsSuccCallback() {
  if (const Callback call = std::exchange(RewardAdsOnRewarded, nullptr)) call();
}

void AdSDKInit::InvokeRewardAdsHideCallback() {
  if (const Callback call = std::exchange(RewardAdsOnHide, nullptr)) call();
}

void AdSDKInit::InvokeRewardAdsFailCallback() {
  if (const Callback call = std::exchange(RewardAdsOnFail, nullptr)) call();
}

// platform

void AdSDKInit::Toast(const std::string& text) { engine::AndroidBridge::ShowToast(text); }

void AdSDKInit::ResetABTestTime() { InsertADMgr::Instance().ResetABTestTime(); }
