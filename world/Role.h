#pragma once
// Stand-in until the school world is built: records its calls.

#include <string>

#include "engine/Object.h"
#include "shell/SceneSingletonNoAutoCreate.h"

namespace engine {
class Transform;
}

class Role : public SceneSingletonNoAutoCreate<Role> {
 public:
  // navigation
  void SetNav(engine::Ref<engine::Transform> target);
  void StopNav(bool isStopAnim);
  void BackToReset();  ///< back beside the current floor's lift

  // teaching
  void ShowRole();  ///< shows the avatar again after teaching

  // skins
  void ShowSkinEff(const std::string& name);  ///< the skin-change effect of that name
};
