#pragma once
// One delivery drone: climbs from its pad, flies to the floor's cargo lift, takes
// as many cubes as it can carry, drops them at the site, flies back and parks.
// Moved by its pad once a frame; speeds are distances per frame.

#include <array>
#include <deque>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class GameObject;
}

class CargoLift;

class Drone : public engine::Component {
 public:
  // flight
  int droneState = 0;  ///< 0 idle, 1 climbing, 2 to the lift, 3 to the site, 4 back to the climb point, 5 landing
  engine::Ref<engine::GameObject> paws;             ///< the visible model's grabber; cubes hang from it
  std::deque<engine::Ref<engine::GameObject>> box;  ///< cubes carried
  float InitSpeed = 0.1f;                           ///< base distance per frame
  engine::Vector3 targetPos;
  engine::Vector3 waitPos;   ///< the pad's "starting_point": where the drone appears and parks
  engine::Vector3 startPos;  ///< the pad's "End_point": the climb point
  engine::Ref<CargoLift> lift;
  float droneH = 3;                          ///< cruise height: the climb point's
  engine::Vector3 itemBuildingPos;           ///< the site's hint position
  engine::Ref<engine::GameObject> building;  ///< the site of this flight
  float speed = 0.1f;                        ///< distance per frame
  float speedsqr = 0.01f;                    ///< arrival radius squared
  engine::Vector3 SpeedForwad;               ///< unit direction to the target, fixed when it is set
  /// The carried cubes' local rotation: none (identity; a quaternion of zeros is no rotation at all).
  engine::Quaternion ZeroQuaternion = engine::Quaternion::identity();
  int Floor = 0;
  float tempSpeed = 1;                                    ///< 3 in the developer speed test
  std::array<engine::Ref<engine::GameObject>, 3> Drones;  ///< the three models: the first three children
  int CanTakeCube = 1;                                    ///< cubes a flight

  void OnCreated() override;
  void OnDestroyed() override;  ///< leaves the manager's pool

  /// A launch from the pad: placed at `waitPos`, climbing to `startPos`.
  void init(int floor, engine::Vector3 startPos, engine::Vector3 waitPos, engine::Ref<CargoLift> lift);
  void OnUpdate();        ///< one frame of flight, called by the pad
  void SetSpeed();        ///< research 14, the crazy-drones buff and the speed test
  void CheckDroneData();  ///< capacity and model by the goods effect

 private:
  void setTarget(engine::Vector3 target);
  void arrive();
};
