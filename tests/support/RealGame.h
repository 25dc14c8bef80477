#pragma once
// A test world that starts the shipped content the way `school` does, pressing
// the start buttons as they appear.

#include <functional>

#include "app/StartUp.h"
#include "engine/Scene.h"
#include "shell/LoadingUI_UICtrl.h"
#include "support/TestWorld.h"

namespace testing_world {

class RealGameWorld : public TestWorld {
 protected:
  /// Steps frames until `done` holds; false when it still does not after `limit` frames.
  bool StepUntil(const std::function<bool()>& done, int limit = 3600) {
    app::StartWatch watch(true, true);
    for (int frame = 0; frame < limit; ++frame) {
      if (done()) return true;
      Step();
      watch.PressStartButtons();
    }
    return done();
  }

  /// The game has started and its loading screen is gone.
  static bool Started() {
    return app::GameStarted() && engine::Scene::Get().FindObjectOfType<LoadingUI_UICtrl>() == nullptr;
  }
};

}  // namespace testing_world

using testing_world::RealGameWorld;
