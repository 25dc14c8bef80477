#pragma once
// The drone pads of the loaded floors and the pool of parked drones, added to the
// launcher's object when the game starts.

#include <any>
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "engine/Object.h"
#include "shell/SceneSingleton.h"

namespace engine {
class GameObject;
struct Template;
}  // namespace engine

class DronesController;

class DroneMgr : public SceneSingleton<DroneMgr> {
 public:
  void OnCreated() override;  ///< loads the drone template, listens to "GameEvent_UpdateDroneCount"
  /// The live manager, or nullptr: never creates one (drones ask while the scene is torn down).
  static DroneMgr* Live() { return live_.Get(); }

  // pads
  void AddDronesController(int floor, engine::Ref<DronesController> pad);
  void DeleteDronesController(int floor);  ///< the map manager unloads that floor
  DronesController* GetPad(int floor);     ///< nullptr when the floor has no pad

  // drones
  engine::GameObject* GetDrone();  ///< a parked drone, else a new one; nullptr without the template
  /// A drone back at its pad: the pad keeps it while cubes remain, else it is parked in the pool.
  void RecoverDrone(int floor, engine::Ref<engine::GameObject> drone);
  void DeleteDrone(engine::Ref<engine::GameObject> drone);  ///< a destroyed drone leaves the pool

  // events and calls for a floor (a floor without a pad ignores them)
  /// "GameEvent_UpdateDroneCount": a floor number, or nothing for the current floor.
  void UpdateDroneCount(const std::string& event_name, const std::any& udata);
  void TakeBox(int floor);               ///< cubes are ready on the floor's lift
  void SetSpeed(int floor);              ///< the floor's drones take the speed of the running buffs
  void AddSpeed(int floor, bool isAdd);  ///< the developer speed test: 3 times the speed
  void DroneShowGold(int floor);         ///< the tutorial's drone video: one gold drop and fast charging

  // speed factors
  static float ResearchBonus(int floor);  ///< research 14's bonus as a fraction, 0 when none
  static float BuffFactor();              ///< 2 while the crazy-drones buff runs, else 1

  std::map<int, engine::Ref<DronesController>> list;      ///< pads by floor
  std::deque<engine::Ref<engine::GameObject>> DroneList;  ///< parked, inactive drones
  std::shared_ptr<const engine::Template> DroneTemplate;  ///< "Charactors/DroneRoot"

 private:
  static inline engine::Ref<DroneMgr> live_;
};
