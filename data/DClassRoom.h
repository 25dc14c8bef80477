#pragma once
// The save record of one classroom of a floor, kept in DMap::roomList under
// its id (0 is the floor's common area, which never gets a classroom star).
// Its built items and construction sites live here; nothing in this record
// stores itself: the floor record stores roomList.

#include <map>
#include <string>
#include <vector>

#include "data/DBuild.h"
#include "data/DItem.h"
#include "engine/Fields.h"

struct DClassRoom {
  int id = 0;     ///< classroom id (its key in roomList)
  int floor = 0;  ///< its floor
  bool isHaveTeacher = false;
  bool isHaveCubeBuild = false;                      ///< set and read by the classroom's build-level effect
  int teacherLv = 0;                                 ///< level of the classroom's teacher (lectern level)
  int teacherStar = 0;                               ///< teacher-advancement star, 0..5
  int CurrteacherStarExp = 0;                        ///< experience toward the next teacher star, 0..99
  int CurrTeacherUpCount = 0;                        ///< advancement attempts since the last star
  int CurrClassroomStar = 0;                         ///< classroom star, 0..3
  std::map<int, double> CurrTeaacherStarAddGoldDic;  ///< gold added to each payout, per teacher star level
  double teacherAddGold = 0;                         ///< gold bonus of the teacher's level
  std::map<std::string, DItem> buildItemList;        ///< built items by uid
  std::map<std::string, DBuild> buildingItemList;    ///< construction sites by uid
  std::map<std::string, double> ExtraGoldDic;        ///< extra gold of decorations, by item id
  double ExtraGold = 0;                              ///< last computed sum of ExtraGoldDic
  double ProAddGold = 0;  ///< gold added by teacher advancement, as the advancement panel last set it

  /// The classroom key "{0}{1:d2}": floor 1 and classroom 2 give "102".
  static std::string Key(int floor, int id);

  // items and sites (nothing is stored here)
  std::map<std::string, DItem>& getBuildList() { return buildItemList; }
  std::map<std::string, DBuild>& getBuildingList() { return buildingItemList; }
  void AddBuild(const DItem& item);         ///< under its uid, replacing one of the same uid
  DItem* getBuild(const std::string& uid);  ///< nullptr for none
  void AddBuilding(const DBuild& site);
  DBuild* getBuilding(const std::string& uid);
  void delteBuilding(const std::string& uid);

  // sums over the built items
  int GetCurrStar() const;    ///< sum of starCount
  int getAllBuildLv() const;  ///< sum of lv
  /// For every built item and every entry of `itemTypes`, 1 when the item's
  /// itemTypeSec equals the entry.
  int GetTargetCount(const std::vector<int>& itemTypes) const;

  // classroom star
  /// The star earned: 0 with fewer than (configured items - 1) built, else the
  /// lowest starCount of the items that have levels, at most 3.
  int CheckClassroomStarCount() const;
  /// Raises CurrClassroomStar to the earned star (never lowers it) and tells
  /// the map manager; classroom 0 never gets a star.
  void CheckClassroomStar();
  /// Income factor of the classroom star (1 for none).
  float ReturnStarAdd() const;

  // teacher advancement
  /// Adds experience and one attempt; at 100 the star rises (at most 5) and
  /// both start again at 0. Returns the teacher star.
  int AddTeacherExp(int exp);
  int GetTeacherExp() const { return CurrteacherStarExp; }
  int GetTeacherStar() const { return teacherStar; }
  int GetCurrTeacherUpCount() const { return CurrTeacherUpCount; }
  /// A new level takes max(gold, 0); an existing one adds gold, floored at 0.
  void ChangeTeacherAddGold(int starLevel, double gold);
  double GetAddStarGold() const;  ///< sum of CurrTeaacherStarAddGoldDic
  void SetProAddGold(double gold) { ProAddGold = gold; }
  double GetProAddGold() const { return ProAddGold; }

  // decorations
  void SetOrAddExtraGold(const std::string& itemId, double gold);  ///< replaces an earlier value
  double GetCurrClassRoomExtraGold();  ///< sets ExtraGold to the sum of ExtraGoldDic and returns it

  ENGINE_FIELDS(DClassRoom, id, floor, isHaveTeacher, isHaveCubeBuild, teacherLv, teacherStar, CurrteacherStarExp,
                CurrTeacherUpCount, CurrClassroomStar, CurrTeaacherStarAddGoldDic, teacherAddGold, buildItemList,
                buildingItemList, ExtraGoldDic, ExtraGold, ProAddGold)
};
