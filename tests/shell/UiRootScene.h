#pragma once
// The interface's scene fragment (assets/AssetsPackage/Scenes/UIRoot.json) for
// shell tests, whose resource root is their own fixtures folder: read from the
// build's assets and built at the scene root, as the start scene holds it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/GameObject.h"
#include "engine/Template.h"

inline engine::GameObject* LoadUiRoot() {
  const std::filesystem::path file =
      std::filesystem::path(SCHOOL_SOURCE_DIR) / "assets/AssetsPackage/Scenes/UIRoot.json";
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  const auto tmpl = engine::Template::Parse(text.str(), "AssetsPackage/Scenes/UIRoot.json");
  if (!tmpl) {
    ADD_FAILURE() << "the interface's scene fragment does not parse";
    return nullptr;
  }
  engine::GameObject* root = engine::Instantiate(*tmpl);
  if (root == nullptr) ADD_FAILURE() << "the interface's scene fragment does not build";
  return root;
}
