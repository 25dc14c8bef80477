// The ad network stand-in: scripted and simulated outcomes, their order and
// their latency in unscaled time, delivery in step 5, records of the calls.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Ads.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

const std::string kInter = "0a1b2c3d4e5f0002";
const std::string kReward = "0a1b2c3d4e5f0003";

struct Heard {
  std::string what;  ///< "loaded inter 0a1b..." and the like
  int frame;         ///< frames since the fixture's mark
  int step;          ///< the frame step it came in
  friend bool operator==(const Heard&, const Heard&) = default;
};

// Lets a failed comparison print the events in readable form.
std::ostream& operator<<(std::ostream& os, const Heard& h) {
  return os << "{" << h.what << " @" << h.frame << " step " << h.step << "}";
}

// Installs handlers that turn each callback into a line in heard, so a test can compare what
// happened, in which order, in which frame and in which frame step.
class AdsTest : public TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    AdNetwork::SetInitializationHandler(
        [this](const AdSdkConfiguration& c) { Hear(c.isSuccessfullyInitialized ? "init ok" : "init failed"); });
    Listen(AdFormat::Interstitial, "inter");
    Listen(AdFormat::Rewarded, "rv");
  }

  // Registers one handler set for a format. The tag is copied into each lambda, so the two formats
  // stay distinguishable in the shared list.
  void Listen(AdFormat format, const std::string& tag) {
    AdHandlers h;
    // Builds a handler for the events that share one signature, and checks that the unit passed
    // and the unit in the ad info agree. Keeping the bare pointer what is fine because the callers
    // pass string literals.
    const auto info = [this, tag](const char* what) {
      return [this, tag, what](const std::string& unit, const AdInfo& i) {
        EXPECT_EQ(i.adUnitIdentifier, unit);
        Hear(std::string(what) + " " + tag);
      };
    };
    h.onLoaded = info("loaded");
    h.onLoadFailed = [this, tag](const std::string&, const AdError& e) {
      // The error code becomes part of the text, as in "load failed rv 204", so comparing the
      // lines also checks the code.
      Hear("load failed " + tag + " " + std::to_string(static_cast<int>(e.code)));
    };
    h.onDisplayed = info("displayed");
    h.onDisplayFailed = [this, tag](const std::string&, const AdError& e, const AdInfo&) {
      Hear("display failed " + tag + " " + std::to_string(static_cast<int>(e.code)));
    };
    h.onClicked = info("clicked");
    h.onHidden = info("hidden");
    h.onRewardReceived = info("reward");
    h.onRevenuePaid = [this, tag](const std::string&, const AdInfo& i) {
      EXPECT_GT(i.revenue, 0.0);
      Hear("revenue " + tag);
    };
    AdNetwork::SetHandlers(format, std::move(h));
  }

  // The frame is stored relative to the latest mark, so lines recorded before a new mark keep
  // their old numbers.
  void Hear(std::string what) { heard.push_back({std::move(what), Time::frameCount() - mark, Engine::currentStep()}); }
  /// Frames in `heard` count from here.
  void Mark() { mark = Time::frameCount(); }

  /// Initialises (scripted 0.25 s) and steps until it has completed.
  void Initialised() {
    AdNetwork::ScriptInitialize({true, 0.25});
    AdNetwork::Initialize({kInter, kReward});
    RunFor(0.25);
    // A failed ASSERT leaves this helper but not the test that called it.
    ASSERT_TRUE(AdNetwork::IsInitialized());
    // Drops the "init ok" line so that tests start with an empty list. The mark is not moved, so a
    // test that compares frames sets its own.
    heard.clear();
  }

  std::vector<Heard> heard;
  int mark = 0;
};

// The parameter is the time scale; the same expected frames must hold for each value.
class AdsTimeScaleTest : public AdsTest, public ::testing::WithParamInterface<float> {};

// Game time may be stopped or sped up while an ad answers: the network's
// latencies and play time are real time, so the frames never change.
TEST_P(AdsTimeScaleTest, ScriptedSequenceKeepsOrderAndUnscaledLatency) {
  Time::SetTimeScale(GetParam());
  AdNetwork::ScriptInitialize({true, 0.25});
  AdNetwork::ScriptLoad(AdFormat::Rewarded, AdLoadScript::Ok(0.5));
  AdShowScript show;
  // The delays are seconds counted from Show. At 60 frames per second 1.0 s is frame 60, 3.0 s is
  // frame 180 and 3.5 s is frame 210; a delay of 0 arrives in the next frame.
  show.steps = {{AdEvent::Displayed, 0},
                {AdEvent::RevenuePaid, 0},
                {AdEvent::Clicked, 1.0},
                {AdEvent::RewardReceived, 3.0},
                {AdEvent::Hidden, 3.5}};
  AdNetwork::ScriptShow(AdFormat::Rewarded, show);

  Mark();
  AdNetwork::Initialize({kInter, kReward});
  RunFor(0.25);
  EXPECT_TRUE(AdNetwork::IsInitialized());

  Mark();
  AdNetwork::Load(AdFormat::Rewarded, kReward);
  // The scripted 0.5 s is 30 frames, so after 29 the unit must still be unready and the next step
  // completes it.
  Step(29);
  EXPECT_FALSE(AdNetwork::IsReady(AdFormat::Rewarded, kReward)) << "loaded a frame early";
  Step(1);
  EXPECT_TRUE(AdNetwork::IsReady(AdFormat::Rewarded, kReward));

  Mark();
  AdNetwork::Show(AdFormat::Rewarded, kReward);
  EXPECT_FALSE(AdNetwork::IsReady(AdFormat::Rewarded, kReward)) << "a shown ad is used up";
  // Runs past the last event at 3.5 s, so an extra callback would be recorded too.
  RunFor(4.0);

  // The mark is set again before each phase, so the frame numbers restart: 15 for the
  // initialisation, 30 for the load, then the show.
  const std::vector<Heard> expected = {
      {"init ok", 15, 5},    {"loaded rv", 30, 5},  {"displayed rv", 1, 5}, {"revenue rv", 1, 5},
      {"clicked rv", 60, 5}, {"reward rv", 180, 5}, {"hidden rv", 210, 5},
  };
  EXPECT_EQ(heard, expected);
  EXPECT_EQ(AdNetwork::pendingCount(), 0u);
}

// Scale 0 stops game time altogether; a latency measured in scaled time would then never run out.
INSTANTIATE_TEST_SUITE_P(TimeScales, AdsTimeScaleTest, ::testing::Values(1.0f, 3.0f, 0.0f));

TEST_F(AdsTest, ShowOfUnitNotReadyFailsAtOnceAndKeepsTheScript) {
  Initialised();
  // The show script is queued before a show that will fail, to see that the failure does not
  // consume it.
  AdNetwork::ScriptShow(AdFormat::Interstitial, AdShowScript::Closed(1.0));
  Mark();
  AdNetwork::Show(AdFormat::Interstitial, kInter);
  EXPECT_TRUE(heard.empty()) << "a callback ran inside the call";
  Step();
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0], (Heard{"display failed inter -24", 1, 5}));

  // The scripted show still belongs to the next show of a ready unit.
  AdNetwork::Load(AdFormat::Interstitial, kInter);
  // This load has no script, so it takes the simulated 0.5 s.
  RunFor(0.5);
  heard.clear();
  Mark();
  AdNetwork::Show(AdFormat::Interstitial, kInter);
  RunFor(1.0);
  // Closed(1.0) displays the ad and pays revenue in the first frame, then hides it after 1.0 s, at
  // frame 60.
  const std::vector<Heard> expected = {{"displayed inter", 1, 5}, {"revenue inter", 1, 5}, {"hidden inter", 60, 5}};
  EXPECT_EQ(heard, expected);

  // Used up: showing it again fails until a new load.
  heard.clear();
  AdNetwork::Show(AdFormat::Interstitial, kInter);
  Step();
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].what, "display failed inter -24");
}

TEST_F(AdsTest, ScriptedLoadFailuresComeInCallOrderPerFormat) {
  Initialised();
  // Scripts queue up per format, and each load takes the next one when it is called. The first
  // load gets the failure after 0.2 s, frame 12, and the second the success after 0.1 s, frame 6,
  // so the answers arrive in the opposite order to the calls.
  AdNetwork::ScriptLoad(AdFormat::Rewarded, AdLoadScript::Fail(0.2));
  AdNetwork::ScriptLoad(AdFormat::Rewarded, AdLoadScript::Ok(0.1));
  Mark();
  AdNetwork::Load(AdFormat::Rewarded, kReward);     // fails after 0.2 s
  AdNetwork::Load(AdFormat::Rewarded, kReward);     // loads after 0.1 s
  AdNetwork::Load(AdFormat::Interstitial, kInter);  // unscripted: the simulated 0.5 s
  RunFor(0.5);
  const std::vector<Heard> expected = {{"loaded rv", 6, 5}, {"load failed rv 204", 12, 5}, {"loaded inter", 30, 5}};
  EXPECT_EQ(heard, expected);
  EXPECT_TRUE(AdNetwork::IsReady(AdFormat::Rewarded, kReward)) << "a later failure dropped a loaded ad";
}

TEST_F(AdsTest, InitialisationCompletesAfterItsDelayAndGatesLoads) {
  // The three values are the delays in seconds for initialisation and for a load, then the length
  // of a show.
  AdNetwork::SetSimulation({0.5, 0.5, 2.0});
  // A load before initialisation is still answered through the failure handler in the next frame,
  // and it also logs a warning.
  AdNetwork::Load(AdFormat::Rewarded, kReward);
  Step();
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].what, "load failed rv -5");
  EXPECT_EQ(CountLogs(LogType::Warning, "before the network was initialised"), 1);

  heard.clear();
  Mark();
  AdNetwork::Initialize({kInter, kReward});
  Step(29);
  EXPECT_FALSE(AdNetwork::IsInitialized());
  Step();
  EXPECT_TRUE(AdNetwork::IsInitialized());
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0], (Heard{"init ok", 30, 5}));

  // A failed initialisation is reported as such and leaves the network uninitialised.
  AdNetwork::Reset();
  // Reset dropped this handler along with the others, so it has to be set again before the outcome
  // can be heard.
  AdNetwork::SetInitializationHandler(
      [this](const AdSdkConfiguration& c) { Hear(c.isSuccessfullyInitialized ? "init ok" : "init failed"); });
  heard.clear();
  AdNetwork::ScriptInitialize({false, 0.1});
  AdNetwork::Initialize();
  RunFor(0.1);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].what, "init failed");
  EXPECT_FALSE(AdNetwork::IsInitialized());
}

TEST_F(AdsTest, SimulatedRunPlaysRewardThenHidden) {
  AdNetwork::SetSimulation({0.1, 0.5, 2.0});
  AdNetwork::Initialize({kInter, kReward});
  RunFor(0.1);
  AdNetwork::Load(AdFormat::Rewarded, kReward);
  RunFor(0.5);
  heard.clear();
  Mark();
  AdNetwork::Show(AdFormat::Rewarded, kReward);
  RunFor(2.0);
  // The reward and the hiding both fall at 2.0 s, frame 120, so their order in the list is what
  // shows that the reward comes first.
  const std::vector<Heard> expected = {{"displayed rv", 1, 5},
                                       {"revenue rv", 1, 5},
                                       {"reward rv", 120, 5},
                                       {"hidden rv", 120, 5}};
  EXPECT_EQ(heard, expected);
}

TEST_F(AdsTest, CallbackCausedByCallbackWaitsForNextFrameAndThrowDoesNotStopOthers) {
  Initialised();
  AdHandlers h;
  // Shows the unit from inside its own loaded callback, which works because the unit already
  // counts as ready by then. The throw comes after Show, so the request has been made when the
  // exception leaves the handler.
  h.onLoaded = [this](const std::string& unit, const AdInfo&) {
    Hear("loaded");
    AdNetwork::Show(AdFormat::Interstitial, unit);
    throw std::runtime_error("boom");
  };
  h.onDisplayed = [this](const std::string&, const AdInfo&) { Hear("displayed"); };
  h.onHidden = [this](const std::string&, const AdInfo&) { Hear("hidden"); };
  // Replaces the handlers the fixture installed for this format, so these lines carry no tag.
  AdNetwork::SetHandlers(AdFormat::Interstitial, h);
  AdNetwork::ScriptLoad(AdFormat::Interstitial, AdLoadScript::Ok(0));
  AdNetwork::ScriptShow(AdFormat::Interstitial, AdShowScript::Closed(0));
  ExpectError("boom");
  Mark();
  AdNetwork::Load(AdFormat::Interstitial, kInter);
  Step(2);
  // Each delay is 0, yet the show's events arrive in frame 2: what a callback requests waits for
  // the following frame instead of joining the delivery under way. The exception is logged and
  // does not stop them.
  const std::vector<Heard> expected = {{"loaded", 1, 5}, {"displayed", 2, 5}, {"hidden", 2, 5}};
  EXPECT_EQ(heard, expected);
}

TEST_F(AdsTest, HandlersOfADestroyedOwnerAreNotCalled) {
  Initialised();
  GameObject& owner = CreateObject("AdOwner");
  int calls = 0;
  AdHandlers h;
  h.onLoaded = [&calls](const std::string&, const AdInfo&) { ++calls; };
  // Passing the owner ties the handlers to its lifetime.
  AdNetwork::SetHandlers(AdFormat::Rewarded, h, &owner);
  AdNetwork::Load(AdFormat::Rewarded, kReward);
  // The owner goes while the load is still pending, so the answer finds its handlers' owner
  // destroyed.
  Destroy(owner);
  RunFor(0.5);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(AdNetwork::IsReady(AdFormat::Rewarded, kReward)) << "the load itself still completes";
}

TEST_F(AdsTest, RecordsEveryCallAndResetForgetsEverything) {
  AdNetwork::SetSdkKey("key");
  AdNetwork::SetUserId("10000000000001");
  AdNetwork::Initialize({"b", kInter, kReward});
  Step();
  AdNetwork::IsReady(AdFormat::Rewarded, kReward);
  AdNetwork::Show(AdFormat::Rewarded, kReward);

  const auto& calls = AdNetwork::calls();
  // The five entries are the calls made in this test, in order. The handler registrations in SetUp
  // leave no entry.
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls[0].kind, AdCallKind::SetSdkKey);
  EXPECT_EQ(calls[1].text, "10000000000001");
  EXPECT_EQ(calls[2].adUnitIds, (std::vector<std::string>{"b", kInter, kReward}));
  EXPECT_EQ(calls[3].kind, AdCallKind::IsReady);
  EXPECT_EQ(calls[4].kind, AdCallKind::Show);
  EXPECT_EQ(calls[4].format, AdFormat::Rewarded);
  // One step ran before Show, so the recorded frame count is 1.
  EXPECT_EQ(calls[4].frame, 1);

  // Initialize was called earlier, so this script does not affect the initialisation under way,
  // which still succeeds. It stays queued until Reset discards it.
  AdNetwork::ScriptInitialize({false, 0});
  RunFor(1.0);
  ASSERT_TRUE(AdNetwork::IsInitialized());
  AdNetwork::Reset();
  EXPECT_FALSE(AdNetwork::IsInitialized());
  EXPECT_TRUE(AdNetwork::calls().empty());
  heard.clear();
  AdNetwork::Initialize();  // the scripted failure is gone with the handlers: nothing is heard
  RunFor(1.0);
  EXPECT_TRUE(heard.empty());
  EXPECT_TRUE(AdNetwork::IsInitialized()) << "the dropped script still decided the outcome";
}

}  // namespace
