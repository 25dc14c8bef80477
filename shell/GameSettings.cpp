#include "shell/GameSettings.h"

#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/Settings.h"

namespace {

GameSettings& current() {
  static GameSettings s;
  return s;
}

}  // namespace

bool GameSettings::Load(const std::filesystem::path& path) {
  // Read into a copy: the file goes over the defaults, not over a test's Set.
  GameSettings read;
  if (!engine::SettingsFile::Load(path, read)) return false;
  current() = std::move(read);
  return true;
}

bool GameSettings::LoadShipped() { return Load(engine::Resources::root() / kFile); }

const GameSettings& GameSettings::Get() { return current(); }
void GameSettings::Set(GameSettings settings) { current() = std::move(settings); }
void GameSettings::Reset() { current() = GameSettings{}; }

ENGINE_FRAME_HOOK(engine::FramePhase::Reset, 0, "GameSettings", &GameSettings::Reset)
