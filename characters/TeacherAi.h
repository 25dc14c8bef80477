#pragma once
// Stand-in until the characters and floor simulation are built: records its calls.

#include "characters/AIBase.h"
#include "characters/Inflationary.h"
#include "engine/Object.h"

class Teacher;

class TeacherAi : public AIBase {
 public:
  // set-up
  void Init(int floor, engine::Ref<Teacher> teacher, Inflationary place);  ///< the lectern's walking teacher

  // step
  virtual void OnUpdate();  ///< one step, called by the floor's coordinator
  int updateCount = 0;      ///< steps taken so far

  // frenzy
  void CrazyStop();
  void CrazyContinue();
  void CrazyEnd();

  // popup
  void ShowSelectOne();  ///< opens the popup of a berserk teacher (type 8)
};
