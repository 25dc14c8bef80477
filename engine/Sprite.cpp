/*
 * Turns manifest entries of kind "sprite" into shared, immutable Sprite records and caches them by
 * the path asked for. The reset hook empties the cache, but a sprite still held elsewhere lives on
 * through its shared_ptr.
 */
#include "engine/Sprite.h"

#include <map>

#include "engine/Engine.h"
#include "engine/Registry.h"
#include "engine/Resources.h"

namespace engine {
namespace {

// The transparent std::less<> lets Load search by string_view without building a string.
std::map<std::string, std::shared_ptr<const Sprite>, std::less<>>& cache() {
  static std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> sprites;
  return sprites;
}

float Dimension(const AssetEntry& entry, const char* name) {
  const auto it = entry.extra.find(name);
  return it != entry.extra.end() && it->is_number() ? it->get<float>() : 0.0f;
}

void ResetSprites() { cache().clear(); }

}  // namespace

ENGINE_FRAME_HOOK(FramePhase::Reset, 35, "Sprite", &ResetSprites)
REGISTER_COMPONENT(SpriteRenderer)

std::shared_ptr<const Sprite> Sprite::Load(std::string_view path) {
  auto& sprites = cache();
  if (auto it = sprites.find(path); it != sprites.end()) return it->second;
  const AssetEntry* entry = Resources::FindAsset(path, "sprite");
  // A miss is not cached, so the next call asks Resources again.
  if (entry == nullptr) return nullptr;
  auto sprite =
      std::make_shared<const Sprite>(Sprite{entry->path, Dimension(*entry, "width"), Dimension(*entry, "height")});
  sprites.emplace(std::string(path), sprite);
  return sprite;
}

}  // namespace engine
