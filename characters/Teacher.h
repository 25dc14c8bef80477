#pragma once
// The teacher figure at a classroom's lectern: an endless loop of successful and failed
// demonstrations with a voice line, the skin of the classroom teacher's star, and the
// player's turn at the board. The walking teacher switches it on and off.

#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Animator;
class GameObject;
class Material;
class SkinnedMeshRenderer;
class Transform;
}  // namespace engine

class TeacherAi;

enum class TeacherModelState : int { Idle = 0, Teaching = 1, PlayerTeaching = 2 };

class Teacher : public engine::Component {
 public:
  engine::Ref<engine::GameObject> teacher;   ///< the figure
  engine::Ref<engine::GameObject> teacher1;  ///< the second figure of a split classroom
  int ClassRoom = 0;                         ///< from the object name
  engine::Ref<engine::Transform> StandPost;  ///< where the walking teacher stands aside

  void OnCreated() override;
  void OnFrame() override;

  // links
  void SetTeacherAI(engine::Ref<TeacherAi> ai);
  int GetFloor() const { return Floor; }
  int GetState() const { return state; }
  int GetCurrLevel() const { return CurrLevel; }
  float GetTimer() const { return timer; }  ///< seconds to the next teaching cycle

  // teaching
  void SetBuild();        ///< the lectern is built
  void InitTeacher();     ///< the classroom gets its teacher: teaching starts and the floor hears of it
  void StartTeach();      ///< the classroom is taught
  void EndTeach();        ///< the classroom is no longer taught
  bool PlayTeacher();     ///< the player takes the teacher's place; false when already taken
  bool PlayTeacherEnd();  ///< the player's turn ends; false when none runs

  // look
  void ChangeSkin();  ///< the skin of the classroom teacher's star

 private:
  void SetState(int value);
  void RunCycle();
  void PlayVoice(bool succeeded);
  void SetLook(const std::string& mesh, const std::vector<std::shared_ptr<engine::Material>>& materials);

  engine::Ref<engine::Animator> Animator;
  std::string oldmesh;
  engine::Ref<engine::SkinnedMeshRenderer> currRender;
  engine::Ref<engine::SkinnedMeshRenderer> currRender2;
  std::vector<std::shared_ptr<engine::Material>> oldmaterials;
  int state = 0;  ///< TeacherModelState
  float successTime = 0;
  float failTime = 0;
  float timer = 0;  ///< seconds to the next teaching cycle
  int Floor = 0;
  int success = 3;  ///< cycles left that succeed for sure
  bool is_special = false;
  int CurrLevel = 0;  ///< teacher star of the skin on the figure
  engine::Ref<TeacherAi> teacherAi;
};
