#pragma once
// The save record of one floor (GData::map, index = floor 1..6). Each field is
// stored on its own under "<CurrFloor>_GameData_<field>" (ClassRoom under
// "<CurrFloor>_GameData_crazyTeacher"); the setters below store what they
// change at once, under the floor that CurrFloor names.
//
// No running event is the empty text: a stored null and "" read alike, and an
// empty event is stored as null.

#include <map>
#include <string>
#include <vector>

#include "data/DClassRoom.h"
#include "data/DProjectPay.h"
#include "data/DQuest.h"
#include "data/DStudent.h"
#include "engine/Fields.h"
#include "progress/PowerData.h"

struct DMap {
  int CurrFloor = 1;  ///< the floor this record belongs to; set when the floors are read; not stored
  // drones and students
  int droneCount = 0;
  int droneMaxCount = 25;
  int studentCount = 0;
  int studentMaxCount = 10;
  int studentSpecialMaxCount = 0;  ///< students added by special events
  // events
  std::string CurrSpecialEvent;               ///< id of the running special event; empty for none
  std::string CurrFloorEvent;                 ///< id of the running floor event; empty for none
  std::vector<std::string> WaitSpecialEvent;  ///< special events waiting their turn
  // lying on the floor
  std::vector<PowerData> CurrNoPickPower;    ///< energy orbs
  std::vector<PowerData> CurrNoPickBigGold;  ///< gold pickups
  // characters and classrooms
  std::vector<DStudent> StudentList;
  int ClassRoom = 0;                          ///< classroom whose teacher is in a frenzy; 0 none
  int CurrDroneChargingTime = 0;              ///< seconds the drone pad has charged toward its gold
  std::map<int, DClassRoom> roomList;         ///< classrooms by id
  std::vector<std::string> buildingNameList;  ///< uids of the items under construction
  // quests
  std::vector<DQuest> questlst;           ///< running
  std::vector<DQuest> questOverlst;       ///< finished
  std::vector<DQuest> StopQuestLst;       ///< paused while the player is on another floor
  std::vector<std::string> WaitQuestLst;  ///< quest ids waiting to start
  // visitors and income
  int VipNum = 0;                              ///< helicopter VIPs still on the floor
  double AverageGold = 0;                      ///< average income, for the background income
  int VipNum_1 = 0;                            ///< reward VIPs still on the floor
  std::map<int, DProjectPay> CurrResearchDic;  ///< this floor's research, types 1..10

  // counts
  int GetStudentMax() const { return studentMaxCount; }
  int GettudentSpecialMax() const { return studentSpecialMaxCount; }
  int GetStudentCount() const { return studentCount + studentSpecialMaxCount; }
  bool StudentISFull() const { return studentCount >= studentMaxCount; }
  int GetVipCount() const { return VipNum + VipNum_1; }
  int GetDroneChargingTime() const { return CurrDroneChargingTime; }

  // events
  /// True when NO event runs on the floor (both ids empty).
  bool HaveEvent() const { return CurrFloorEvent.empty() && CurrSpecialEvent.empty(); }

  // drone pad
  /// Below the target keeps `current` (false); at or above it starts again at 0
  /// (true). Stored either way.
  bool ChangeDroneChargingTime(int current, int target);

  // orbs and gold pickups
  void SetNoPickBigGoldData(const PowerData& pickup);  ///< appends and stores
  /// Removes the first pickup of that index and stores; none matches: nothing.
  void RemoveBigGoldItem(int index);
  std::vector<PowerData>& GetNoPickBigGoldData() { return CurrNoPickBigGold; }
  bool ReMovePower(int index);  ///< the same on CurrNoPickPower; true when one was removed

  // classrooms
  std::map<int, DClassRoom>& getRoomList() { return roomList; }
  DClassRoom* getRoom(int id);  ///< nullptr for none
  /// Adds under its id and stores roomList. An id already there is a fault of
  /// the caller: logged, nothing changes.
  void setRoom(const DClassRoom& room);

  // built items (uid "_<floor>_<classroom, 2 digits>_<number>")
  DItem* getBuild(const std::string& uid);  ///< nullptr when the classroom or the item is missing
  DItem* getBuild(int classroomId, const std::string& uid);
  /// Creates the classroom when missing, puts the item under its uid, stores roomList.
  void setBuild(int classroomId, const DItem& item);

  // construction sites
  DBuild* getBuilding(const std::string& uid);
  DBuild* getBuilding(int classroomId, const std::string& uid);
  /// Creates the classroom when missing, puts the site under its uid, lists
  /// the uid; stores roomList and buildingNameList at once, so a paid
  /// construction survives a crash before the next autosave.
  void setBuilding(int classroomId, const DBuild& site);
  /// When the classroom exists: removes the site and its uid; stores both.
  void delteBuilding(int classroomId, const std::string& uid);
  std::vector<std::string>& getBuildingNameList() { return buildingNameList; }

  // sums over the floor's classrooms
  int getBuildNum() const;      ///< built items
  int getBuildingNum() const;   ///< construction sites
  int getStarBuildNum() const;  ///< built items whose maxLv is not 0
  /// Built items of the uid's classroom / its configured item count x 100,
  /// truncated (single precision); 0 without a classroom or a count.
  int GetClassroomeBuildCount(const std::string& uid);
  /// Summed item levels of the uid's classroom / its configured level sum x
  /// 100, truncated; 0 without a classroom or a sum.
  int GetClassroomeBuildLv(const std::string& uid);
  int GetTeacherStar(const std::string& uid);  ///< the uid's classroom's teacherStar

  // stars
  /// Stars of the classrooms loaded in the scene (the map manager's registry),
  /// whichever record it is called on.
  int GetStar() const;
  int GetMaxStar() const;  ///< the configured star maximum of CurrFloor

  ENGINE_FIELDS(DMap, CurrFloor, droneCount, droneMaxCount, studentCount, studentMaxCount, studentSpecialMaxCount,
                CurrSpecialEvent, CurrFloorEvent, WaitSpecialEvent, CurrNoPickPower, CurrNoPickBigGold, StudentList,
                ClassRoom, CurrDroneChargingTime, roomList, buildingNameList, questlst, questOverlst, StopQuestLst,
                WaitQuestLst, VipNum, AverageGold, VipNum_1, CurrResearchDic)

 private:
  void saveRoomList() const;
  void saveBuildingNameList() const;
  /// The classroom of `id`, created (and stored) when missing.
  DClassRoom& roomOrNew(int id);
  /// The classroom named by the uid's third "_" field; nullptr (logged when the
  /// uid cannot be read) for none. `key` gets "<floor field><classroom field>".
  DClassRoom* roomOfUid(const std::string& uid, std::string* key = nullptr);
};
