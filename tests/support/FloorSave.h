#pragma once
// Saves of a returning player's built floors, written through the game's own record
// setters and save keys (the floor record's setBuild, the per-floor and global key
// tables), so that they read back exactly as a save the game wrote itself.
//   floor_save::SaveReturningPlayer(6);       // standing on floor 6, past the opening film
//   floor_save::SaveFloorAtCapacity(6);       // every slot built and taught, students at capacity
// Usable before the game starts: the store's keys are written into the preference store
// the game then reads. The item and student tables are read from the shipped content.

#include <algorithm>
#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "data/CsvBinder.h"
#include "data/CsvReaderByString.h"
#include "data/DItem.h"
#include "data/FDstudent.h"
#include "data/GData.h"
#include "data/GameData.h"
#include "data/IsOverData.h"
#include "data/itemPro.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "shell/GameDataConst.h"

namespace floor_save {

/// The rows of a shipped table; none (logged) when it cannot be read. Their
/// texts view the bound table, which is kept for the rest of the run.
template <class T>
std::vector<T> ShippedRows(const std::string& table) {
  const std::optional<std::string> text = engine::Resources::LoadText("AssetsPackage/Excels/" + table);
  if (!text) {
    engine::Log::Error("FloorSave: no table " + table);
    return {};
  }
  static std::deque<CsvRecords<T>> kept;
  CsvRecords<T>& bound = kept.emplace_back();
  if (BindCsvRecords(CsvReaderByString(*text), bound)) {
    engine::Log::Error("FloorSave: table " + table + " does not bind");
    return {};
  }
  return bound.records;
}

/// A floor's student capacity: the last student its recruiting table prices.
inline int StudentCapacity(int floor) {
  int capacity = 0;
  for (const FDstudent& row : ShippedRows<FDstudent>("FDstudent"))
    if (row.floorID == floor) capacity = std::max(capacity, row.studentCount);
  return capacity;
}

/// Stores the named per-floor keys of a floor record.
inline void StoreFloorKeys(const DMap& record, const std::vector<const char*>& keys) {
  for (const FloorSaveKey& entry : GameData::FloorKeys())
    for (const char* key : keys)
      if (std::strcmp(entry.key, key) == 0) entry.Save(record.CurrFloor, record);
}

/// Stores the named global keys of `record`.
inline void StoreGlobals(const GData& record, const std::vector<const char*>& keys) {
  for (const GlobalSaveKey& entry : GameData::GlobalKeys())
    for (const char* key : keys)
      if (std::strcmp(entry.key, key) == 0) entry.Save(record);
}

/// A returning player past the opening film, standing on `floor` with floors up to
/// `maxFloor` unlocked.
inline void SaveReturningPlayer(int floor, int maxFloor = GData::kFloorSlots - 1) {
  GData record;
  record.CurMapLayer = floor;
  record.MaxMapLayer = std::max(floor, maxFloor);
  record.isOverDic[IsOverData::IsOverCtrlCourse] = true;
  StoreGlobals(record, {GameDataConst::GameData_CurMapLayer, GameDataConst::GameData_MaxMapLayer,
                        GameDataConst::GameData_isOverDic});
  GameData::Instance().saveNewSave();
}

/// Every item of `floor` built at level 1, each lectern's teacher present and every
/// classroom taught; with `students`, the floor is also at its student capacity (none
/// saved yet: the floor's build spawns them). Only the keys it changes are stored, so
/// several floors can be saved in turn.
inline DMap SaveFloorBuilt(int floor, bool students) {
  DMap record;
  record.CurrFloor = floor;
  for (const itemPro& row : ShippedRows<itemPro>("itemPro")) {
    if (row.floorID != floor) continue;
    DItem item;
    item.uid = row.id;
    item.lv = 1;
    item.is_have_teacher = true;
    record.setBuild(row.classID, item);
  }
  for (auto& [id, room] : record.getRoomList()) room.isHaveTeacher = true;
  StoreFloorKeys(record, {GameDataConst::GameData_roomList});
  if (students) {
    record.studentMaxCount = StudentCapacity(floor);
    record.studentCount = record.studentMaxCount;
    StoreFloorKeys(record, {GameDataConst::GameData_studentMaxCount, GameDataConst::GameData_studentCount});
  }
  return record;
}

/// The whole save of the runs over a built floor: a returning player on `floor`, every
/// slot built, every classroom taught, the floor at its student capacity.
inline DMap SaveFloorAtCapacity(int floor) {
  SaveReturningPlayer(floor);
  return SaveFloorBuilt(floor, true);
}

}  // namespace floor_save
