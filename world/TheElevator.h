#pragma once
// The two-stop elevator of a floor: a platform travelling between the heights
// kBottom and kTop at a fixed step per frame (SpeedNormal, not scaled by the
// frame's duration: about 63 frames a ride). The avatar starts a ride by
// entering its trigger (only while it stands still and the avatar has left it
// since the last ride) or through the teleport pad (Move). While it rides the
// avatar is the platform's child, its agent off, the four barriers solid; a
// stop puts it down only when it rides (a snapped stop finds it elsewhere).
// Each ride reverses `state`, so rides alternate up and down.

#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class BoxCollider;
class GameObject;
}  // namespace engine

class TheElevator : public engine::Component {
 public:
  static constexpr float kTop = 7.54f;     ///< height of the top stop
  static constexpr float kBottom = 1.28f;  ///< height of the bottom stop
  static constexpr const char* kSound = "Sounds/Elevator.mp3";

  int state = 1;                            ///< +1: the next ride goes up; -1: down
  bool is_move = false;                     ///< a ride runs
  engine::Vector3 SpeedNormal{0, 0.1f, 0};  ///< displacement a frame for one unit of state
  engine::Vector3 Speed;                    ///< displacement a frame of the current ride
  bool is_role = false;                     ///< the avatar entered the trigger and has not left it
  // the barriers round the platform
  engine::Ref<engine::GameObject> child1, child2, child3, child4;
  engine::Ref<engine::BoxCollider> round1, round2, round3, round4;

  ENGINE_FIELDS(TheElevator, state, SpeedNormal, child1, child2, child3, child4)

  void Move();       ///< a ride in the current direction (the teleport pad)
  void UpFloor();    ///< snaps to the top stop; the next frame stops there and opens
  void DownFloor();  ///< snaps to the bottom stop; the next frame stops there and opens
  /// Puts the avatar down when it rides: called before the floor is torn down,
  /// so that the avatar never goes with it.
  void ReleaseRole();

  void OnStarted() override;
  void OnFrame() override;
  void OnContactBegin(engine::Collider& other) override;
  void OnContactEnd(engine::Collider& other) override;

 private:
  void startRide();
  void close();        ///< the avatar rides along, the barriers solid
  void open();         ///< the avatar free again (when it rides), the barriers passable
  bool rides() const;  ///< the avatar is the platform's child
  void setBarriers(bool solid);
};
