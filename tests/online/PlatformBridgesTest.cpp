// The social SDK's activations at start and on every return to the
// foreground, and the Android activity bridge.
#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "online/AndroidSDKHelper.h"
#include "online/SocialSDKInit.h"
#include "support/TestWorld.h"

namespace {

// Counters kept by the engine's social SDK and the call log of its Android bridge serve as the
// evidence here: each test drives pauses, resumes and frames, then compares totals. Initialisation
// completes only when a frame is stepped, so where Step() falls decides what a check may expect.
class PlatformBridgesTest : public TestWorld {
 protected:
  void StartSocial() {
    engine::CreateObject("SocialSDKInit").AddComponent<SocialSDKInit>();
    Step();  // starts, and the initialisation it asks for completes in the same frame
  }

  // Runs no frame between or after the two calls, so an initialisation requested by the resume is
  // still pending on return.
  static void PauseAndResume() {
    engine::Engine::SetPaused(true);
    engine::Engine::SetPaused(false);
  }
};

}  // namespace

TEST_F(PlatformBridgesTest, StartInitialisesOnceThenEveryResumeReportsOneActivation) {
  StartSocial();
  EXPECT_EQ(engine::SocialSdk::initializeCalls(), 1);
  EXPECT_EQ(engine::SocialSdk::activations(), 1) << "no activation after the start's initialisation";

  engine::Engine::SetPaused(true);
  Step();
  EXPECT_EQ(engine::SocialSdk::activations(), 1) << "a pause must not activate";
  engine::Engine::SetPaused(false);
  EXPECT_EQ(engine::SocialSdk::activations(), 2) << "a ready SDK activates at once on resume";
  PauseAndResume();
  PauseAndResume();
  // One activation from the start plus three resumes: 1 + 1 + 2 = 4.
  EXPECT_EQ(engine::SocialSdk::activations(), 4);
  EXPECT_EQ(engine::SocialSdk::initializeCalls(), 1) << "a ready SDK is not initialised again";
}

TEST_F(PlatformBridgesTest, AResumeBeforeTheSdkIsReadyActivatesWhenItsOwnInitialisationCompletes) {
  engine::CreateObject("SocialSDKInit").AddComponent<SocialSDKInit>();
  PauseAndResume();  // before the component has started
  EXPECT_EQ(engine::SocialSdk::activations(), 0);
  Step();
  // The early resume and the start each ask, since neither finds the SDK ready; both completions
  // then activate, hence two below.
  EXPECT_EQ(engine::SocialSdk::initializeCalls(), 2);
  EXPECT_EQ(engine::SocialSdk::activations(), 2);
}

TEST_F(PlatformBridgesTest, AnSdkThatFailsToInitialiseNeverActivates) {
  // Must precede StartSocial(), whose frame already completes the first attempt.
  engine::SocialSdk::SetInitializeSucceeds(false);
  StartSocial();
  PauseAndResume();
  // Lets the attempt made on resume finish too, so the zero below covers both.
  Step();
  EXPECT_FALSE(engine::SocialSdk::IsInitialized());
  EXPECT_EQ(engine::SocialSdk::activations(), 0);
}

TEST_F(PlatformBridgesTest, AnActivityMethodIsCalledByNameWithItsArgumentsAndReturnsNormally) {
  AndroidSDKHelper::FuncCall("InstallApk");
  AndroidSDKHelper::FuncCall("NoSuchMethod", {std::string("a"), 3, true});
  const auto& calls = engine::AndroidBridge::calls();
  // Fatal on mismatch, because the lines below index both entries.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].method, "InstallApk");
  EXPECT_TRUE(calls[0].args.empty());
  EXPECT_EQ(calls[1].method, "NoSuchMethod");
  EXPECT_EQ(calls[1].args, (std::vector<engine::AndroidValue>{std::string("a"), 3, true}));
}
