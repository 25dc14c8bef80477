// Attribution, social SDK, Android bridge, clipboard and URL opener.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/Attribution.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

using PlatformServicesTest = TestWorld;

TEST_F(PlatformServicesTest, AttributionKeepsParametersInOrderAsTracked) {
  AttributionEvent event("a1b2c3");
  // A repeated key and an empty value must both arrive as given. ad_type is added twice, first rv
  // and then inter, so a store keyed by name would lose one of them and fail the comparison below.
  event.AddCallbackParameter("eventId", "gt_ad_show_end");
  event.AddCallbackParameter("ad_type", "rv");
  event.AddCallbackParameter("ad_position", "");
  event.AddCallbackParameter("ad_type", "inter");
  // TrackEvent has to keep its own copy of the event, because the same object gains a fifth
  // parameter right after this call while the record must still hold four.
  Attribution::TrackEvent(event);
  event.AddCallbackParameter("late", "x");  // after tracking: not part of what was sent

  ASSERT_EQ(Attribution::trackedEvents().size(), 1u);
  const auto& sent = Attribution::trackedEvents()[0];
  EXPECT_EQ(sent.eventToken(), "a1b2c3");
  const std::vector<AttributionParameter> expected = {{"eventId", "gt_ad_show_end"},
                                                      {"ad_type", "rv"},
                                                      {"ad_position", ""},
                                                      {"ad_type", "inter"}};
  EXPECT_EQ(sent.callbackParameters(), expected);

  ExpectError("without an event token");
  // An event with an empty token must be refused with an error and leave no record, so the list
  // stays at the one event tracked above.
  Attribution::TrackEvent(AttributionEvent(""));
  EXPECT_EQ(Attribution::trackedEvents().size(), 1u);
}

TEST_F(PlatformServicesTest, UrlOpenerTakesOnlyHttpAndHttpsWithAHost) {
  struct Case {
    const char* url;
    bool opens;
  };
  // The scheme is matched without regard to case, and a host must follow it directly. Port 8443
  // passes while 0 and 99999 fall outside the valid range. User info before the host, spaces, line
  // breaks and a semicolon in the host part all lead to refusal.
  const Case cases[] = {
      {"https://store.example.com/apps/details?id=com.example.school", true},
      {"http://example.com", true},
      {"HTTPS://Example.com:8443/path#top", true},
      {"https://example.com?q=1", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"", false},
      {"https://", false},
      {"https:///path", false},
      {"https://user@evil.example", false},
      {"https://example.com:0/", false},
      {"https://example.com:99999/", false},
      {"https://exa mple.com", false},
      {"https://example.com/a\nb", false},
      {"ftp://example.com", false},
      {"market://details?id=com.example.school", false},
      {"https://example.com;rm -rf /", false},
  };
  // The expected number of log lines comes from the table itself, 13 of the 17 rows here, so a new
  // row needs no second edit.
  int refused = 0;
  for (const auto& c : cases) {
    refused += c.opens ? 0 : 1;
    EXPECT_EQ(UrlOpener::Open(c.url), c.opens) << "\"" << c.url << "\"";
  }
  ExpectError("UrlOpener: refused");
  EXPECT_EQ(CountLogs(LogType::Error, "UrlOpener: refused"), refused) << "each refusal logs one line";
  // Accepted URLs are recorded unchanged and in call order; the upper-case HTTPS is not
  // normalised.
  const std::vector<std::string> opened = {"https://store.example.com/apps/details?id=com.example.school",
                                           "http://example.com", "HTTPS://Example.com:8443/path#top",
                                           "https://example.com?q=1"};
  EXPECT_EQ(UrlOpener::opened(), opened);
}

TEST_F(PlatformServicesTest, SocialSdkActivatesOnlyOnceInitialised) {
  int completions = 0;
  SocialSdk::ActivateApp();  // too early: dropped
  SocialSdk::Initialize([&] {
    ++completions;
    // Activating from inside the completion must already count, so the SDK has to be marked
    // initialised before it runs the callback. This one and the three in the loop below make 4;
    // the early call adds nothing but the warning.
    SocialSdk::ActivateApp();
  });
  EXPECT_FALSE(SocialSdk::IsInitialized()) << "completed inside the call";
  Step();
  EXPECT_TRUE(SocialSdk::IsInitialized());
  EXPECT_EQ(completions, 1);
  for (int i = 0; i < 3; ++i) SocialSdk::ActivateApp();
  EXPECT_EQ(SocialSdk::activations(), 4);
  EXPECT_EQ(CountLogs(LogType::Warning, "not initialised"), 1);

  // A failing SDK never completes; an owner that is gone gets no completion.
  SocialSdk::Reset();
  // The outcome has to be chosen before Initialize. Several steps follow, so a completion that
  // merely came late would show up too.
  SocialSdk::SetInitializeSucceeds(false);
  SocialSdk::Initialize([&] { ++completions; });
  Step(5);
  EXPECT_FALSE(SocialSdk::IsInitialized());
  SocialSdk::SetInitializeSucceeds(true);
  GameObject& owner = CreateObject("Social");
  // The owner is destroyed before the step that would deliver the completion. The SDK still
  // becomes initialised, but the callback is skipped and completions stays at 1.
  SocialSdk::Initialize([&] { ++completions; }, &owner);
  Scene::Get().DestroyImmediate(owner);
  Step();
  EXPECT_TRUE(SocialSdk::IsInitialized());
  EXPECT_EQ(completions, 1);
  // Two calls since Reset: the failing one and the one with an owner.
  EXPECT_EQ(SocialSdk::initializeCalls(), 2);
}

TEST_F(PlatformServicesTest, AndroidBridgeAndClipboardRecordTheirCalls) {
  AndroidBridge::CallActivityMethod("InstallApk");
  // The bridge records a call by name without checking that such a method exists, and keeps mixed
  // argument types in order.
  AndroidBridge::CallActivityMethod("NoSuchMethod", {std::string("a"), 3, true});
  AndroidBridge::ShowToast("AdNetwork Sdk FailInitialized");
  // Toasts go to a list of their own, so the three bridge requests give two calls and one toast.
  ASSERT_EQ(AndroidBridge::calls().size(), 2u);
  EXPECT_EQ(AndroidBridge::calls()[0].method, "InstallApk");
  EXPECT_TRUE(AndroidBridge::calls()[0].args.empty());
  EXPECT_EQ(AndroidBridge::calls()[1].args, (std::vector<AndroidValue>{std::string("a"), 3, true}));
  EXPECT_EQ(AndroidBridge::toasts(), (std::vector<std::string>{"AdNetwork Sdk FailInitialized"}));

  Clipboard::SetText("123456");
  Clipboard::SetText("654321");
  EXPECT_EQ(Clipboard::GetText(), "654321");
  EXPECT_EQ(Clipboard::history(), (std::vector<std::string>{"123456", "654321"}));
}

}  // namespace
