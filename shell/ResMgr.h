#pragma once
// The resource cache: every part of the game loads object templates, sprites,
// sound clips, materials and text assets through it, by the path the game
// names them with ("Sounds/BGM.mp3", "Effect/effects_2.json",
// "Excels/SystemConfigData.txt"), each at most once per run.
//
// - A path is cached under exactly the text the caller gave; entries are
//   never removed.
// - Its store path is "AssetsPackage/" followed by the part before its first
//   "." (all of it when it has none): store paths carry no extension, and a
//   folder name holding a dot is cut at that dot as well.
// - A path that loads nothing is cached as nothing and never tried again.
// - The cache is keyed by path only: a cached path asked for as another kind
//   gives nothing.
//
// Kinds plug in through ResLoader<T> (below): the handle type the cache hands
// out and how to load it from a store path. A kind without a loader does not
// compile. Resources are never loaded from downloadable bundles: the game ships
// everything in the packaged store.

#include <any>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "shell/SceneSingleton.h"
#include "shell/TextAsset.h"

namespace engine {
struct Template;
class AudioClip;
class Material;
struct Sprite;
}  // namespace engine

/// How the cache loads one kind from a store path: `Handle` (empty for
/// nothing) and `static Handle Load(const std::string& storePath)`.
template <class T>
struct ResLoader;

// object templates (instantiate them with engine::Instantiate)
template <>
struct ResLoader<engine::Template> {
  using Handle = std::shared_ptr<const engine::Template>;
  static Handle Load(const std::string& storePath);
};

// sound clips: manifest entries of kind "audio"
template <>
struct ResLoader<engine::AudioClip> {
  using Handle = std::shared_ptr<const engine::AudioClip>;
  static Handle Load(const std::string& storePath);
};

// materials: manifest entries of kind "material", shared by every user
template <>
struct ResLoader<engine::Material> {
  using Handle = std::shared_ptr<engine::Material>;
  static Handle Load(const std::string& storePath);
};

// text assets
template <>
struct ResLoader<TextAsset> {
  using Handle = std::shared_ptr<const TextAsset>;
  static Handle Load(const std::string& storePath);
};

// sprites: manifest entries of kind "sprite" (an Image takes the sprite's path)
template <>
struct ResLoader<engine::Sprite> {
  using Handle = std::shared_ptr<const engine::Sprite>;
  static Handle Load(const std::string& storePath);
};

template <class T>
using ResHandle = typename ResLoader<T>::Handle;

class ResMgr : public SceneSingleton<ResMgr> {
 public:
  /// The resource at path `name` as kind T, or nothing.
  template <class T>
  ResHandle<T> GetAssetCache(const std::string& name) {
    return GetAssetByRes<T>(name);
  }

 private:
  template <class T>
  ResHandle<T> GetAssetByRes(const std::string& name);

  /// "AssetsPackage/" + the part of `name` before its first ".".
  static std::string StorePath(std::string_view name);

  std::map<std::string, std::any, std::less<>> assetsCaching;  ///< path as given → ResHandle of its kind
};

template <class T>
ResHandle<T> ResMgr::GetAssetByRes(const std::string& name) {
  auto entry = assetsCaching.find(name);
  if (entry == assetsCaching.end())
    entry = assetsCaching.emplace(name, std::any(ResLoader<T>::Load(StorePath(name)))).first;
  // Keyed by path only: an entry of another kind reads as nothing.
  if (const auto* handle = std::any_cast<ResHandle<T>>(&entry->second)) return *handle;
  return {};
}
