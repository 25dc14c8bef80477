#pragma once
// The coordinator of one loaded floor's characters: queues, free places and seats, the
// once-a-second seating of a queue head, the crazy-goods payout, and the step of every
// student, VIP and walking teacher of the floor (they have no frame hook of their own).
// Created and registered by AiMgr::InitFloor; reached through AiMgr::GetFloor.
// The floor's happenings (helicopter, crazy characters, fire, boss targets, teaching
// broadcasts, energy orbs) live in FloorAiHappenings.cpp.

#include <map>
#include <vector>

#include "characters/Inflationary.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {
class Animator;
class GameObject;
class Transform;
}  // namespace engine
class MapCreator;
class StudentAi;
class TeacherAi;
class VipAi;
class VipAi_1;

class FloorAi : public engine::Component {
 public:
  // queues
  engine::Vector3 reception;                              ///< slot 0 of the student queue
  engine::Vector3 queueStart;                             ///< first point of the student queue line
  float queueDis = 1.5f;                                  ///< spacing of the student queue
  engine::Vector3 queueForward;                           ///< unit vector from the line's last point to its first
  int MaxQueueNum = 8;                                    ///< slots laid out per queue
  std::vector<engine::Ref<StudentAi>> StudentList;        ///< waiting students in queue order
  std::vector<engine::Ref<VipAi>> VipStudentList;         ///< waiting helicopter VIPs
  std::vector<engine::Ref<VipAi_1>> VipStudentList_1;     ///< waiting reward VIPs
  std::vector<engine::Ref<StudentAi>> StudentActList;     ///< students past the queue
  std::vector<engine::Ref<VipAi>> VipStudentActList;      ///< helicopter VIPs past the queue
  std::vector<engine::Ref<VipAi_1>> VipStudentActList_1;  ///< reward VIPs past the queue

  // places
  std::vector<Inflationary> TargetList;                ///< free activity places
  std::vector<engine::Ref<TeacherAi>> TeacherActList;  ///< the floor's walking teachers
  std::map<int, std::vector<Inflationary>> RoomList;   ///< free seats by classroom id
  std::vector<engine::Ref<MapCreator>> BuildList;      ///< built facilities: fire and boss targets

  // helicopter
  bool is_have_plane = false;                    ///< a helicopter is on the floor
  engine::Ref<engine::Transform> PlanPoint;      ///< helicopter spot
  engine::Ref<engine::Transform> VipStartPoint;  ///< where helicopter VIPs start
  engine::Vector3 VipEndPoint;                   ///< where helicopter VIPs leave
  engine::Vector3 VipQueueStart;                 ///< first point of the helicopter-VIP queue line
  engine::Vector3 VipQueueForward;               ///< its unit direction, last point to first
  engine::Vector3 VipQueueStart_1;               ///< first point of the reward-VIP queue line
  engine::Vector3 VipQueueForward_1;             ///< its unit direction, last point to first
  engine::Ref<engine::GameObject> Plane;
  engine::Ref<engine::Animator> planeAnimator;
  engine::Ref<engine::Animator> planeParkingAnimator;  ///< the pad's parking lights

  // floor state
  bool is_uncontroll = false;  ///< the crazy-goods buff runs
  int Floor = 0;
  int classroom = -1;                          ///< classroom in which the player teaches; -1 none
  std::vector<engine::Vector3> CrazyPostList;  ///< crazy posts
  bool is_ready = false;                       ///< seating allowed: the floor's students are in place
  engine::Vector3 LastPost;                    ///< queue head's position at the last seating test
  bool have_boss = false;                      ///< a boss is on the floor
  float time = 1;                              ///< seconds to the next seating test
  float item_time = 5;                         ///< seconds to the next crazy-goods payout

  // set-up
  void Init(int floor);  ///< floor number, the floor's saved orbs, the payout period
  void AddCrazyPost(engine::Ref<engine::GameObject> ground);  ///< crazy posts and queue lines from the ground
  void SetReception(engine::Vector3 post);
  void AddLearn(Inflationary seat);  ///< a free seat under its facility's classroom

  // lists
  void AddQueue(engine::Ref<StudentAi> ai);
  void AddVipQueue(engine::Ref<VipAi> ai);
  void AddVipQueue_1(engine::Ref<VipAi_1> ai);
  void DeleteQueue(engine::Ref<StudentAi> ai);  ///< out of the queue into the active list
  void DeleteQueue(engine::Ref<VipAi> ai);
  void DeleteQueue(engine::Ref<VipAi_1> ai);
  void AddAction(engine::Ref<StudentAi> ai);
  void AddAction(engine::Ref<VipAi> ai);
  void AddAction(engine::Ref<VipAi_1> ai);
  void DeleteAction(engine::Ref<StudentAi> ai);  ///< back to the end of the queue
  void DeleteAction(engine::Ref<VipAi> ai);      ///< the VIP has left the floor
  void DeleteAction(engine::Ref<VipAi_1> ai);    ///< the VIP has left the floor

  // places
  bool HaveTarget() const;                   ///< at least one free activity place
  Inflationary FindTarget();                 ///< a random free activity place, taken off the list
  int HaveLearnTarget();                     ///< a random taught classroom with a free seat; 0 none
  Inflationary FindLearnTarget(int roomId);  ///< a random free seat of the classroom, taken off the list
  /// A restored student's seat by its walk-to point; a seat of an untaught classroom moves it on.
  void DataLearn(engine::Ref<StudentAi> ai, engine::Vector3 post, int roomId);
  void DataTarget(engine::Ref<StudentAi> ai, engine::Vector3 post);  ///< a restored student's activity place
  void CheckStudentSpeed(float tempValue);  ///< the speed factor of every walker past its queue
  void ItemUncontroll();                    ///< follows the crazy-goods buff

  // step
  void OnFrame() override;

  // helicopter
  void AddPlane(engine::Ref<engine::Transform> planPoint, engine::Ref<engine::Transform> npcStartPoint,
                engine::Vector3 npcfirstPoint, engine::Vector3 npcLastPoint, engine::Vector3 npcEndPoint);
  void AddPlaneParing(engine::Ref<engine::Animator> ani);
  void CreatePlane(engine::Ref<engine::GameObject> plane, int num);

  // crazy students and teachers
  engine::Vector3 GetCrazyPost();                       ///< a random crazy post
  engine::Ref<engine::GameObject> CheckCrazyStudent();  ///< the first student at a place, or none
  engine::Ref<engine::GameObject> CrazyStudent();       ///< a random student at a place made crazy, or none
  engine::Ref<engine::GameObject> CrazyTeacher();       ///< a random teaching or posing teacher made crazy, or none
  void CrazyTeacher(int ClassRoom);                     ///< at load: that classroom's teachers crazy again

  // fire
  engine::Ref<engine::GameObject> BuildFire();  ///< a random built facility set on fire, or none
  /// Sets the facility on fire, takes every burning facility's places off the free lists and
  /// tells every active walker.
  void Fire(engine::Ref<MapCreator> creator, bool isEvent);

  // boss targets
  engine::Ref<engine::GameObject> GetBossTarget();     ///< a random built facility's model, or none
  engine::Ref<engine::GameObject> GetIceBossTarget();  ///< the model at a random student at a place, or none

  // teaching broadcasts: every teacher hears them, the one of the classroom reacts
  void StartTeach(int classRoom);
  void PlayTeacher(int classRoom);
  void PlayTeacherEnd(int classRoom);
  void OverTeach(int classRoom);  ///< the lesson ended: its seated and arriving walkers move on
  void SetTeacherSpeed();

  // energy orbs
  static constexpr int kEnergyPool = 20;  ///< orbs a floor can show at once
  /// Shows the first idle orb of the pool at `_xueWei`; index -1 records a new orb first.
  /// Nothing at all while every orb is out.
  void ShowEnergy(engine::Vector3 _xueWei, int index);

 private:
  engine::Routine landing();  ///< lands, then the lights and the VIPs
  engine::Routine takeOff();  ///< takes off once the last helicopter VIP has gone
  void layOutStudents();
  void layOutVips();
  void layOutVips_1();
  void seatQueueHead();
  /// The head at `p` has arrived near `first`, or has not moved since the last test.
  bool headArrived(engine::Vector3 p, engine::Vector3 first);
  void payFreePlaces();    ///< the crazy-goods payout of every free place
  void buildEnergyPool();  ///< "EnergyObjs": kEnergyPool idle orbs under the floor's root
  engine::Ref<engine::Transform> energyObjs_;
};
