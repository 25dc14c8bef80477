// The rewarded-ad front over the wrapper and the scripted network: which of
// the caller's callbacks run, in which order and for which request, for every
// outcome the network can report; and how a panel refuses a late reward.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "AdWorld.h"
#include "shell/PrefsMgr.h"

using engine::AdEvent;
using engine::AdFormat;
using engine::AdLoadScript;
using engine::AdNetwork;
using engine::AdShowScript;

namespace {

constexpr const char* kTip = "tip Not Found";  // text 10010 while no language table is loaded

struct OutcomeCase {
  const char* name;
  std::function<void()> script;  ///< the network's outcomes and the player record, before the wrapper starts
  int requests;                  ///< ShowAd calls made one after the other
  std::vector<std::string> heard;
  int rewardCount;      ///< CurrRewardAdCount afterwards, and its preference key
  const char* showEnd;  ///< the last analytics show end, "" for none
};

std::ostream& operator<<(std::ostream& os, const OutcomeCase& c) { return os << c.name; }

AdShowScript HiddenThenReward() {
  return {{{AdEvent::Displayed, 0}, {AdEvent::Hidden, 2}, {AdEvent::RewardReceived, 3}}};
}

const OutcomeCase kOutcomes[] = {
    {"not ready",
     [] { AdNetwork::ScriptLoad(AdFormat::Rewarded, AdLoadScript::Fail(0.5)); },
     1,
     {kTip, "err#1", "returned"},
     0,
     ""},
    {"display failed",
     [] { AdNetwork::ScriptShow(AdFormat::Rewarded, AdShowScript::DisplayFail(0.5)); },
     1,
     {"returned", kTip, "err#1"},
     0,
     "rv, 激励视频_测试, failed"},
    {"reward then hidden",
     [] { AdNetwork::ScriptShow(AdFormat::Rewarded, AdShowScript::Rewarded(2)); },
     1,
     {"returned", "com#1", "over#1"},
     1,
     "rv, 激励视频_测试, success"},
    {"closed before the reward",
     [] { AdNetwork::ScriptShow(AdFormat::Rewarded, AdShowScript::Closed(2)); },
     1,
     {"returned", "over#1"},
     0,
     "rv, 激励视频_测试, interrupt"},
    // The front still runs a late reward: refusing it is the panel's check.
    {"hidden then late reward",
     [] { AdNetwork::ScriptShow(AdFormat::Rewarded, HiddenThenReward()); },
     1,
     {"returned", "over#1", "com#1"},
     1,
     "rv, 激励视频_测试, interrupt"},
    // The first video is on screen, so the second finds none loaded and takes
    // the first one's callbacks with it: nothing of request 1 ever runs. The
    // first video's end is reported under its unit, the label being cleared.
    {"two requests before an outcome",
     [] { AdNetwork::ScriptShow(AdFormat::Rewarded, AdShowScript::Rewarded(2)); },
     2,
     {"returned", kTip, "err#2", "returned"},
     0,
     "rv, 0a1b2c3d4e5f0003, success"},
    {"skin 12 owned", [] { AdWorld::OwnFreeVideoSkin(); }, 1, {"com#1", "over#1", "returned"}, 0, ""},
};

class AdOutcomeTest : public AdWorld, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(AdOutcomeTest, CallbacksRunOnceInTheNetworksOrderForTheirRequest) {
  const OutcomeCase& c = GetParam();
  c.script();
  WrapperReady();
  Calls::Clear();
  for (int i = 0; i < c.requests; ++i) Ask();
  RunFor(10);

  EXPECT_EQ(heard, c.heard);
  EXPECT_EQ(AdMgr::Instance().CurrRewardAdCount(), c.rewardCount);
  EXPECT_EQ(PrefsMgr::GetInt("CurrRewardAdCount", 0), c.rewardCount);
  const auto ends = AdEvents("gt_ad_show_end");
  EXPECT_EQ(ends.empty() ? std::string() : ends.back(), c.showEnd);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, AdOutcomeTest, ::testing::ValuesIn(kOutcomes), [](const auto& info) {
  std::string name = info.param.name;
  for (char& ch : name)
    if (ch == ' ') ch = '_';
  return name;
});

// --- the reports of one watched video -------------------------------------------

TEST_F(AdWorld, AWatchedVideoReportsItsStartItsLabelAndItsEnd) {
  AdNetwork::ScriptShow(AdFormat::Rewarded, AdShowScript::Rewarded(2));
  WrapperReady();
  Ask();
  RunFor(3);

  // The action log carries the Chinese label only.
  EXPECT_EQ(ActionLogs(), (std::vector<std::string>{"激励视频_开始播放", "激励视频_测试", "激励视频_成功播放"}));
  EXPECT_EQ(AdEvents("gt_ad_button_click"), (std::vector<std::string>{"rv, 激励视频_测试"}));
  EXPECT_EQ(AdEvents("gt_ad_show"), (std::vector<std::string>{"rv, 激励视频_测试"}));
}

TEST_F(AdWorld, TheFreeSkinLogsTheLabelAsFreeAndLeavesAnEarlierVideoPending) {
  AdNetwork::ScriptShow(AdFormat::Rewarded, AdShowScript::Rewarded(2));
  WrapperReady();
  Ask();  // request 1 is on screen
  OwnFreeVideoSkin();
  const std::size_t logsBefore = ActionLogs().size();
  const std::size_t clicksBefore = AdEvents("gt_ad_button_click").size();
  AdMgr::Instance().ShowAd(Heard("free"), nullptr, nullptr, "激励视频_转盘", "RewardedVideo_Turntable");
  RunFor(3);

  EXPECT_EQ(heard, (std::vector<std::string>{"returned", "free#2", "com#1", "over#1"}));
  const std::vector<std::string> logs = ActionLogs();
  ASSERT_GT(logs.size(), logsBefore) << "the free video was not reported";
  EXPECT_EQ(logs[logsBefore], "(免费)激励视频_转盘");
  EXPECT_EQ(AdEvents("gt_ad_button_click").size(), clicksBefore) << "a free video is no ad button click";
  EXPECT_EQ(AdMgr::Instance().CurrRewardAdCount(), 1) << "only the watched video counts";
}

// --- a panel's check with the request id ----------------------------------------

// A reward panel as the front's header asks panels to be: it keeps the id of
// its open ask and pays a video only for that ask, once.
class VideoPanel {
 public:
  void AskVideo() {
    videoRequest_ = AdMgr::Instance().NextRequestId();
    AdMgr::Instance().ShowAd([this] { OnVideoReward(); }, nullptr, nullptr, "激励视频_测试", "RewardedVideo_Test");
  }
  void ClaimPlainly() {
    videoRequest_ = 0;
    ++paid;
  }
  int paid = 0;

 private:
  void OnVideoReward() {
    if (AdMgr::Instance().CallbackRequest() != videoRequest_) return;
    videoRequest_ = 0;
    paid += 5;
  }
  AdRequestId videoRequest_ = 0;
};

TEST_F(AdWorld, APanelThatChecksTheRequestPaysEachAskOnceAndNeverALateRewardAfterAPlainClaim) {
  struct Case {
    const char* name;
    std::function<void()> script;
    bool claimPlainlyAfterClose;
    int paid;
  };
  const Case cases[] = {
      {"reward then hidden", [] { AdNetwork::ScriptShow(AdFormat::Rewarded, AdShowScript::Rewarded(2)); }, false, 5},
      {"late reward, panel still waiting", [] { AdNetwork::ScriptShow(AdFormat::Rewarded, HiddenThenReward()); }, false,
       5},
      {"late reward after the plain claim", [] { AdNetwork::ScriptShow(AdFormat::Rewarded, HiddenThenReward()); }, true,
       1},
      {"skin 12: paid inside the ask", [] { OwnFreeVideoSkin(); }, false, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DropFreeVideoSkin();
    c.script();
    AdSDKInit& ads = WrapperReady();
    VideoPanel panel;
    panel.AskVideo();
    RunFor(2.5);  // the video is closed; a late reward is still to come
    if (c.claimPlainlyAfterClose) panel.ClaimPlainly();
    RunFor(3);
    EXPECT_EQ(panel.paid, c.paid);
    engine::Scene::Get().Destroy(ads.gameObject());
    Step();
  }
}

}  // namespace
