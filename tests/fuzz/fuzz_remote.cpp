// The log server's answers as the game takes them: the version answer (the
// gate, its update prompt and both of its buttons) and the remote ad
// configuration (InsertAdInfo::Read, then the scheduler's tier choice and the
// test group). An even first byte answers the version query with the rest, an
// odd one the configuration fetch. Whatever comes, only the settings' own
// store page is ever opened.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzWorld.h"
#include "data/ConfigMgr.h"
#include "data/DayMgr.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Http.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "online/AdMgr.h"
#include "online/BuryingPoiMgr.h"
#include "online/InsertADMgr.h"
#include "online/InsertAdInfo.h"
#include "shell/Game.h"
#include "shell/GameSettings.h"
#include "shell/LauncherOwned.h"
#include "shell/VersionUI_UICtrl.h"

namespace {

/// The managers the exchanges reach and the update prompt in its place.
engine::GameObject& BuildLauncher() {
  GameSettings settings = GameSettings::Get();
  settings.logServer.host = "logs.example.com";
  GameSettings::Set(settings);
  engine::Application::SetVersion("1.0.9");
  engine::GameObject& launcher = engine::CreateObject("GameLanch");
  LauncherOwned::Add<DayMgr>(launcher);
  LauncherOwned::Add<AdMgr>(launcher);
  LauncherOwned::Add<InsertADMgr>(launcher);
  LauncherOwned::Add<Game>(launcher);
  Game::SetLoadForTests([] {});
  ConfigMgr::Instance().RoleId = "fuzz-role";

  engine::GameObject& layer = engine::CreateObject("TwoCanvas");
  engine::CreateObject("MessageBox", &layer.transform());
  engine::GameObject& prompt = engine::CreateObject("VersionUI", &layer.transform());
  prompt.SetActive(false);
  VersionUI_UICtrl& ctrl = prompt.AddComponent<VersionUI_UICtrl>();
  ctrl.VersionValue = &engine::CreateObject("VersionValue", &prompt.transform()).AddComponent<engine::Text>();
  return launcher;
}

void CheckOpened() {
  const std::string& store = GameSettings::Get().store.updatePageUrl;
  for (const auto& url : engine::UrlOpener::opened())
    if (url != store) fuzz::Fail("opened an address other than the store page: " + url);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  fuzz::FreshWorld();
  const std::string body(fuzz::AsText(data + 1, size - 1));
  engine::GameObject& launcher = BuildLauncher();
  engine::Http::scripted()->SetHandler(
      [body](const engine::HttpRequest&) { return engine::HttpResponse::Answer(200, body); });

  if (data[0] % 2 == 0) {
    launcher.GetComponent<Game>()->StartRoutine(BuryingPoiMgr::Version_log());
    fuzz::Step(3);
    if (auto* prompt = engine::Scene::Get().FindObjectOfType<VersionUI_UICtrl>()) {
      prompt->Updates();
      CheckOpened();
      prompt->SkipUpdates();
    }
    fuzz::Step(1);
  } else {
    InsertAdInfo record;
    std::string error;
    if (!InsertAdInfo::Read(body, record, &error) && error.empty()) fuzz::Fail("a refused record without a reason");
    InsertADMgr::Instance().StartRoutine(BuryingPoiMgr::CheckInsert());
    fuzz::Step(3);
  }
  CheckOpened();
  engine::Engine::Reset();
  return 0;
}
