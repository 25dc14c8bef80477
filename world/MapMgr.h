#pragma once
// Stand-in until the school world is built: records its calls.

#include "engine/Math.h"
#include "engine/Object.h"
#include "shell/SceneSingleton.h"

class StudentAi;

class MapMgr : public SceneSingleton<MapMgr> {
 public:
  // floor start
  engine::Vector3 GetStartPostion(int floor);  ///< where the floor's characters start
  engine::Vector3 GetStartArg(int floor);      ///< their start rotation, Euler degrees

  // frozen students
  void SubIceStudent(engine::Ref<StudentAi> student);  ///< the student leaves the floor's frozen list
};
