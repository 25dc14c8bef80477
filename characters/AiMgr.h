#pragma once
// Stand-in until the characters and floor simulation are built: records its calls.
// Its real steps: the floor registry, and InitData's routine, which marks the floor
// ready once its students are placed, raises "UIEvent_ChangeToFloorOver" and shows
// the running quests (QuestMgr::ShowDoingQuest).

#include <any>
#include <map>
#include <string>
#include <vector>

#include "characters/Inflationary.h"
#include "data/DBoss.h"
#include "data/DStudent.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "shell/SceneSingleton.h"

namespace engine {
class Animator;
class GameObject;
class Transform;
}  // namespace engine
class FloorAi;
class MapCreator;
class Teacher;

class AiMgr : public SceneSingleton<AiMgr> {
 public:
  // floor registry
  /// Adds the floor's coordinator to its root object and registers it under the floor.
  void InitFloor(int floor, engine::GameObject& root);
  void DeleteFloor(int floor);   ///< forgets the floor's coordinator; the caller destroys the root
  FloorAi* GetFloor(int floor);  ///< the floor's coordinator; nullptr while the floor is not loaded

  // students
  /// Restores a loaded floor's students one per frame (routine aa), then marks the floor ready.
  void InitData(int floor, std::vector<DStudent> StudentList);
  engine::Routine aa(int floor, std::vector<DStudent> StudentList);  ///< InitData's routine
  void CreateAi(int floor, int type, DStudent studentData);          ///< one student character
  void AddStudent(const std::string& key, const std::any& udata);    ///< "GameEvent_RecuitStudent"; both ignored

  // places of the floor
  void AddCreator(int floor, engine::Ref<MapCreator> creator);  ///< a built facility: fire and boss target
  void AddInflationary(int floor, Inflationary place);          ///< a free activity place of the facility
  void AddLearnInflationary(int floor, Inflationary place);     ///< a free seat of the facility's classroom
  void AddReception(int floor, engine::Vector3 post);           ///< head of the student queue
  /// The lectern's walking teacher; the place packs the model's position, the model and the lectern.
  void AddTeacher(int floor, engine::Ref<Teacher> teacher, Inflationary place);

  // helicopter and VIPs
  /// The VIP pad's helicopter route.
  void AddPlane(int floor, engine::Ref<engine::Transform> stopPoint, engine::Ref<engine::Transform> startPoint,
                engine::Vector3 first, engine::Vector3 last, engine::Vector3 end);
  void AddPlaneAnimator(int floor, engine::Ref<engine::Animator> animator);  ///< the pad's parking animator
  void CreatePlane(int floor, int count);                                    ///< a helicopter bringing `count` VIPs
  void CreateVipAi_1(int floor);                                             ///< respawns the floor's saved reward VIPs
  bool IsRandomCreateVIP = false;  ///< floor coordinators may call VIP helicopters at random

  // bosses
  /// The boss object; empty when the floor has no coordinator or has a boss already.
  engine::Ref<engine::GameObject> CreateBossAi(int floor, DBoss record, bool first);

  // floor-wide changes
  void ItemUncontroll(int floor);                         ///< the runaway-goods state from its buff
  void SetCurrStudentMoveSpeed(int floor, float factor);  ///< every student's speed factor
  void SetTeacherSpeed(int floor);                        ///< the teachers' animation speed

 private:
  std::map<int, engine::Ref<FloorAi>> floors_;  ///< coordinators by floor number
};
