/*
 * Supplies the per-kind loaders behind ResMgr's cache and the path rule they share. On a cache
 * miss GetAssetByRes builds the store path, passes it to the loader of the requested kind and
 * keeps the handle, empty or not.
 */
#include "shell/ResMgr.h"

#include "engine/Sprite.h"

#include <optional>

#include "engine/Audio.h"
#include "engine/Effects.h"
#include "engine/Resources.h"
#include "engine/Template.h"

namespace {
constexpr std::string_view kStoreFolder = "AssetsPackage/";
}

std::string ResMgr::StorePath(std::string_view name) {
  // "Sounds/BGM.mp3" gives "AssetsPackage/Sounds/BGM"; without a dot, find returns npos and substr
  // takes the whole name.
  return std::string(kStoreFolder) + std::string(name.substr(0, name.find('.')));
}

ResHandle<engine::Template> ResLoader<engine::Template>::Load(const std::string& storePath) {
  return engine::Resources::LoadTemplate(storePath);
}

ResHandle<engine::AudioClip> ResLoader<engine::AudioClip>::Load(const std::string& storePath) {
  return engine::AudioClip::Load(storePath);
}

ResHandle<engine::Material> ResLoader<engine::Material>::Load(const std::string& storePath) {
  return engine::Material::Load(storePath);
}

ResHandle<engine::Sprite> ResLoader<engine::Sprite>::Load(const std::string& storePath) {
  return engine::Sprite::Load(storePath);
}

ResHandle<TextAsset> ResLoader<TextAsset>::Load(const std::string& storePath) {
  std::optional<std::string> text = engine::Resources::LoadText(storePath);
  // The null handle is cached too.
  if (!text) return nullptr;
  return std::make_shared<const TextAsset>(TextAsset{std::move(*text)});
}
