#pragma once
// The school's floors as scene objects: exactly one floor, GData.CurMapLayer,
// exists in the scene. The manager reads every floor's record at start-up,
// builds the current floor over a fixed run of frames, tears it down and
// builds another on a floor change, runs the floor-wide star-up, and keeps
// the loaded floor's registries (classrooms, burning slots, frozen students,
// research animator, lift).
//
// Build of floor n (a routine of the manager; frame 0 is the frame it starts in):
//   frame 0   root "Floor_n" at (600 x (n - 1), 0, 0), floor coordinator, the
//             ground "Maps/Level<n>/_<n>_00_001" (its slots and classrooms start
//             in frame 1), classroom record 0 when the floor has none
//   frame 10  the constructions of buildingNameList back under construction
//   frame 40  drones, VIPs, students (restored, or spawned two end-of-frame
//             points apart; then the floor is ready and the loading screen ends), boss
//   frame 50  buffs re-applied, unpicked big gold put back
// Tearing a floor down (DeleteMap) cancels that build, the student spawn and a
// running star-up, and empties every registry before the root is destroyed.

#include <any>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "shell/SceneSingleton.h"
#include "world/ClassroomCtrl.h"
#include "world/TheElevator.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine
class MapCreator;
class StudentAi;

class MapMgr : public SceneSingleton<MapMgr> {
 public:
  using SlotQueue = std::deque<engine::Ref<MapCreator>>;

  static constexpr int kFloors = 6;
  static constexpr float kFloorSpacing = 600;  ///< x distance between two floors' roots

  // state
  std::map<std::string, engine::Ref<engine::GameObject>> mapList;       ///< loaded floor roots by name (at most one)
  std::map<std::string, engine::Ref<ClassroomCtrl>> ClassroomCtrlList;  ///< by "{0}{1:d2}" (floor, classroom)
  std::vector<engine::Ref<StudentAi>> IceStudentQueue;                  ///< frozen students; no duplicates
  std::vector<engine::Ref<MapCreator>> FireBuild;                       ///< burning slots; no duplicates
  engine::Ref<engine::Animator> ResearchAnim;                           ///< the research building's animator
  engine::Ref<TheElevator> CurrElevator;                                ///< the loaded floor's lift
  int ResearchAnimState = 0;                                            ///< 1 while "PlayResearch" plays
  std::vector<engine::Vector3> PostList;  ///< avatar start position per floor (index floor - 1)
  std::vector<engine::Vector3> ArgList;   ///< avatar start rotation, Euler degrees, per floor
  bool CanChangeFloor = true;             ///< false while a floor star-up runs

  void OnCreated() override;  ///< start poses and the manager's lifelong listeners

  // floors
  void InitMap();               ///< every floor's record, offline gold, then the current floor's build
  void ChangeFloor(int floor);  ///< registries emptied, rebuild when another floor, then CurMapLayer and avatar
  void UnlockFloor();           ///< MaxMapLayer + 1, stored
  void DeleteMap(int floor);    ///< tears the floor down when it is loaded
  engine::GameObject* GetMapRoot(int floor);   ///< nullptr when not loaded
  engine::Vector3 GetStartPostion(int floor);  ///< zero outside 1..6
  engine::Vector3 GetStartArg(int floor);      ///< zero outside 1..6

  // floor records
  /// Reads floor `floor`'s record from its 23 keys (floor 1 also empties its
  /// research once per save); after floor 6 the progress counts as loaded,
  /// which starts the autosave.
  void checke_map(int floor);

  // floor star-up
  /// The star-up candidates of every registered classroom, one queue each; `targetGold` their gold.
  std::vector<SlotQueue> UpCurrFloorStarGold(double& targetGold);
  void UpCurrFloorStar(std::vector<SlotQueue> queues);  ///< one slot every 0.2 s

  // registries
  void SetClassroomCtrl(engine::Ref<ClassroomCtrl> ctrl);  ///< under its key; a later one replaces
  ClassroomCtrl* GetClassroomCtrl(int floor, int classId);
  const std::map<std::string, engine::Ref<ClassroomCtrl>>& GetClassRoomCtrl() { return ClassroomCtrlList; }
  void UpClassroomStar(const std::string& key);  ///< the classroom under `key` shows its new star
  void AddFireBuild(engine::Ref<MapCreator> slot);
  void SubFireBuild(engine::Ref<MapCreator> slot);
  int CurrFireCount() const { return static_cast<int>(FireBuild.size()); }
  void AddIceStudent(engine::Ref<StudentAi> student);
  void SubIceStudent(engine::Ref<StudentAi> student);
  int CurrIceCount() const { return static_cast<int>(IceStudentQueue.size()); }
  void SetCurrFloorElevator(engine::Ref<TheElevator> elevator) { CurrElevator = elevator; }
  TheElevator* GetCurrFloorElevator() { return CurrElevator.Get(); }

  // research animation
  void SetResearchAnimPlay(const std::string& clip);

  // bus handlers
  void OnSetResearchAnim(const std::string& key, const std::any& udata);  ///< "GameEvent_SetResearchAnim"
  void OnClearAllFire(const std::string& key, const std::any& udata);     ///< "GameEvent_ClearAllFire"
  void OnClearAllIce(const std::string& key, const std::any& udata);      ///< "GameEvent_ClearAllIce"

 private:
  engine::Routine InitMap(int floor);  ///< the build of floor `floor` (frames above)
  engine::Routine createStudent(int floor, int count);
  engine::Routine UpStar(std::vector<SlotQueue> queues);
  void restoreConstructions(int floor, const std::vector<std::string>& uids);
  void dropConstruction(int floor, const std::string& uid);
  void clearRegistries();

  engine::RoutineHandle build_;   ///< the running floor build
  engine::RoutineHandle spawn_;   ///< the running student spawn
  engine::RoutineHandle starUp_;  ///< the running floor star-up
};
