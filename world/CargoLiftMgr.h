#pragma once
// The floors' cargo lifts by floor number, added to the launcher's object when the
// game starts. Turns "GameEvent_CreateCube" (a site starts construction) into an
// order for the lift of the item's floor.

#include <any>
#include <map>
#include <memory>
#include <string>

#include "engine/Object.h"
#include "shell/SceneSingleton.h"
#include "world/CargoLift.h"

namespace engine {
class GameObject;
struct Template;
}  // namespace engine

class CargoLiftMgr : public SceneSingleton<CargoLiftMgr> {
 public:
  void OnCreated() override;  ///< loads the cube template, listens to "GameEvent_CreateCube"

  // lifts
  void AddCargoLift(int id, engine::Ref<CargoLift> lift);  ///< the floor's one lift
  void DeleteCargoLift(int id);                            ///< the map manager unloads that floor
  CargoLift* GetCargo(int floor);                          ///< nullptr when the floor has no lift

  // orders
  /// The lift of `floor` brings `num` cubes for the item (0 = its whole count); no lift, nothing.
  void BuildItem(int floor, engine::Ref<engine::GameObject> item, int num);
  /// "GameEvent_CreateCube": the site's whole count, for the lift of its row's floor.
  void BuildItem(const std::string& event_name, const std::any& udata);

  std::map<int, engine::Ref<CargoLift>> list;            ///< lifts by floor
  std::shared_ptr<const engine::Template> CubeTemplate;  ///< "Charactors/cube"
};
