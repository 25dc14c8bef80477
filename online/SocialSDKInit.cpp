/*
 * Reports app activations to the social SDK, initialising it first when it is not ready.
 */
#include "online/SocialSDKInit.h"

#include "engine/Platform.h"
#include "engine/Registry.h"

REGISTER_COMPONENT(SocialSDKInit)

void SocialSDKInit::OnStarted() { Activate(); }

void SocialSDKInit::OnAppPause(bool pauseStatus) {
  if (pauseStatus) return;
  Activate();
}

void SocialSDKInit::Activate() {
  if (engine::SocialSdk::IsInitialized()) {
    // Once initialised, later returns to the foreground request no second initialisation.
    engine::SocialSdk::ActivateApp();
    return;
  }
  engine::SocialSdk::Initialize([] { engine::SocialSdk::ActivateApp(); }, engine::Ref<engine::Object>(this));
}
