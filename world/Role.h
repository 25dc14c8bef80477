#pragma once
// Stand-in until the school world is built: records its calls.

#include <memory>
#include <string>

#include "engine/Math.h"
#include "engine/Object.h"
#include "shell/SceneSingletonNoAutoCreate.h"

namespace engine {
class Material;
class Transform;
}  // namespace engine

class MapCreator;

class Role : public SceneSingletonNoAutoCreate<Role> {
 public:
  engine::Ref<MapCreator> ItemScript;  ///< the lectern where the player teaches, or none

  // navigation
  void SetNav(engine::Ref<engine::Transform> target);
  void StopNav(bool isStopAnim);
  void BackToReset();                                                        ///< back beside the current floor's lift
  void ChangeTransfrom(engine::Vector3 position, engine::Vector3 rotation);  ///< onto a floor's start pose

  // teaching
  void ShowRole();  ///< shows the avatar again after teaching

  // fire and ice (the popup's options)
  void playFireEnd(engine::Ref<MapCreator> slot);            ///< turns to the slot and plays the extinguishing
  void playFireFire(engine::Ref<engine::Transform> target);  ///< turns to the target and plays the thawing

  // skins
  void ShowSkinEff(const std::string& name);  ///< the skin-change effect of that name
  /// Dresses the avatar in a skin: its mesh (by name; empty keeps the body) and material.
  void ChangeSkin(const std::string& mesh, std::shared_ptr<engine::Material> material);
};
