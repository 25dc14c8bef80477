#pragma once
// Stand-in until the floors' scene scripts are built: holds its field only, so
// the research model's template can name it. The real one raises
// "GameEvent_SetResearchAnim" with CurrAnim when it starts.

#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Object.h"

namespace engine {
class Animator;
}

class BuildCtrl : public engine::Component {
 public:
  engine::Ref<engine::Animator> CurrAnim;  ///< the research building's animator

  ENGINE_FIELDS(BuildCtrl, CurrAnim)
};
