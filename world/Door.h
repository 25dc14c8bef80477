#pragma once
// An automatic door: it opens for whatever enters its trigger (with a sound
// for the avatar) and closes when anything leaves. It keeps no count, so with
// two inside the first to leave closes it.

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Animator;
}

class Door : public engine::Component {
 public:
  static constexpr const char* kOpenBool = "Door_On_Off";

  engine::Ref<engine::Animator> animator;  ///< the door's own, taken at start

  void OnStarted() override;
  void OnContactBegin(engine::Collider& other) override;
  void OnContactEnd(engine::Collider& other) override;

 private:
  void set(engine::Collider& other, bool open, const char* sound);
};
