#pragma once
// A launcher for tests, as the start scene holds it: the interface's canvases
// first (the panel manager looks for them as it is added), then the launcher
// object, whose creation adds every manager in its order. Its start would ask
// for the version gate and the gate would enter the game: unless `withLoad`,
// entering starts no configuration load, so the world stays as the test made it.
//   engine::GameObject& launcher = MakeLauncher();

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "shell/Game.h"
#include "shell/GameLanch.h"
#include "shell/StandInCalls.h"

namespace testing_world {

/// A scene template of the build's assets ("UIRoot" for Scenes/UIRoot.json), built at the scene root.
inline engine::GameObject* LoadAssetScene(const std::string& name) {
  const std::string rel = "AssetsPackage/Scenes/" + name + ".json";
  std::ifstream in(std::filesystem::path(SCHOOL_SOURCE_DIR) / "assets" / rel, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  const auto tmpl = engine::Template::Parse(text.str(), rel);
  if (!tmpl) {
    ADD_FAILURE() << rel << " does not parse";
    return nullptr;
  }
  engine::GameObject* root = engine::Instantiate(*tmpl);
  if (root == nullptr) ADD_FAILURE() << rel << " does not build";
  return root;
}

/// The interface root and the launcher with all its managers; the stand-ins' record starts empty.
inline engine::GameObject& MakeLauncher(bool withLoad = false) {
  LoadAssetScene("UIRoot");
  if (!withLoad) Game::SetLoadForTests([] {});
  engine::GameObject& launcher = engine::CreateObject("GameLanch");
  launcher.AddComponent<GameLanch>();
  StandInCalls::Clear();
  return launcher;
}

}  // namespace testing_world
