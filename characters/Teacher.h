#pragma once
// Stand-in until the characters and floor simulation are built: records its calls.

#include "engine/Component.h"

class Teacher : public engine::Component {
 public:
  // teaching
  void InitTeacher();     ///< starts the teaching loop
  bool PlayTeacher();     ///< the player takes the teacher's place; false when already taken
  bool PlayTeacherEnd();  ///< the player's turn ends; false when none runs

  // build
  void SetBuild();  ///< the figure's animator bool "build"
};
