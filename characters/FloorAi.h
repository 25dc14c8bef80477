#pragma once
// Stand-in until the characters and floor simulation are built: records its calls.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class GameObject;
}

class FloorAi : public engine::Component {
 public:
  // state
  bool is_ready = false;       ///< the floor's students are in place
  bool is_have_plane = false;  ///< a helicopter is on the floor
  int classroom = -1;          ///< classroom in which the player teaches; -1 none

  // places
  void AddCrazyPost(engine::Ref<engine::GameObject> ground);  ///< walk points and queues from the floor's ground

  // teaching
  void PlayTeacher(int classroom);
  void PlayTeacherEnd(int classroom);

  // energy
  void ShowEnergy(engine::Vector3 position, int index);  ///< an energy orb; index -1 asks for a new one
};
