#pragma once
// The loading scene's logo: shows the English logo whatever the language,
// loaded straight from the store (not through the resource cache).
//
// SPRITE SEAM: there is no sprite renderer for the 3D scene yet (the UI
// toolkit's Image is a UI widget). Until there is, the scene hands in the
// renderer's object, and OnStarted only records the logo's store path in
// `sprite`; then OnStarted sets that sprite on the object's renderer.

#include <string>

#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

class EffLanguage : public engine::Component {
 public:
  static constexpr const char* kLogo = "Loading/logo_EN";  ///< store path of the logo sprite

  engine::Ref<engine::GameObject> spriteRenderer;  ///< the object of the sprite renderer it fills (set in the scene)
  std::string sprite;  ///< store path of the sprite it set; empty before its start or without a renderer

  void OnStarted() override;

  ENGINE_FIELDS(EffLanguage, spriteRenderer)
};
