#pragma once
// The one entry point for rewarded videos. A caller hands ShowAd a reward
// callback, optional failure and closed callbacks and a Chinese/English label
// pair; the outcome comes back through the callbacks only:
//   - `err` when no video could be shown (with the tip of language text 10010);
//   - else, in the order the network reports them, `com` at most once when the
//     reward was granted and `overShow` at most once when the video is closed.
// The owner of skin 12 gets `com` and `overShow` at once, inside ShowAd.
//
// One video is pending at a time: a new ShowAd replaces the three callbacks.
// A reward reported after its video was closed still runs `com` (until the
// next ShowAd), so a panel that pays must check, inside `com`, that the ask is
// still its open one. Every request carries an id for that:
//
//   videoRequest_ = AdMgr::Instance().NextRequestId();  // before: the free path pays inside ShowAd
//   AdMgr::Instance().ShowAd([this] { OnVideoReward(); }, ...);
//   void OnVideoReward() {
//     if (AdMgr::Instance().CallbackRequest() != videoRequest_ || !GrantStillDue()) return;
//     videoRequest_ = 0;  // the panel also clears it when it closes, claims plainly or is reused
//     ...pay...
//   }

#include <cstdint>
#include <functional>
#include <string>

#include "shell/SceneSingleton.h"

/// Names one ShowAd; ids count up from 1 in a run, 0 names none.
using AdRequestId = std::uint64_t;

class AdMgr : public SceneSingleton<AdMgr> {
 public:
  using Callback = std::function<void()>;

  /// Makes sure the player id exists before the ad network and the log service need it.
  void Init();

  // rewarded videos
  /// Returns the id of this request (the same that NextRequestId gave just before).
  AdRequestId ShowAd(Callback com, Callback err, Callback overShow, const std::string& adValue,
                     const std::string& enValue);
  /// The id the next ShowAd will carry.
  AdRequestId NextRequestId() const { return lastRequest_ + 1; }
  /// While `com`, `err` or `overShow` runs: the id of the request it was given with; else 0.
  AdRequestId CallbackRequest() const { return callbackRequest_; }

  // the day's counts (set at start-up by the daily reset)
  /// Rewarded videos completed today.
  int CurrRewardAdCount() const { return currRewardAdCount_; }
  void SetCurrRewardAdCount(int count) { currRewardAdCount_ = count; }
  /// Rewarded videos completed on the last day played before today; -1 on later starts of the install day.
  int PreRewardAdCount() const { return preRewardAdCount_; }
  void SetPreRewardAdCount(int count) { preRewardAdCount_ = count; }

  /// The Android activity bridge: does nothing.
  void CallAndroid(const std::string& name, const std::string& value);

  // the ad wrapper's outcomes
  void OnRewardAdSucc();
  void OnRewardAdFail();
  void OnRewardAdHide();

 private:
  /// Runs `callback` (when set) with `request` as the callback request.
  void Run(const Callback& callback, AdRequestId request);

  Callback preAction;               ///< reward callback of the pending video
  Callback showOver;                ///< closed callback of the pending video
  Callback error;                   ///< failure callback of the pending video
  AdRequestId pendingRequest_ = 0;  ///< the request the three callbacks came with
  AdRequestId lastRequest_ = 0;
  AdRequestId callbackRequest_ = 0;
  int currRewardAdCount_ = 0;
  int preRewardAdCount_ = 0;
};
