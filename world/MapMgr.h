#pragma once
// Stand-in until the school world is built: records its calls.
// Its real steps: InitMap reads the six floors' records (checke_map), and
// ChangeFloor "builds" the floor: kFloorBuildFrames later its students are in
// place, so it raises "UIEvent_ChangeToFloorOver" and calls
// QuestMgr::ShowDoingQuest, which ends the loading screen on its first call.

#include <map>
#include <string>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "shell/SceneSingleton.h"
#include "world/ClassroomCtrl.h"

class StudentAi;

class MapMgr : public SceneSingleton<MapMgr> {
 public:
  static constexpr int kFloorBuildFrames = 40;  ///< ground, then items, then characters

  // floors
  void InitMap();                ///< every floor's record, offline gold, then the current floor's build
  void ChangeFloor(int floor);  ///< builds `floor`; its students are in place kFloorBuildFrames later

  // floor start
  engine::Vector3 GetStartPostion(int floor);  ///< where the floor's characters start
  engine::Vector3 GetStartArg(int floor);      ///< their start rotation, Euler degrees

  // classrooms
  /// The classroom controllers of the loaded floor by key "{0}{1:d2}" (floor, classroom).
  const std::map<std::string, engine::Ref<ClassroomCtrl>>& GetClassRoomCtrl();
  void UpClassroomStar(const std::string& key);  ///< the classroom under `key` shows its new star

  // floor records
  /// Reads floor `floor`'s record (1..6, in that order at start-up). The
  /// stand-in reads nothing; after floor 6 it marks the progress as loaded
  /// (ConfigMgr::mIsDataInited), which starts the autosave.
  void checke_map(int floor);

  // frozen students
  void SubIceStudent(engine::Ref<StudentAi> student);  ///< the student leaves the floor's frozen list

 private:
  engine::Routine BuildFloor(int floor);

  std::map<std::string, engine::Ref<ClassroomCtrl>> ClassroomCtrlList;  ///< empty until the world is built
};
