#pragma once
// The seam between the effect pool and the panel framework: the top interface
// layer (UI_manager::ThreeCanvas) under which EffectMgr::ShowEffToUI shows
// its effects. The panel framework is not in the tree yet, so whoever owns
// that layer hands it in here (the framework's creation hook, tests). Once
// UI_manager is merged, Get() reads its ThreeCanvas and Set() goes away.

#include "engine/Object.h"

namespace engine {
class Transform;
}

class EffectUiLayer {
 public:
  EffectUiLayer() = delete;

  /// The layer, or nullptr when none was handed in or it is gone.
  static engine::Transform* Get();
  static void Set(engine::Ref<engine::Transform> layer);
};
