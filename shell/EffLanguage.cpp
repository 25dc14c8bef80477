/*
 * Sets a fixed logo sprite once at start, if a renderer is there.
 */
#include "shell/EffLanguage.h"

#include "engine/Registry.h"

REGISTER_COMPONENT(EffLanguage)

void EffLanguage::OnStarted() {
  if (auto* renderer = spriteRenderer.Get()) renderer->sprite = kLogo;
}
