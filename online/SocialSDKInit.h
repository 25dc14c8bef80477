#pragma once
// Starts the social network's SDK and reports an app activation to it at every
// start and every return of the app to the foreground; nothing else of that
// SDK is used. A component of the start scene with no state: an SDK that fails
// to initialise simply never reports an activation.

#include "engine/Component.h"

class SocialSDKInit : public engine::Component {
 public:
  void OnStarted() override;
  /// A return to the foreground (false) activates; a pause (true) does nothing.
  void OnAppPause(bool pauseStatus) override;

 private:
  /// Activates at once when the SDK is ready, else after its initialisation completes.
  void Activate();
};
