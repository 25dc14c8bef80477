#pragma once
// The loading scene's logo: shows the English logo whatever the language,
// loaded straight from the store (not through the resource cache).

#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Object.h"
#include "engine/Sprite.h"

class EffLanguage : public engine::Component {
 public:
  static constexpr const char* kLogo = "Loading/logo_EN";  ///< store path of the logo sprite

  engine::Ref<engine::SpriteRenderer> spriteRenderer;  ///< the renderer it fills (set in the scene)

  void OnStarted() override;

  ENGINE_FIELDS(EffLanguage, spriteRenderer)
};
