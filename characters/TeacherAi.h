#pragma once
// Stand-in until the characters and floor simulation are built: records its calls.

#include "characters/AIBase.h"
#include "characters/Inflationary.h"
#include "engine/Object.h"

class Teacher;

class TeacherAi : public AIBase {
 public:
  int State = 0;                   ///< the walker's own state code (1 teaching, 3 at a slot, 6 crazy)
  Inflationary TeachInflationary;  ///< the lectern slot; its facility names the classroom

  // set-up
  void Init(int floor, engine::Ref<Teacher> teacher, Inflationary place);  ///< the lectern's walking teacher
  void SetAnimatorSpeed();                                                 ///< after a teacher-speed purchase

  // step
  virtual void OnUpdate();  ///< one step, called by the floor's coordinator
  int updateCount = 0;      ///< steps taken so far

  // lessons
  void StartTeach(int classRoom);
  void PlayTeacher(int classRoom);
  void PlayTeacherEnd(int classRoom);

  // fire
  void BuildFire();

  // frenzy
  void StartCrazy();
  void CrazyStop();
  void CrazyContinue();
  void CrazyEnd();

  // popup
  void ShowSelectOne();  ///< opens the popup of a berserk teacher (type 8)
};
