#pragma once
// The test world of the configuration load: the resource root at the fixture
// tables (or a copy of them to break), the launcher's managers added, and the
// frames on which "GameEvent_StartToGame" was raised.
#include <cmath>  // before the records: `floor` (data/floor.h)

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/ConfigMgr.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "shell/EventMgr.h"
#include "shell/GameEventConst.h"
#include "shell/LauncherOwned.h"
#include "shell/ResMgr.h"
#include "support/TestWorld.h"

/// Frames from Init's start to the frame that raises "GameEvent_StartToGame".
inline constexpr int kLoadFrames = 16;

class ConfigLoadWorld : public TestWorld {
 protected:
  static std::filesystem::path FixtureRoot() {
    return std::filesystem::path(SCHOOL_SOURCE_DIR) / "tests/data/fixtures/tables";
  }

  void SetUp() override {
    TestWorld::SetUp();
    engine::Resources::SetRoot(FixtureRoot());
    engine::GameObject& launcher = engine::CreateObject("GameLanch");
    LauncherOwned::Add<ResMgr>(launcher);
    LauncherOwned::Add<EventMgr>(launcher);
    EventMgr::Instance().AddListener(GameEventConst::GameEvent_StartToGame,
                                     [this](const std::string&, const std::any&) {
                                       startFrames.push_back(engine::Time::frameCount());
                                     });
  }

  ConfigMgr& config() { return ConfigMgr::Instance(); }

  /// Init as the game entry starts it; the frame it runs in is frame 0.
  void StartLoad() { config().StartRoutine(config().Init()); }
  /// The whole load, through the frame of "GameEvent_StartToGame".
  void RunLoad() {
    StartLoad();
    Step(kLoadFrames);
  }

  /// A copy of the fixture tables in this test's folder, made the resource root.
  std::filesystem::path UseFixtureCopy() {
    const auto root = tempDir() / "tables";
    std::filesystem::copy(FixtureRoot(), root, std::filesystem::copy_options::recursive);
    engine::Resources::SetRoot(root);
    return root / "AssetsPackage/Excels";
  }
  static void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
  }

  std::vector<int> startFrames;  ///< frames "GameEvent_StartToGame" was raised in
};
