#include "shell/EffLanguage.h"

#include "engine/Registry.h"

REGISTER_COMPONENT(EffLanguage)

void EffLanguage::OnStarted() {
  if (!spriteRenderer) return;
  sprite = kLogo;  // SPRITE SEAM: set engine's sprite of kLogo on spriteRenderer's renderer here
}
