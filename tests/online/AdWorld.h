#pragma once
// The ad classes' test world: the launcher's managers they reach (sound, the
// day tracker, the rewarded front, the scheduler, the bus), a log server that
// takes every request, the wrapper on a start-scene object and a log of what
// the game heard, in order: tips, audio switches, callbacks.

#include <any>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "data/ConfigMgr.h"
#include "data/DayMgr.h"
#include "engine/Ads.h"
#include "engine/Attribution.h"
#include "engine/GameObject.h"
#include "engine/Http.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "online/AdMgr.h"
#include "online/AdSDKInit.h"
#include "online/InsertADMgr.h"
#include "shell/EventMgr.h"
#include "shell/EventPayload.h"
#include "shell/GameSettings.h"
#include "shell/LauncherOwned.h"
#include "shell/PrefsConst.h"
#include "shell/SoundMgr.h"
#include "shell/UIEventConst.h"
#include "support/Calls.h"
#include "support/LogServer.h"
#include "support/TestWorld.h"

class AdWorld : public TestWorld {
 protected:
  static constexpr const char* kActionLogUrl = "https://logs.test:1030/action_log";
  static constexpr const char* kConfigUrl = "https://logs.test/setting/1030/config.json";

  void SetUp() override {
    TestWorld::SetUp();
    // Posts are taken; an empty configuration answer leaves the scheduler's record alone.
    testing_world::UseScriptedLogServer();
    engine::GameObject& launcher = engine::CreateObject("GameLanch");
    LauncherOwned::Add<SoundMgr>(launcher);
    LauncherOwned::Add<DayMgr>(launcher);
    LauncherOwned::Add<AdMgr>(launcher);
    LauncherOwned::Add<InsertADMgr>(launcher);
    LauncherOwned::Add<EventMgr>(launcher);
    EventMgr::Instance().AddListener(UIEventConst::UIEvent_ShowTips, [this](const std::string&, const std::any& u) {
      const auto* text = PayloadAs<std::string>(u);
      Hear("tip " + (text != nullptr ? *text : std::string("?")));
    });
  }

  /// The wrapper on its start-scene object; it initialises in its first frame.
  AdSDKInit& AddWrapper() {
    auto& ads = engine::CreateObject("AdSDKInit").AddComponent<AdSDKInit>();
    return ads;
  }

  /// The wrapper with the rewarded video loaded (simulated: 1 s init, 0.5 s load).
  AdSDKInit& WrapperReady() {
    AdSDKInit& ads = AddWrapper();
    RunFor(2);
    return ads;
  }

  /// The front's callbacks, each naming the request it ran for: "com#1".
  AdMgr::Callback Heard(const std::string& what) {
    return [this, what] { Hear(what + "#" + std::to_string(AdMgr::Instance().CallbackRequest())); };
  }

  AdRequestId Ask(bool withErr = true, bool withClosed = true) {
    const AdRequestId id =
        AdMgr::Instance().ShowAd(Heard("com"), withErr ? Heard("err") : nullptr, withClosed ? Heard("over") : nullptr,
                                 "激励视频_测试", "RewardedVideo_Test");
    Hear("returned");
    return id;
  }

  void Hear(std::string what) { heard.push_back(std::move(what)); }

 public:
  // the player record and the day tracker
  /// Skin 12 bought: every rewarded video is free.
  static void OwnFreeVideoSkin() { ConfigMgr::Instance()._gdata.AddSkin(12, "Skin_12", "Character_12", 0); }
  static void DropFreeVideoSkin() { ConfigMgr::Instance()._gdata.CurrSkinDic.erase(12); }
  /// A floor event running on the current floor, or none.
  static void SetFloorEvent(bool running) {
    ConfigMgr::Instance()._gdata.getCurMap().CurrFloorEvent = running ? "1" : "";
  }
  /// The day tracker's start-up check on the install day (no day stored yet) or a later one.
  static void StartOnDay(bool installDay) {
    if (!installDay) engine::Prefs::SetInt(PrefsConst::PPConst_PreDay, 3);
    DayMgr::Instance().InitSpecialTimes();
  }

  // what went out
  /// The labels ("msg") of the action-log posts, in order.
  static std::vector<std::string> ActionLogs() {
    std::vector<std::string> out;
    for (const auto& request : engine::Http::scripted()->requests())
      if (request.url == kActionLogUrl) out.push_back(nlohmann::json::parse(request.body).value("msg", "?"));
    return out;
  }
  /// The remote-configuration fetches sent.
  static int ConfigFetches() {
    int count = 0;
    for (const auto& request : engine::Http::scripted()->requests())
      if (request.url == kConfigUrl && request.method == engine::HttpMethod::Get) ++count;
    return count;
  }
  /// The analytics events `eventId`, each as its "ad_type, ad_position[, result]".
  static std::vector<std::string> AdEvents(const std::string& eventId) {
    std::vector<std::string> out;
    for (const auto& event : engine::Attribution::trackedEvents()) {
      const auto& parameters = event.callbackParameters();
      if (parameters.empty() || parameters.front().key != "eventId" || parameters.front().value != eventId) continue;
      std::string text;
      for (const char* key : {"ad_type", "ad_position", "result"})
        for (const auto& parameter : parameters)
          if (parameter.key == key) text += (text.empty() ? "" : ", ") + parameter.value;
      out.push_back(text);
    }
    return out;
  }

  /// The network calls of one kind and format.
  static std::vector<engine::AdCall> NetworkCalls(engine::AdCallKind kind, engine::AdFormat format) {
    std::vector<engine::AdCall> out;
    for (const auto& call : engine::AdNetwork::calls())
      if (call.kind == kind && (kind == engine::AdCallKind::Initialize || call.format == format)) out.push_back(call);
    return out;
  }

 protected:
  std::vector<std::string> heard;
};
