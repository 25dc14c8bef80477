#pragma once
// A floor's cargo lift: it sinks into its shaft, comes back up with a trip of
// material cubes for the site it supplies and settles at its rest height. The
// avatar and the drones take cubes from the top of the stack; further trips and
// queued orders follow. Registers itself with CargoLiftMgr under the floor number
// that starts its object's name ("1_CargoLift").

#include <deque>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class CargoLift : public engine::Component {
 public:
  /// A building order: the site's item object and the cubes asked for it (0 = its whole count).
  struct BuildOrder {
    engine::Ref<engine::GameObject> item;
    int num = 0;
  };

  // stack and orders
  std::vector<engine::Ref<engine::GameObject>> CubeList;  ///< stacked cubes; the last is the top
  std::deque<BuildOrder> PreList;                         ///< orders waiting while the lift is busy
  std::deque<engine::Ref<engine::GameObject>> BoxList;    ///< inactive cubes for reuse
  int LeftNum = 0;                                        ///< cubes owed to the building after this trip
  int NowNum = 0;                                         ///< size of the current trip
  engine::Ref<engine::GameObject> Building;               ///< the item supplied; none = the lift is free

  // movement
  int state = 0;           ///< 0 at rest, 1 sinking, 2 stacking, 3 rising, 4 settling
  float High = 10;         ///< depth of the descent below the rest height
  int MaxCreateNum = 140;  ///< cubes a trip
  int floor = 0;           ///< the number before the first "_" of the object's name
  float initHight = 0;     ///< rest height: the world height at creation
  engine::Ref<engine::Transform> selfTransfrom;
  engine::Vector3 speed{0, 0.1f, 0};  ///< vertical step per fixed step

  // waiting hint
  float CheckTime = 0;  ///< seconds towards the next whole second
  float CurrTime = 30;  ///< whole seconds counted; the hint comes at 30
  bool role = false;    ///< the avatar stands in the lift's trigger

  // orders
  void CreateCube(engine::Ref<engine::GameObject> item, int num);  ///< accepts an order, or queues it
  /// Stacks a trip of `count` cubes under "CubePos", then tells the floor's drone pad.
  void CreateCube(int count);

  // cubes
  /// The top cube, or none when the stack is empty; the avatar passes false, a drone true.
  engine::Ref<engine::GameObject> TakeCube(bool isDrone);
  /// A delivered cube back into the pool: inactive, under "CubePos", so it goes with the floor.
  void setCube(engine::Ref<engine::GameObject> cube);

  // hooks
  void OnCreated() override;
  void OnFixedStep() override;
  void OnContactBegin(engine::Collider& other) override;
  void OnContactEnd(engine::Collider& other) override;

 private:
  void accept(BuildOrder order);  ///< step 1 for a free lift: the first trip, or the next order at once
  void startTrip(int count);
  void waitingHint();
  void offerPopup();
  void showArrow(int level);
  engine::GameObject* makeCube();

  engine::Ref<engine::Transform> cubePos_;  ///< child "CubePos"; the lift itself when missing
};
