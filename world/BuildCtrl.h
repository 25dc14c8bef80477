#pragma once
// The research building: hands its animator to the map manager, which plays
// and stops the research animation.

#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Object.h"

namespace engine {
class Animator;
}

class BuildCtrl : public engine::Component {
 public:
  engine::Ref<engine::Animator> CurrAnim;

  ENGINE_FIELDS(BuildCtrl, CurrAnim)

  void OnStarted() override;
};
