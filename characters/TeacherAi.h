#pragma once
// The walking body of one classroom's teacher. While the classroom is taught it is hidden and
// the teacher figure at the lectern shows the lesson; it shows itself only while the player
// takes the lesson (standing aside at the desk) and in the crazy-teacher event (running
// between the floor's crazy posts on fire until calmed in the world popup, then walking back).
// Stepped by its floor's coordinator. Only the crazy classroom is saved ("GameData_crazyTeacher").

#include "characters/AIBase.h"
#include "characters/Inflationary.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class CapsuleCollider;
class Collider;
class GameObject;
class NavMeshAgent;
class Transform;
}  // namespace engine
class Teacher;

class TeacherAi : public AIBase {
 public:
  /// The walker's state codes. ToSlot and AtSlot belong to a side-activity cycle that no path
  /// enters; they are kept so the codes stay those the coordinator reads.
  enum TeacherState : int { Idle = 0, Teaching = 1, ToSlot = 2, AtSlot = 3, Returning = 4, StandingBy = 5, Crazy = 6 };

  // The walker's own state code, agent and speed: the base's like-named fields stay at their
  // defaults for a teacher, so AIBase::GetState reads 0.
  int State = Idle;
  Inflationary TeachInflationary;  ///< the lectern slot; its facility names the classroom

  // set-up
  void Init(int floor, engine::Ref<Teacher> teacher, Inflationary place);  ///< the lectern's walking teacher
  void SetAnimatorSpeed();                                                 ///< after a teacher-speed purchase

  // step
  virtual void OnUpdate();  ///< one step, called by the floor's coordinator
  int updateCount = 0;      ///< steps taken so far

  // lessons (each for this lectern's classroom only)
  void StartTeach(int classRoom);
  void StartTeach();
  void PlayTeacher(int classRoom);
  void PlayTeacherEnd(int classRoom);

  // fire
  void BuildFire();  ///< a facility burns: nothing outside the unbuilt side-activity cycle

  // crazy episode
  void StartCrazy();
  void CrazyStop();      ///< its popup opens: stands still
  void CrazyContinue();  ///< its popup leaves it: runs on
  void CrazyEnd();       ///< calmed: walks back and teaches, or stands by for the player

  // floor start
  void retrun_start(bool isSpecial) override;  ///< back on the mesh; at the floor start after 61 failed tries

  // popup and contacts
  bool ShowSelectOne();  ///< opens the popup of a crazy teacher; false otherwise
  void OnContactBegin(engine::Collider& other) override;
  void OnContactEnd(engine::Collider& other) override;

  // walk (the base's step)
  using AIBase::IsTarget;
  using AIBase::SeekTime;
  using AIBase::Target;
  float teachTime = 0;           ///< drawn when teaching starts; counts down with no effect
  bool is_play_teacher = false;  ///< the player teaches this classroom right now

  int GetFloor() const { return Floor; }

 private:
  engine::Ref<engine::NavMeshAgent> Nav;
  engine::Ref<Teacher> teacher;
  float speed = 4;
  engine::Ref<engine::CapsuleCollider> selfcollider;
  float carzzy_time = 1;  ///< seconds to the next crazy destination

  int classRoom() const;  ///< the lectern's classroom; 0 without one
  void setHaveTeacher(bool value);
  void drawTeachTime();
  void lessonOver();  ///< the classroom is no longer taught: its seated walkers move on
  void standBy();     ///< visible at the figure's stand point while the player teaches
  void placeAtFigure();
  void show(bool visible);
  void crazyTarget();
  engine::NavMeshAgent* walkAgent() const override { return Nav.Get(); }
  void FindOver(bool timeOut) override;
  void offMesh(bool inArrivalTest) override;  ///< `retrun_start`
};
