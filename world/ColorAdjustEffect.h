#pragma once
// The colour adjustment on a camera: brightness, saturation and contrast
// applied by the shader's material; without a material the image passes
// through unchanged.

#include "engine/Fields.h"
#include "world/PostEffectBase.h"

class ColorAdjustEffect : public PostEffectBase {
 public:
  float brightness = 1;
  float contrast = 1;
  float saturation = 1;

  ENGINE_FIELDS_BASE(ColorAdjustEffect, PostEffectBase, brightness, contrast, saturation)

  void OnRenderedImage(engine::RenderedImage& image) override;
};
