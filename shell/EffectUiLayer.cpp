/*
 * Keeps one shared handle to a layer: Set replaces it, Get resolves it, and the Reset frame hook
 * empties it.
 */
#include "shell/EffectUiLayer.h"

#include "engine/Engine.h"
#include "engine/Transform.h"

namespace {

// A function-local static is built at first use, so a caller during start-up cannot meet it
// unbuilt.
engine::Ref<engine::Transform>& layer() {
  static engine::Ref<engine::Transform> held;
  return held;
}

}  // namespace

ENGINE_FRAME_HOOK(engine::FramePhase::Reset, 0, "EffectUiLayer", [] { layer().Reset(); })

engine::Transform* EffectUiLayer::Get() { return layer().Get(); }

void EffectUiLayer::Set(engine::Ref<engine::Transform> held) { layer() = held; }
