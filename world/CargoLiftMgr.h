#pragma once
// Stand-in until the cargo lift is built: the floors' lifts by floor number,
// added to the launcher's object when the game starts; records its calls.

#include <map>
#include <vector>

#include "engine/Object.h"
#include "shell/SceneSingleton.h"
#include "world/CargoLift.h"

namespace engine {
class GameObject;
}

class CargoLiftMgr : public SceneSingleton<CargoLiftMgr> {
 public:
  // lifts
  void AddCargoLift(int id, engine::Ref<CargoLift> lift);  ///< the floor's one lift
  void DeleteCargoLift(int id);                            ///< the map manager unloads that floor
  CargoLift* GetCargo(int floor);                          ///< nullptr when the floor has no lift

  // orders
  /// The lift of `floor` makes `num` cubes for the item (a floor build's open construction).
  void BuildItem(int floor, engine::Ref<engine::GameObject> item, int num);

  std::map<int, engine::Ref<CargoLift>> list;  ///< lifts by floor
};
