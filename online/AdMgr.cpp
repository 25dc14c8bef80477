#include "online/AdMgr.h"

#include <utility>

#include "engine/Registry.h"
#include "online/AdNeighbours.h"
#include "online/AdSDKInit.h"
#include "online/BuryingPoiMgr.h"
#include "shell/EventMgr.h"
#include "shell/LanguageMgr.h"
#include "shell/PrefsConst.h"
#include "shell/PrefsMgr.h"
#include "shell/UIEventConst.h"

REGISTER_COMPONENT(AdMgr)

namespace {

constexpr int kFreeVideoSkin = 12;      ///< goods id of the skin that makes every video free
constexpr int kNoVideoTextKey = 10010;  ///< language text of the "no video now" tip

/// Restores the callback request when a callback ends, also by an exception.
class CallbackScope {
 public:
  CallbackScope(AdRequestId& slot, AdRequestId request) : slot_(slot), saved_(slot) { slot_ = request; }
  ~CallbackScope() { slot_ = saved_; }
  CallbackScope(const CallbackScope&) = delete;
  CallbackScope& operator=(const CallbackScope&) = delete;

 private:
  AdRequestId& slot_;
  AdRequestId saved_;
};

}  // namespace

void AdMgr::Init() { AdNeighbours::InitRoleID(); }

AdRequestId AdMgr::ShowAd(Callback com, Callback err, Callback overShow, const std::string& adValue,
                          const std::string& enValue) {
  const AdRequestId request = ++lastRequest_;
  if (AdNeighbours::OwnsSkin(kFreeVideoSkin)) {
    // No video and nothing counted; an earlier video's callbacks stay pending.
    BuryingPoiMgr::SetBuryingPoiMgr("(免费)" + adValue, "(Free)" + enValue);
    Run(com, request);
    Run(overShow, request);
    return request;
  }
  BuryingPoiMgr::SetBuryingPoiMgr("激励视频_开始播放", "RewardedVideo_Start");
  BuryingPoiMgr::SetBuryingPoiMgr(adValue, enValue);
  AdNeighbours::TrackAdButtonClick(AdNeighbours::AdType::rv, adValue);

  showOver = std::move(overShow);
  preAction = std::move(com);
  error = std::move(err);
  pendingRequest_ = request;

  // The wrapper calls back in later frames; the front may be gone by then.
  const engine::Ref<AdMgr> self(this);
  const auto relay = [self](void (AdMgr::*handler)()) {
    return [self, handler] {
      if (AdMgr* front = self.Get()) (front->*handler)();
    };
  };
  AdSDKInit* ads = AdSDKInit::Instance.Get();
  const bool showing =
      ads != nullptr && ads->ShowRewardedAd(relay(&AdMgr::OnRewardAdSucc), relay(&AdMgr::OnRewardAdFail),
                                            relay(&AdMgr::OnRewardAdHide), adValue);
  if (!showing) OnRewardAdFail();
  return request;
}

void AdMgr::CallAndroid(const std::string& /*name*/, const std::string& /*value*/) {}

void AdMgr::OnRewardAdSucc() {
  if (!preAction) return;
  BuryingPoiMgr::SetBuryingPoiMgr("激励视频_成功播放", "RewardedVideo_End");
  ++currRewardAdCount_;
  PrefsMgr::SetInt(PrefsConst::PPConst_CurrRewardAdCount, currRewardAdCount_);
  // Taken before it runs: a ShowAd from inside it stores a new video's callback.
  const Callback reward = std::exchange(preAction, nullptr);
  Run(reward, pendingRequest_);
}

void AdMgr::OnRewardAdFail() {
  EventMgr::Instance().Emit(UIEventConst::UIEvent_ShowTips, LanguageMgr::Instance().GetString(kNoVideoTextKey));
  const Callback failed = std::exchange(error, nullptr);
  preAction = nullptr;
  showOver = nullptr;
  Run(failed, pendingRequest_);
}

void AdMgr::OnRewardAdHide() {
  if (!showOver) return;
  const Callback closed = std::exchange(showOver, nullptr);
  Run(closed, pendingRequest_);
}

void AdMgr::Run(const Callback& callback, AdRequestId request) {
  if (!callback) return;
  CallbackScope scope(callbackRequest_, request);
  callback();
}
