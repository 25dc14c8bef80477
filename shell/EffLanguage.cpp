#include "shell/EffLanguage.h"

#include "engine/Registry.h"

REGISTER_COMPONENT(EffLanguage)

void EffLanguage::OnStarted() {
  if (!spriteRenderer) return;
  sprite = kLogo;  // SPRITE SEAM: set kLogo on spriteRenderer's sprite renderer here
}
