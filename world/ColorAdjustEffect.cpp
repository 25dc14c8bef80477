/*
 * Copies the three factors into the material before blitting through it; with no material a plain
 * blit still passes the camera's image on.
 */
#include "world/ColorAdjustEffect.h"

#include "engine/Effects.h"
#include "engine/Registry.h"

REGISTER_COMPONENT(ColorAdjustEffect)

void ColorAdjustEffect::OnRenderedImage(engine::RenderedImage& image) {
  engine::Material* material = _Material();
  if (material == nullptr) {
    engine::Graphics::Blit(image);
    return;
  }
  material->SetFloat("_Brightness", brightness);
  material->SetFloat("_Saturation", saturation);
  material->SetFloat("_Contrast", contrast);
  engine::Graphics::Blit(image, material);
}
