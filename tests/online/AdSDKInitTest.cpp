// The ad wrapper: start-up with the settings' key and units, its retries and
// back-off in game time against the network's latency in real time, the
// interstitial's tip and delays, and the audio put back as the player had it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "AdWorld.h"
#include "engine/Platform.h"

using engine::AdCallKind;
using engine::AdEvent;
using engine::AdFormat;
using engine::AdLoadScript;
using engine::AdNetwork;
using engine::AdShowScript;

namespace {

constexpr int kFps = 60;

/// Frames between consecutive calls.
std::vector<int> Gaps(const std::vector<engine::AdCall>& calls) {
  std::vector<int> gaps;
  for (std::size_t i = 1; i < calls.size(); ++i) gaps.push_back(calls[i].frame - calls[i - 1].frame);
  return gaps;
}

/// Each gap within two frames of the expected seconds.
void ExpectGaps(const std::vector<int>& gaps, const std::vector<double>& seconds) {
  ASSERT_EQ(gaps.size(), seconds.size());
  for (std::size_t i = 0; i < gaps.size(); ++i)
    EXPECT_LE(std::abs(gaps[i] - static_cast<int>(seconds[i] * kFps)), 2)
        << "gap " << i << " is " << gaps[i] << " frames, expected about " << seconds[i] << " s";
}

TEST_F(AdWorld, StartUpGivesTheNetworkTheSettingsKeyAndUnitsAndThePlayerIdAndLogsNoKey) {
  GameSettings settings;
  settings.ads.sdkKey = "Zk9_secret-key-value";
  settings.ads.bannerUnitId = "00000000000000b1";
  settings.ads.interstitialUnitId = "00000000000000c2";
  settings.ads.rewardedUnitId = "00000000000000d3";
  GameSettings::Set(settings);
  ConfigMgr::Instance().RoleId = "12345678901234";
  AdNetwork::ScriptInitialize({false, 1});
  AddWrapper();
  RunFor(30);

  const auto& calls = AdNetwork::calls();
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(calls[0].kind, AdCallKind::SetSdkKey);
  EXPECT_EQ(calls[0].text, settings.ads.sdkKey);
  EXPECT_EQ(calls[1].kind, AdCallKind::SetUserId);
  EXPECT_EQ(calls[1].text, "12345678901234");
  EXPECT_EQ(calls[2].adUnitIds, (std::vector<std::string>{"00000000000000b1", "00000000000000c2", "00000000000000d3"}));
  EXPECT_EQ(NetworkCalls(AdCallKind::Load, AdFormat::Rewarded).front().text, "00000000000000d3");
  EXPECT_EQ(NetworkCalls(AdCallKind::Load, AdFormat::Interstitial).front().text, "00000000000000c2");
  for (const auto& entry : logs()) EXPECT_EQ(entry.text.find(settings.ads.sdkKey), std::string::npos) << entry.text;
}

TEST_F(AdWorld, ThreeFailedInitialisationsGiveThreeToastsAndExactlyTwoRetriesFiveSecondsApart) {
  for (int i = 0; i < 3; ++i) AdNetwork::ScriptInitialize({false, 1});
  AddWrapper();
  RunFor(40);

  const auto inits = NetworkCalls(AdCallKind::Initialize, AdFormat::Interstitial);
  ASSERT_EQ(inits.size(), 3u);
  EXPECT_EQ(inits[0].adUnitIds.size(), 3u);
  EXPECT_TRUE(inits[1].adUnitIds.empty() && inits[2].adUnitIds.empty()) << "a retry passes no units";
  ExpectGaps(Gaps(inits), {1 + 5, 1 + 5});
  EXPECT_EQ(engine::AndroidBridge::toasts(), std::vector<std::string>(3, "AdNetwork Sdk FailInitialized"));
  EXPECT_TRUE(NetworkCalls(AdCallKind::Load, AdFormat::Rewarded).empty());
}

TEST_F(AdWorld, FailedLoadsRetryAfterTwoFourEightSixteenThirtyTwoThenSixtyFourSeconds) {
  for (int i = 0; i < 7; ++i) AdNetwork::ScriptLoad(AdFormat::Rewarded, AdLoadScript::Fail(0));
  AddWrapper();
  RunFor(1 + 2 + 4 + 8 + 16 + 32 + 64 + 64 + 2);

  const auto loads = NetworkCalls(AdCallKind::Load, AdFormat::Rewarded);
  ASSERT_EQ(loads.size(), 8u) << "seven failures, then the load that succeeds";
  ExpectGaps(Gaps(loads), {2, 4, 8, 16, 32, 64, 64});
  EXPECT_TRUE(AdNetwork::IsReady(AdFormat::Rewarded, GameSettings::Get().ads.rewardedUnitId));
}

// The network answers in real time whatever the game's time scale; only the
// wrapper's own delays (here the 0.1 s before the reward callback) are game time.
TEST_F(AdWorld, UnderTimeScaleThreeTheNetworksLatenciesStayRealAndTheWrappersDelaysShrink) {
  engine::Time::SetTimeScale(3);
  AdNetwork::ScriptShow(AdFormat::Rewarded, AdShowScript::Rewarded(2));
  AddWrapper();
  Step(1);  // started: initialisation takes 1 s, the first load 0.5 s, both real
  RunFor(1.5 - 0.1);
  EXPECT_FALSE(AdNetwork::IsReady(AdFormat::Rewarded, GameSettings::Get().ads.rewardedUnitId));
  RunFor(0.2);
  ASSERT_TRUE(AdNetwork::IsReady(AdFormat::Rewarded, GameSettings::Get().ads.rewardedUnitId));

  Ask();
  RunFor(2 - 0.05);
  EXPECT_EQ(heard, (std::vector<std::string>{"returned"})) << "the reward came before the network's 2 s";
  RunFor(0.1);  // the reward at 2 s, then 0.1 s of game time is two frames
  EXPECT_EQ(heard, (std::vector<std::string>{"returned", "com#1", "over#1"}));
}

TEST_F(AdWorld, AnInterstitialAskedForBeforeOneIsLoadedComesWithTheTipThreeSecondsAfterItLoads) {
  AdNetwork::ScriptLoad(AdFormat::Interstitial, AdLoadScript::Ok(0.5));
  AdSDKInit& ads = WrapperReady();
  ads.ShowInterstitial();
  EXPECT_TRUE(ads.IsAutoPlayInterstitialAfterLoaded());
  RunFor(0.5 + 3 + 0.1);

  const auto loads = NetworkCalls(AdCallKind::Load, AdFormat::Interstitial);
  const auto shows = NetworkCalls(AdCallKind::Show, AdFormat::Interstitial);
  ASSERT_EQ(loads.size(), 1u);
  ASSERT_EQ(shows.size(), 1u);
  ExpectGaps({shows[0].frame - loads[0].frame}, {0.5 + 1 + 2});
  EXPECT_EQ(heard, (std::vector<std::string>{"tip let's have an ad break"}));
  EXPECT_EQ(ActionLogs(), (std::vector<std::string>{"插屏广告_开始播放"})) << "reported once, when the tip shows";
}

// The player's audio switch around an interstitial, with a stand-in for the
// main HUD's listener: true switches the game's audio off, false on.
TEST_F(AdWorld, AnInterstitialSilencesTheGameAndPutsTheAudioBackAsThePlayerHadIt) {
  struct Case {
    const char* name;
    bool mutedBefore;
    AdShowScript show;
    std::vector<std::string> switches;  ///< "off"/"on" as raised
    bool playingAfter;
  };
  const Case cases[] = {
      {"playing before", false, AdShowScript::Closed(2), {"off", "on"}, true},
      {"muted before: muted after", true, AdShowScript::Closed(2), {"off", "off"}, false},
      {"display failed", false, AdShowScript::DisplayFail(0), {}, true},
      {"display failed while muted", true, AdShowScript::DisplayFail(0), {}, false},
  };
  const auto hud = [this](const std::string&, const std::any& u) {
    const bool* off = PayloadAs<bool>(u);
    ASSERT_NE(off, nullptr) << "the payload is a bool";
    SoundMgr::Instance().PlayOrStopAudio(!*off);
    Hear(*off ? "off" : "on");
  };
  EventMgr::Instance().AddListener(UIEventConst::UIEvent_CloseOrOpenAudio, hud);
  AdSDKInit& ads = WrapperReady();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    heard.clear();
    SoundMgr::Instance().PlayOrStopAudio(!c.mutedBefore);
    AdNetwork::ScriptShow(AdFormat::Interstitial, c.show);
    ads.ShowInterstitial();
    RunFor(2 + 1 + 2 + 0.5 + 1);  // tip and wait, then on screen; loaded in time or reloaded
    std::vector<std::string> switches;
    for (const auto& what : heard)
      if (what == "off" || what == "on") switches.push_back(what);
    EXPECT_EQ(switches, c.switches);
    EXPECT_EQ(SoundMgr::Instance().GetIsPlay(), c.playingAfter);
    RunFor(25);  // the next interstitial loads
  }
}

}  // namespace
