// Templates and the resource manifest. An even first byte: the rest is a
// template, parsed, built into the scene with every registered component type
// the game links, run for two frames and torn down. An odd one: the rest is
// the manifest of a scratch resource root, looked up. Faults are logged
// errors, never crashes; a template that fails leaves nothing in the scene.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "FuzzWorld.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Template.h"

namespace {

void BuildTemplate(std::string_view text) {
  const auto parsed = engine::Template::Parse(text, "AssetsPackage/Fuzz/Input.json");
  if (!parsed) return;
  const std::size_t before = engine::Scene::Get().Roots().size();
  if (engine::Instantiate(*parsed) == nullptr) {
    if (engine::Scene::Get().Roots().size() != before) fuzz::Fail("a failed template left objects in the scene");
    return;
  }
  fuzz::Step(2);
}

void ReadManifest(std::string_view text) {
  static const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("school-fuzz-manifest-" + std::to_string(::getpid()));
  std::filesystem::create_directories(root);
  std::ofstream(root / "manifest.json", std::ios::binary | std::ios::trunc).write(text.data(), text.size());
  engine::Resources::SetRoot(root);
  (void)engine::Resources::FindAsset("AssetsPackage/Audio/click");
  (void)engine::Resources::FindAsset("AssetsPackage/UI/Atlas/Common", "atlas");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  fuzz::FreshWorld();
  const std::string_view text = fuzz::AsText(data + 1, size - 1);
  if (data[0] % 2 == 0)
    BuildTemplate(text);
  else
    ReadManifest(text);
  engine::Engine::Reset();
  return 0;
}
