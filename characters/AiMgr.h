#pragma once
// The character spawner and floor registry: the only way characters are created, and the
// way to a loaded floor's coordinator (GetFloor: nullptr while the floor is not loaded;
// every forwarder and spawning routine tests it). Also the activity clip lengths and the
// reward-VIP roll.
//
// The world's entry points record their calls as well: the world's tests read them.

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
#include "shell/ResMgr.h"
#include "shell/SceneSingleton.h"

namespace engine {
class Animator;
class GameObject;
struct Template;
class Transform;
}  // namespace engine
class FloorAi;
class MapCreator;
class Teacher;

class AiMgr : public SceneSingleton<AiMgr> {
 public:
  // character templates (loaded once, at the first spawn or clip lookup)
  ResHandle<engine::Template> studentBoy, studentGirl, helicopter, vipStudent, teacher, fireBoss, iceBoss;
  ResHandle<engine::Template> IceObj;  ///< the ice block over a frozen student

  // clip lengths and the reward-VIP roll
  std::map<int, float> AnimatorTimeDic;  ///< idle clip seconds by activity type
  bool IsRandomCreateVIP = false;        ///< the 60 s reward-VIP roll is on
  float CurrTime = 0;                    ///< seconds since the last roll

  void OnCreated() override;
  void OnFrame() override;  ///< the reward-VIP roll

  // floor registry
  /// Adds the floor's coordinator to its root object and registers it under the floor.
  void InitFloor(int floor, engine::GameObject& root);
  void DeleteFloor(int floor);       ///< forgets the floor's coordinator; the caller destroys the root
  FloorAi* GetFloor(int floor);      ///< the floor's coordinator; nullptr while the floor is not loaded
  float GetAnimationTime(int Type);  ///< an activity type's idle clip length; 0 for none

  // students
  /// Restores a loaded floor's students one per frame (routine aa), then marks the floor ready.
  void InitData(int floor, std::vector<DStudent> StudentList);
  engine::Routine aa(int floor, std::vector<DStudent> StudentList);  ///< InitData's routine
  void CreateAi(int floor, int type, DStudent studentData);          ///< one student character
  void AddStudent(const std::string& key, const std::any& udata);    ///< "GameEvent_RecuitStudent"; both ignored
  engine::Routine RecuitStudent();                                   ///< five students, 0.5 s apart

  // places of the floor
  void AddCreator(int floor, engine::Ref<MapCreator> creator);  ///< a built facility: fire and boss target
  void AddInflationary(int floor, Inflationary Item);           ///< a free activity place
  void AddLearnInflationary(int floor, Inflationary Item);      ///< a free seat of the facility's classroom
  void DeleteInflationary(int floor, Inflationary Item);        ///< takes an equal free activity place away
  void AddReception(int floor, engine::Vector3 post);           ///< head of the student queue
  /// The lectern's walking teacher; the place packs the model's position, the model and the lectern.
  void AddTeacher(int floor, engine::Ref<Teacher> teacher, Inflationary place);

  // helicopter and VIPs
  /// The VIP pad's helicopter route.
  void AddPlane(int floor, engine::Ref<engine::Transform> PlanPoint, engine::Ref<engine::Transform> npcStartPoint,
                engine::Vector3 npcfirstPoint, engine::Vector3 npcLastPoint, engine::Vector3 npcEndPoint);
  void AddPlaneAnimator(int floor, engine::Ref<engine::Animator> ani);  ///< the pad's parking animator
  void CreatePlane(int floor, int num);                                 ///< a helicopter bringing `num` VIPs
  engine::Routine CreateVipAi(int floor);                               ///< the landed helicopter's VIPs
  void CreateVipAi_1(int floor, int num);  ///< grants `num` reward VIPs on the current floor
  void CreateVipAi_1(int floor);           ///< respawns the floor's saved reward VIPs

  // bosses
  /// The boss object; empty when the floor has no coordinator or has a boss already.
  engine::Ref<engine::GameObject> CreateBossAi(int floor, DBoss Data, bool isFirst);

  // floor events
  engine::Vector3 GetCrazyPost(int floor);
  engine::Ref<engine::GameObject> CrazyStudent(int floor);
  engine::Ref<engine::GameObject> CheckrazyStudent(int floor);
  engine::Ref<engine::GameObject> CrazyTeacher(int floor);
  engine::Ref<engine::GameObject> BuildFire(int floor);

  // floor-wide changes
  void ItemUncontroll(int floor);                            ///< the runaway-goods state from its buff
  void SetCurrStudentMoveSpeed(int floor, float tempValue);  ///< every walking student's speed factor
  void SetTeacherSpeed(int floor);                           ///< the teachers' animation speed

  // walks gone wrong, by floor: expected none; the headless runs and the status line read them
  struct WalkFaults {
    int timeOuts = 0;  ///< walks ended by the time limit (the walker put at its target)
    int offMesh = 0;   ///< walkers put back at the floor start after leaving the mesh
  };
  void CountWalkTimeOut(int floor) { ++walkFaults[floor].timeOuts; }
  void CountOffMeshRecovery(int floor) { ++walkFaults[floor].offMesh; }
  WalkFaults GetWalkFaults(int floor) const;

 private:
  /// The lectern's walking teacher: the teacher template under the floor's root, appended to its list.
  void CreateTeacherAi(int floor, engine::Ref<Teacher> model, const Inflationary& place);
  std::map<int, engine::Ref<FloorAi>> FloorDic;  ///< coordinators by floor number
  std::map<int, WalkFaults> walkFaults;
  int randomNum = 0;  ///< the last roll
  int sex = 2;        ///< the next new student: 2 boy, 3 girl; not saved

  void loadTemplates();  ///< once: the templates and the activity clip lengths
  void loadClipLengths();
  bool loaded_ = false;
  /// A character from a template under the floor's root at the floor's start pose; nullptr
  /// when the floor is not loaded or the template is missing.
  engine::GameObject* spawn(int floor, const ResHandle<engine::Template>& tmpl);
  engine::Routine CreatVip_1(int floor, int num);
  void CreatVipStudent(int floor);
  void CreatVipStudent_1(int floor);
};
