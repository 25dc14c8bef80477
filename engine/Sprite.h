#pragma once
// A sprite: an image of the packaged store, known by its manifest entry
// (kind "sprite", optional "width" and "height" in pixels). Images and
// sprite renderers name their sprite by this store path.

#include <memory>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Math.h"

namespace engine {

struct Sprite {
  std::string path;  ///< store path without extension
  float width = 0;   ///< pixels; 0 when the manifest gives none
  float height = 0;

  /// The sprite of the manifest entry at `path`, cached; nullptr when there is none.
  static std::shared_ptr<const Sprite> Load(std::string_view path);
};

/// Draws a sprite in the world (logos, balloon pop-ups); headless it only holds what it shows.
class SpriteRenderer : public Component {
 public:
  std::string sprite;  ///< store path of the sprite shown; empty: nothing
  Color color = Color::white();
  bool flipX = false;
  int sortingOrder = 0;

  ENGINE_FIELDS(SpriteRenderer, sprite, color, flipX, sortingOrder)
};

}  // namespace engine
