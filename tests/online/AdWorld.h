#pragma once
// The ad classes' test world: the launcher's managers they reach (sound, the
// rewarded front, the scheduler, the bus), the wrapper on a start-scene object
// and a log of what the game heard, in order: tips, audio switches, callbacks.

#include <any>
#include <string>
#include <vector>

#include "engine/Ads.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "online/AdMgr.h"
#include "online/AdNeighbours.h"
#include "online/AdSDKInit.h"
#include "online/InsertADMgr.h"
#include "shell/EventMgr.h"
#include "shell/EventPayload.h"
#include "shell/LauncherOwned.h"
#include "shell/SoundMgr.h"
#include "shell/UIEventConst.h"
#include "support/Calls.h"
#include "support/TestWorld.h"

class AdWorld : public TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    engine::GameObject& launcher = engine::CreateObject("GameLanch");
    LauncherOwned::Add<SoundMgr>(launcher);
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
    const AdRequestId id = AdMgr::Instance().ShowAd(Heard("com"), withErr ? Heard("err") : nullptr,
                                                    withClosed ? Heard("over") : nullptr, "激励视频_测试",
                                                    "RewardedVideo_Test");
    Hear("returned");
    return id;
  }

  void Hear(std::string what) { heard.push_back(std::move(what)); }

  /// The network calls of one kind and format.
  static std::vector<engine::AdCall> NetworkCalls(engine::AdCallKind kind, engine::AdFormat format) {
    std::vector<engine::AdCall> out;
    for (const auto& call : engine::AdNetwork::calls())
      if (call.kind == kind && (kind == engine::AdCallKind::Initialize || call.format == format)) out.push_back(call);
    return out;
  }

  std::vector<std::string> heard;
};
