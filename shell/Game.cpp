/*
 * Takes the game from the entry request to the running scene in two stages. The first request
 * registers StartToGame on the event bus and starts the loading screen and configuration; later
 * requests are only counted. When the event is raised, the handler adds managers to the launcher,
 * prepares map and music, creates the avatar, shows the main screen and changes to the configured
 * floor.
 */
#include "shell/Game.h"

#include "data/ConfigMgr.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Template.h"
#include "rewards/TreasureBoxMgr.h"
#include "shell/EventMgr.h"
#include "shell/GameEventConst.h"
#include "shell/GameLanch.h"
#include "shell/LauncherOwned.h"
#include "shell/LoadingUI_UICtrl.h"
#include "shell/ResMgr.h"
#include "shell/SoundMgr.h"
#include "shell/UI_ctrl.h"
#include "shell/UI_manager.h"
#include "world/CargoLiftMgr.h"
#include "world/DroneMgr.h"
#include "world/MapMgr.h"

REGISTER_COMPONENT(Game)

namespace {

constexpr const char* kBundleExtension = ".bundle";

std::function<void()>& loadForTests() {
  static std::function<void()> load;
  return load;
}

ENGINE_FRAME_HOOK(engine::FramePhase::Reset, 0, "Game", [] { loadForTests() = nullptr; })

}  // namespace

void Game::SetLoadForTests(std::function<void()> load) { loadForTests() = std::move(load); }

void Game::EnterGame() {
  ++enterRequests_;
  // The gate and the prompt's skip may both ask, even within one frame.
  if (entered_) return;
  // Set before any loading starts, so a request made from inside the load returns above.
  entered_ = true;
  if (loadForTests()) {
    loadForTests()();
    return;
  }
  // Registered before the load starts, so an event raised during loading already finds its
  // handler.
  EventMgr::Instance().AddListener(GameEventConst::GameEvent_StartToGame, this, &Game::StartToGame);
  StartRoutine(StartLoad());
}

engine::Routine Game::StartLoad() {
  LoadingUI_UICtrl::Instance().Go();
  // Runs as a routine of its own: StartLoad ends without waiting for the configuration.
  StartRoutine(ConfigMgr::Instance().Init());
  co_return;
}

void Game::StartToGame(const std::string& /*key*/, const std::any& /*udata*/) {
  started_ = true;
  engine::GameObject& launcher = GameLanch::Instance().gameObject();
  LauncherOwned::Add<CargoLiftMgr>(launcher);
  LauncherOwned::Add<DroneMgr>(launcher);
  LauncherOwned::Add<TreasureBoxMgr>(launcher);
  MapMgr::Instance().InitMap();
  SoundMgr::Instance().play_music(kMusic, true);

  // A missing template is only logged; the main screen and the floor change still follow.
  if (const auto avatar = ResMgr::Instance().GetAssetCache<engine::Template>(kAvatarTemplate))
    engine::Instantiate(*avatar);
  else
    engine::Log::Error(std::string("Game: no avatar template at ") + kAvatarTemplate);

  UI_manager& ui = UI_manager::Instance();
  if (UI_ctrl* main = ui.ShowUIView("MainUI"); main != nullptr && ui.OneCanvas.Get() != nullptr) {
    // First child of the layer: every other panel there is drawn above the main screen.
    main->transform().SetParent(ui.OneCanvas.Get(), false);
    main->transform().SetAsFirstSibling();
  }
  MapMgr::Instance().ChangeFloor(ConfigMgr::Instance()._gdata.CurMapLayer);
}

// Floor 3 gives "maps/level3.bundle".
std::string Game::GetMapAsset(int floor) { return "maps/level" + std::to_string(floor) + kBundleExtension; }
