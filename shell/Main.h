#pragma once
// The developer menu of the separate test scene (no game scene holds it): on
// its start it wires six buttons, found by object name in the scene, each to
// load one test scene of a single SDK. All but the video-download button log a
// plain line naming the button first. A missing button is skipped with a warning.

#include <array>
#include <string_view>

#include "engine/Component.h"

class Main : public engine::Component {
 public:
  struct TestButton {
    std::string_view button;  ///< object name in the test scene
    std::string_view scene;   ///< template path of the scene it loads
    bool logsPress;           ///< logs "<button> clicked" before loading
  };
  static constexpr std::array<TestButton, 6> kTestButtons{{
      {"Btn_VideoDownload", "TestScenes/VideoDownloadTest", false},
      {"Btn_AdNetwork", "TestScenes/AdNetworkTest", true},
      {"Btn_AdMediation", "TestScenes/AdMediationTest", true},
      {"Btn_RewardedVideo", "TestScenes/RewardedVideoTest", true},
      {"Btn_Attribution", "TestScenes/AttributionTest", true},
      {"Btn_Analytics", "TestScenes/AnalyticsTest", true},
  }};

  void OnStarted() override;
};
