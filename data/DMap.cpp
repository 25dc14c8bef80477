/*
 * Looks up and changes one floor's record, and writes each list or value its setters change to
 * GameData as text. Items and sites are reached through their classroom, found by id or by the
 * uid's classroom field; the percentages and the teacher star use the same uid lookup. The setters
 * for items and sites create a missing classroom first. A change made through a returned pointer
 * or reference is not stored by that call and waits for a later save of the field. CurrFloor has
 * to be right before a setter runs, because it selects where the data goes.
 */
#include "data/DMap.h"

#include <algorithm>

#include "data/ConfigLookups.h"
#include "data/GameData.h"
#include "engine/Log.h"
#include "engine/NumberText.h"
#include "shell/GameDataConst.h"
#include "world/ClassroomCtrl.h"
#include "world/MapMgr.h"

namespace {

/// The "_"-separated fields of a uid; "_1_00_301" gives "", "1", "00", "301".
std::vector<std::string> uidFields(const std::string& uid) {
  // Starting with one empty field makes back() valid at once. The uid's leading "_" then closes
  // that empty field, which is why the floor is at index 1 and the classroom at index 2.
  std::vector<std::string> fields(1);
  for (char ch : uid) {
    if (ch == '_') {
      fields.emplace_back();
    } else {
      fields.back().push_back(ch);
    }
  }
  return fields;
}

/// Removes the first orb or pickup of that index; false when none has it.
bool removeFirstOfIndex(std::vector<PowerData>& list, int index) {
  auto it = std::find_if(list.begin(), list.end(), [index](const PowerData& p) { return p.PowerIndex == index; });
  if (it == list.end()) return false;
  // The remaining entries keep their order, but iterators and references from this position on
  // become invalid, so a caller must not be looping over the list.
  list.erase(it);
  return true;
}

/// A share in whole percent, truncated, in single precision as the game computes it.
int percentOf(int part, int whole) {
  if (whole <= 0) return 0;  // a classroom without a configured count has no share
  // 2 of 3 gives 66, since the fraction is cut off. Nothing caps the result: 5 of 4 gives 125.
  return static_cast<int>(static_cast<float>(part) / static_cast<float>(whole) * 100.0f);
}

}  // namespace

// --- drone pad ----------------------------------------------------------------

bool DMap::ChangeDroneChargingTime(int current, int target) {
  const bool reached = current >= target;
  // Time beyond the target is not carried over: 65 against a target of 60 stores 0, not 5.
  CurrDroneChargingTime = reached ? 0 : current;
  GameData::Instance().saveMapData(CurrFloor, GameDataConst::GameData_CurrDroneChargingTime,
                                   GameData::Text(CurrDroneChargingTime));
  return reached;
}

// --- orbs and gold pickups ------------------------------------------------------

void DMap::SetNoPickBigGoldData(const PowerData& pickup) {
  CurrNoPickBigGold.push_back(pickup);
  GameData::Instance().saveMapData(CurrFloor, GameDataConst::GameData_CurrNoPickBigGold,
                                   GameData::Text(CurrNoPickBigGold));
}

void DMap::RemoveBigGoldItem(int index) {
  if (!removeFirstOfIndex(CurrNoPickBigGold, index)) return;
  GameData::Instance().saveMapData(CurrFloor, GameDataConst::GameData_CurrNoPickBigGold,
                                   GameData::Text(CurrNoPickBigGold));
}

bool DMap::ReMovePower(int index) {
  if (!removeFirstOfIndex(CurrNoPickPower, index)) return false;
  GameData::Instance().saveMapData(CurrFloor, GameDataConst::GameData_CurrNoPickPower, GameData::Text(CurrNoPickPower));
  return true;
}

// --- classrooms -----------------------------------------------------------------

DClassRoom* DMap::getRoom(int id) {
  auto it = roomList.find(id);
  return it != roomList.end() ? &it->second : nullptr;
}

void DMap::setRoom(const DClassRoom& room) {
  // emplace would keep the old record without a word; the test makes the clash visible in the log
  // and skips a needless save.
  if (roomList.contains(room.id)) {
    engine::Log::Error("DMap::setRoom: floor " + engine::NumberText::Int(CurrFloor) + " has classroom " +
                       engine::NumberText::Int(room.id) + " already");
    return;
  }
  roomList.emplace(room.id, room);
  saveRoomList();
}

DClassRoom& DMap::roomOrNew(int id) {
  if (DClassRoom* room = getRoom(id)) return *room;
  DClassRoom room;
  room.id = id;
  room.floor = CurrFloor;
  setRoom(room);
  // setRoom stored a copy, so the reference has to come from the map; the local room is gone after
  // the return.
  return roomList.at(id);
}

// The floor field is not compared with CurrFloor, so the uid must belong to this floor.
DClassRoom* DMap::roomOfUid(const std::string& uid, std::string* key) {
  const std::vector<std::string> fields = uidFields(uid);
  // Three fields are enough to find the classroom; the item number after them is not checked here.
  const std::optional<int> id = fields.size() > 2 ? engine::NumberText::ParseInt(fields[2]) : std::nullopt;
  if (!id) {
    engine::Log::Error("DMap: \"" + uid + "\" is no item uid (\"_<floor>_<classroom>_<number>\")");
    return nullptr;
  }
  // Set before the lookup so that callers can tell two failures apart: an empty key means an
  // unreadable uid, a filled key with nullptr means a classroom without a record. The field's text
  // is used instead of the parsed id to keep the leading zero: "_1_02_301" gives "102", the form
  // DClassRoom::Key builds.
  if (key != nullptr) *key = fields[1] + fields[2];
  return getRoom(*id);
}

// --- built items ----------------------------------------------------------------

DItem* DMap::getBuild(const std::string& uid) {
  DClassRoom* room = roomOfUid(uid);
  return room != nullptr ? room->getBuild(uid) : nullptr;
}

DItem* DMap::getBuild(int classroomId, const std::string& uid) {
  DClassRoom* room = getRoom(classroomId);
  return room != nullptr ? room->getBuild(uid) : nullptr;
}

void DMap::setBuild(int classroomId, const DItem& item) {
  // For a missing classroom roomOrNew has already stored it empty; the save below is still needed
  // to store the item.
  roomOrNew(classroomId).AddBuild(item);
  saveRoomList();
}

// --- construction sites ---------------------------------------------------------

DBuild* DMap::getBuilding(const std::string& uid) {
  DClassRoom* room = roomOfUid(uid);
  return room != nullptr ? room->getBuilding(uid) : nullptr;
}

DBuild* DMap::getBuilding(int classroomId, const std::string& uid) {
  DClassRoom* room = getRoom(classroomId);
  return room != nullptr ? room->getBuilding(uid) : nullptr;
}

void DMap::setBuilding(int classroomId, const DBuild& site) {
  roomOrNew(classroomId).AddBuilding(site);
  buildingNameList.push_back(site.uid);
  // The site's record goes first, so a listed uid always has one.
  saveRoomList();
  saveBuildingNameList();
}

void DMap::delteBuilding(int classroomId, const std::string& uid) {
  DClassRoom* room = getRoom(classroomId);
  if (room == nullptr) return;
  room->delteBuilding(uid);
  // The name list is separate from the classroom's sites, so the uid has to be taken out of both;
  // one that is not listed is passed over.
  if (auto it = std::find(buildingNameList.begin(), buildingNameList.end(), uid); it != buildingNameList.end())
    buildingNameList.erase(it);
  saveRoomList();
  saveBuildingNameList();
}

// Writes all classrooms of the floor with their items and sites, even when a single item changed.
void DMap::saveRoomList() const {
  GameData::Instance().saveMapData(CurrFloor, GameDataConst::GameData_roomList, GameData::Text(roomList));
}

void DMap::saveBuildingNameList() const {
  GameData::Instance().saveMapData(CurrFloor, GameDataConst::GameData_buildingNameList,
                                   GameData::Text(buildingNameList));
}

// --- sums -----------------------------------------------------------------------

int DMap::getBuildNum() const {
  int count = 0;
  for (const auto& [id, room] : roomList) count += static_cast<int>(room.buildItemList.size());
  return count;
}

int DMap::getBuildingNum() const {
  int count = 0;
  for (const auto& [id, room] : roomList) count += static_cast<int>(room.buildingItemList.size());
  return count;
}

int DMap::getStarBuildNum() const {
  int count = 0;
  for (const auto& [id, room] : roomList)
    for (const auto& [uid, item] : room.buildItemList) count += item.maxLv != 0 ? 1 : 0;
  return count;
}

int DMap::GetClassroomeBuildCount(const std::string& uid) {
  std::string key;
  const DClassRoom* room = roomOfUid(uid, &key);
  // The unreadable uid has been logged by roomOfUid. A readable one without a classroom record
  // goes on and counts as nothing built.
  if (key.empty()) return 0;
  const int built = room != nullptr ? static_cast<int>(room->buildItemList.size()) : 0;
  return percentOf(built, ConfigLookups::GetClassroomMaxCount(key));
}

int DMap::GetClassroomeBuildLv(const std::string& uid) {
  std::string key;
  const DClassRoom* room = roomOfUid(uid, &key);
  if (key.empty()) return 0;
  // Items with maxLv 0 add their lv here as well, because getAllBuildLv sums every built item.
  const int levels = room != nullptr ? room->getAllBuildLv() : 0;
  return percentOf(levels, ConfigLookups::GetClassroomMaxLv(key));
}

int DMap::GetTeacherStar(const std::string& uid) {
  std::string key;
  const DClassRoom* room = roomOfUid(uid, &key);
  if (room == nullptr) {
    // A filled key means the uid was readable and the classroom is missing, which nothing has
    // logged yet; testing it avoids a second error for an unreadable uid.
    if (!key.empty()) engine::Log::Error("DMap::GetTeacherStar: no classroom for \"" + uid + "\"");
    return 0;
  }
  return room->teacherStar;
}

int DMap::GetStar() const {
  int stars = 0;
  for (const auto& [key, ctrl] : MapMgr::Instance().GetClassRoomCtrl()) {
    // looked up again: a classroom's record may be made after the classroom started
    if (ClassroomCtrl* live = ctrl.Get())
      if (const DClassRoom* room = live->GetDClassRoom()) stars += room->GetCurrStar();
  }
  return stars;
}

int DMap::GetMaxStar() const { return ConfigLookups::GetFloorMaxStar(CurrFloor); }
