#pragma once
// A floor's drone pad: launches the floor's drones one after another while cubes
// lie on the lift, moves them every frame, and while none delivers charges and
// throws out a gold pickup every charging period. Registers with DroneMgr under
// the floor number that is the second "_"-part of its object's name.

#include <deque>
#include <vector>

#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {
class Animator;
class GameObject;
class Label3D;
class Transform;
}  // namespace engine

class CargoLift;
class Drone;
struct DMap;
struct FDdrones;

class DronesController : public engine::Component {
 public:
  // the pad
  int layer = 0;                              ///< the pad's floor
  std::vector<engine::Ref<Drone>> drones;     ///< out: waiting to launch, flying, or parked while cubes remain
  engine::Ref<engine::Animator> animator;     ///< bools "isCharging", "IsShowGold", "airport_On"
  engine::Ref<CargoLift> m_lift;              ///< the floor's lift; none reads as empty
  engine::Vector3 starting_point;             ///< child "starting_point": where drones appear, park and vanish
  engine::Vector3 end_point;                  ///< child "End_point": the climb point at cruise height
  int MaxNum = 0;                             ///< drones owned on the floor
  int LeftNum = 0;                            ///< drones still at the pad
  int OutNum = 0;                             ///< drones out
  std::deque<engine::Ref<Drone>> WaitDrones;  ///< ready to launch, first in first out
  engine::Ref<engine::Label3D> numberText;    ///< (scene) the counter
  const FDdrones* fDdrones = nullptr;         ///< the floor's drone row for MaxNum drones

  // charging and gold
  engine::Ref<engine::Transform> Tran_Progress;  ///< (scene) the charging bar, scaled along x
  int CurrDroneChargingTime = 0;                 ///< seconds charged (the floor record's)
  float CurrDroneTime = 0;                       ///< frame time towards the next charging second
  int MaxDroneChargingTime = 60;                 ///< seconds a payout; 20 while fast charging
  engine::Ref<engine::Transform> GoldPoint;      ///< (scene) where the gold pickups start
  float minAngle = -45, maxAngle = 45;           ///< (scene) degrees of the random throw direction
  float currFirstTime = 0;                       ///< seconds of fast charging left
  float checktime = 0.7f;                        ///< launch interval in seconds
  float time = 0;                                ///< seconds to the next launch attempt
  bool isCharging = false;                       ///< the charging animation is on

  void OnCreated() override;
  void OnFrame() override;

  void UpdateDroneCount(bool isChange);  ///< the floor's drone count, the counter and the drone row
  void OutDrone();                       ///< readies drones for the cubes on the lift
  /// A drone home: kept for the next launch while cubes remain (false), else let go (true).
  bool BackDrone(engine::Ref<engine::GameObject> drone);
  void SetSpeed();
  void AddSpeed(bool isAdd);
  bool CheckDronesState() const;  ///< no drone is on a delivery run
  /// One gold pickup after `delay` seconds, drawn to the avatar within `distance`. Finds the pad of
  /// its floor again after the wait: a floor torn down meanwhile gets nothing.
  engine::Routine ShowGold(float delay, int distance) const;

  DMap* record() const;         ///< the floor's record; nullptr outside 1..6
  int CubesOnLift() const;      ///< 0 without a lift
  float ChargingRatio() const;  ///< the bar's length: charged / period, full for a period of 0 or less

  ENGINE_FIELDS(DronesController, numberText, Tran_Progress, GoldPoint, minAngle, maxAngle)

 private:
  void init();
  void launch();
  void charge();
  void setBar();
  void setAnimator(const char* name, bool value);

  std::vector<engine::Ref<Drone>> flying_;  ///< this frame's drones: a drone coming home leaves `drones`
};
