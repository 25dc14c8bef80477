/*
 * Derives a classroom's star, totals and gold bonuses from the maps and counters held in its
 * record. The classroom star runs in one direction: CheckClassroomStarCount works it out from the
 * built items, CheckClassroomStar keeps it when it is a rise and reports it, and ReturnStarAdd
 * turns the kept star into an income factor. Teacher stars advance separately, through
 * AddTeacherExp.
 */
#include "data/DClassRoom.h"

#include <algorithm>

#include "data/ConfigLookups.h"
#include "engine/NumberText.h"
#include "world/MapMgr.h"

namespace {

constexpr int kMaxClassroomStar = 3;
constexpr int kMaxTeacherStar = 5;
constexpr int kExpPerTeacherStar = 100;

}  // namespace

std::string DClassRoom::Key(int floor, int id) {
  std::string room = engine::NumberText::Int(id);
  // The size test also keeps the unsigned 2 - room.size() from wrapping around for ids of three or
  // more digits, which stay as they are.
  if (room.size() < 2) room.insert(0, 2 - room.size(), '0');
  return engine::NumberText::Int(floor) + room;
}

void DClassRoom::AddBuild(const DItem& item) { buildItemList.insert_or_assign(item.uid, item); }

// Map nodes do not move, so the pointer survives other items being added or removed; it ends when
// this item is erased.
DItem* DClassRoom::getBuild(const std::string& uid) {
  auto it = buildItemList.find(uid);
  return it != buildItemList.end() ? &it->second : nullptr;
}

void DClassRoom::AddBuilding(const DBuild& site) { buildingItemList.insert_or_assign(site.uid, site); }

DBuild* DClassRoom::getBuilding(const std::string& uid) {
  auto it = buildingItemList.find(uid);
  return it != buildingItemList.end() ? &it->second : nullptr;
}

void DClassRoom::delteBuilding(const std::string& uid) { buildingItemList.erase(uid); }

int DClassRoom::GetCurrStar() const {
  int sum = 0;
  for (const auto& [uid, item] : buildItemList) sum += item.starCount;
  return sum;
}

int DClassRoom::getAllBuildLv() const {
  int sum = 0;
  for (const auto& [uid, item] : buildItemList) sum += item.lv;
  return sum;
}

// An entry listed twice counts its items twice: the types {3, 3} and one item of type 3 give 2.
int DClassRoom::GetTargetCount(const std::vector<int>& itemTypes) const {
  int count = 0;
  for (const auto& [uid, item] : buildItemList)
    count += static_cast<int>(std::count(itemTypes.begin(), itemTypes.end(), item.itemTypeSec));
  return count;
}

int DClassRoom::CheckClassroomStarCount() const {
  const int configured = ConfigLookups::GetClassroomMaxCount(Key(floor, id));
  // One item of the classroom may still be missing.
  if (static_cast<int>(buildItemList.size()) < configured - 1) return 0;
  int star = kMaxClassroomStar;
  // Items without levels must not hold the star down: starCounts 2 and 3 beside an item with maxLv
  // 0 and starCount 0 give 2.
  for (const auto& [uid, item] : buildItemList)
    if (item.maxLv != 0) star = std::min(star, item.starCount);
  return star;
}

void DClassRoom::CheckClassroomStar() {
  if (id == 0) return;
  const int earned = CheckClassroomStarCount();
  // An equal star ends here too, so the map manager hears only of a real rise, and a jump from 0
  // to 2 is reported once.
  if (earned <= CurrClassroomStar) return;
  CurrClassroomStar = earned;
  MapMgr::Instance().UpClassroomStar(Key(floor, id));
}

float DClassRoom::ReturnStarAdd() const {
  const SystemConfigData& config = ConfigLookups::ConfigData();
  switch (CurrClassroomStar) {
    case 1:
      return config.ClassroomStarRevenue1;
    case 2:
      return config.ClassroomStarRevenue2;
    case 3:
      return config.ClassroomStarRevenue3;
    default:
      return 1.0f;
  }
}

int DClassRoom::AddTeacherExp(int exp) {
  CurrteacherStarExp += exp;
  CurrTeacherUpCount += 1;
  // Experience beyond the threshold is dropped: 90 plus 30 gives a star and 0 experience, not 20.
  // At star 5 the counters still start again while the star stays.
  if (CurrteacherStarExp >= kExpPerTeacherStar) {
    teacherStar = std::min(teacherStar + 1, kMaxTeacherStar);
    CurrteacherStarExp = 0;
    CurrTeacherUpCount = 0;
  } else if (CurrteacherStarExp < 0) {
    CurrteacherStarExp = 0;  // the attempt still counts
  }
  return teacherStar;
}

void DClassRoom::ChangeTeacherAddGold(int starLevel, double gold) {
  auto it = CurrTeaacherStarAddGoldDic.find(starLevel);
  if (it == CurrTeaacherStarAddGoldDic.end()) {
    CurrTeaacherStarAddGoldDic.emplace(starLevel, std::max(gold, 0.0));
    return;
  }
  it->second += gold;
  if (it->second <= 0) it->second = 0;
}

double DClassRoom::GetAddStarGold() const {
  double sum = 0;
  for (const auto& [level, gold] : CurrTeaacherStarAddGoldDic) sum += gold;
  return sum;
}

void DClassRoom::SetOrAddExtraGold(const std::string& itemId, double gold) {
  ExtraGoldDic.insert_or_assign(itemId, gold);
}

// ExtraGold is refreshed only here, so after SetOrAddExtraGold the field holds the old sum until
// the next call.
double DClassRoom::GetCurrClassRoomExtraGold() {
  double sum = 0;
  for (const auto& [itemId, gold] : ExtraGoldDic) sum += gold;
  ExtraGold = sum;
  return ExtraGold;
}
