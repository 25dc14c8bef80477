/*
 * Moves the player's progress between the GData and DMap records and the preference store by way
 * of two key tables. Each table entry pairs a key with two functions instantiated for one field,
 * so callers can loop over the entries without knowing field types. A read runs from the entry
 * through readTyped to the getter for that type, with the field's present value as the default; a
 * save turns the field into text with the matching Text overload and stores it. Both directions go
 * through GameData::Instance(). The new-save flag and the build markers bypass the tables and are
 * stored as integers.
 */
#include "data/GameData.h"

#include <algorithm>
#include <array>
#include <optional>
#include <type_traits>

#include "data/DClassRoom.h"
#include "engine/Log.h"
#include "engine/NumberText.h"
#include "engine/Registry.h"
#include "shell/GameDataConst.h"
#include "shell/PrefsConst.h"

REGISTER_COMPONENT(GameData)

namespace {

// The default handed to GetInt, so a missing entry can be told from the 1 that saveNewSave writes.
constexpr int kNewSaveAbsent = -1;
constexpr int kNewSaveInUse = 1;
constexpr int kBuildMarker = 100;
constexpr int kMinDroneMaxCount = 25;
constexpr int kMinStudentMaxCount = 10;

// --- the key tables -------------------------------------------------------------

template <class T>
T readTyped(GameData& store, const char* key, const T& current) {
  // The branch is chosen at compile time from the field's type and has to mirror the Text overload
  // that wrote the entry, otherwise a saved value would not read back.
  if constexpr (std::is_same_v<T, int>) {
    return store.getIntData(key, current);
  } else if constexpr (std::is_same_v<T, std::int64_t>) {
    return store.getLongData(key, current);
  } else if constexpr (std::is_same_v<T, double>) {
    return store.getDoubleData(key, current);
  } else {
    // Strings land here too, because Text stores them as JSON rather than as bare characters.
    return store.getOtherData(key, current);
  }
}

template <auto Member>
void readGlobal(GameData& store, const char* key, GData& record) {
  // The field is both default and target: an absent, empty or unreadable entry leaves it as it
  // was.
  record.*Member = readTyped(store, key, record.*Member);
}

// Overload resolution picks the stored form: int, 64-bit integer, double and string have their own
// Text, and other field types fall to the JSON template.
template <auto Member>
std::string globalText(const GData& record) {
  return GameData::Text(record.*Member);
}

template <auto Member>
void readFloor(GameData& store, int floor, const char* key, DMap& record) {
  // The temporary key string lives until the end of this full expression, so the pointer from
  // c_str() stays valid throughout the read.
  record.*Member = readTyped(store, GameData::MapKey(floor, key).c_str(), record.*Member);
}

/// A capacity that a damaged or older save may hold too low.
template <auto Member, int kLeast>
void readFloorAtLeast(GameData& store, int floor, const char* key, DMap& record) {
  readFloor<Member>(store, floor, key, record);
  // The limit applies after the read, so it also lifts a default that is too low. With a least
  // value of 25, a stored 10 becomes 25, a stored 40 stays 40, and a missing entry over a field of
  // 0 gives 25. Saving does not clamp.
  record.*Member = std::max(record.*Member, kLeast);
}

template <auto Member>
std::string floorText(const DMap& record) {
  return GameData::Text(record.*Member);
}

// Key constant and field are separate arguments because their names can differ, as with
// GameData_Boss and boss. Taking the member pointer makes a misspelt field a compile error.
#define GLOBAL_KEY(name, field) \
  GlobalSaveKey { GameDataConst::name, &readGlobal<&GData::field>, &globalText<&GData::field> }
#define FLOOR_KEY(name, field) \
  FloorSaveKey { GameDataConst::name, &readFloor<&DMap::field>, &floorText<&DMap::field> }
#define FLOOR_KEY_AT_LEAST(name, field, least) \
  FloorSaveKey { GameDataConst::name, &readFloorAtLeast<&DMap::field, least>, &floorText<&DMap::field> }

const std::array kGlobalKeys{
    GLOBAL_KEY(GameData_CurrPlayerLevel, CurrPlayerLevel),
    GLOBAL_KEY(GameData_CurrGetPower, CurrGetPower),
    GLOBAL_KEY(GameData_PowerIndex, PowerIndex),
    GLOBAL_KEY(GameData_CurrAddGoldTime, CurrAddGoldTime),
    GLOBAL_KEY(GameData_saveTime, saveTime),
    GLOBAL_KEY(GameData_CurrSkin, CurrSkin),
    GLOBAL_KEY(GameData_CurrSecRevenue, CurrSecRevenue),
    GLOBAL_KEY(GameData_PreRevenue, PreRevenue),
    GLOBAL_KEY(GameData_CurrminRevenue, CurrminRevenue),
    GLOBAL_KEY(GameData_CurMapLayer, CurMapLayer),
    GLOBAL_KEY(GameData_MaxMapLayer, MaxMapLayer),
    GLOBAL_KEY(GameData_Money, Money),
    GLOBAL_KEY(GameData_MoneyAccumulate, MoneyAccumulate),
    GLOBAL_KEY(GameData_CurrBallonSurplusTime, CurrBallonSurplusTime),
    GLOBAL_KEY(GameData_CurrTurntablePrizeTime, CurrTurntablePrizeTime),
    GLOBAL_KEY(GameData_CurrTurntablePrize, CurrTurntablePrize),
    GLOBAL_KEY(GameData_CurrTurntablePrizeGoods, CurrTurntablePrizeGoods),
    GLOBAL_KEY(GameData_isCanAddGold, isCanAddGold),
    GLOBAL_KEY(GameData_VIPStudentCount, VIPStudentCount),
    GLOBAL_KEY(GameData_BigGoldIndex, BigGoldIndex),
    GLOBAL_KEY(GameData_BalloonFragment, BalloonFragment),
    GLOBAL_KEY(GameData_BalloonAttLevel, BalloonAttLevel),
    GLOBAL_KEY(GameData_BalloonSpAttLevel, BalloonSpAttLevel),
    GLOBAL_KEY(GameData_BalloonLevel, BalloonLevel),
    GLOBAL_KEY(GameData_buffDatas, buffDatas),
    GLOBAL_KEY(GameData_CommonResearchDic, CommonResearchDic),
    GLOBAL_KEY(GameData_CurrGetBalloonReward, CurrGetBalloonReward),
    GLOBAL_KEY(GameData_isOverDic, isOverDic),
    GLOBAL_KEY(GameData_CurrSkinDic, CurrSkinDic),
    GLOBAL_KEY(GameData_CurrAdSkinDic, CurrAdSkinDic),
    GLOBAL_KEY(GameData_CurrFragmentsSkinDic, CurrFragmentsSkinDic),
    GLOBAL_KEY(GameData_Boss, boss),
    GLOBAL_KEY(GameData_AchievementDataDic, AchievementDataDic),
    GLOBAL_KEY(GameData_AchievementBoxID, AchievementBoxID),
    GLOBAL_KEY(GameData_operationRevenueRequireIndex, operationRevenueRequireIndex),
};
// The array's size is deduced from its list, so adding or dropping an entry stops the build until
// this count is changed too. It does not notice a key paired with the wrong field.
static_assert(kGlobalKeys.size() == 35);

const std::array kFloorKeys{
    FLOOR_KEY(GameData_droneCount, droneCount),
    FLOOR_KEY(GameData_crazyTeacher, ClassRoom),
    FLOOR_KEY_AT_LEAST(GameData_droneMaxCount, droneMaxCount, kMinDroneMaxCount),
    FLOOR_KEY(GameData_studentCount, studentCount),
    FLOOR_KEY_AT_LEAST(GameData_studentMaxCount, studentMaxCount, kMinStudentMaxCount),
    FLOOR_KEY(GameData_studentSpecialMaxCount, studentSpecialMaxCount),
    FLOOR_KEY(GameData_VipNum, VipNum),
    FLOOR_KEY(GameData_VipNum_1, VipNum_1),
    FLOOR_KEY(GameData_AverageGold, AverageGold),
    FLOOR_KEY(GameData_WaitSpecialEvent, WaitSpecialEvent),
    FLOOR_KEY(GameData_CurrSpecialEvent, CurrSpecialEvent),
    FLOOR_KEY(GameData_CurrFloorEvent, CurrFloorEvent),
    FLOOR_KEY(GameData_CurrResearchDic, CurrResearchDic),
    FLOOR_KEY(GameData_CurrNoPickPower, CurrNoPickPower),
    FLOOR_KEY(GameData_CurrNoPickBigGold, CurrNoPickBigGold),
    FLOOR_KEY(GameData_CurrDroneChargingTime, CurrDroneChargingTime),
    FLOOR_KEY(GameData_questlst, questlst),
    FLOOR_KEY(GameData_questOverlst, questOverlst),
    FLOOR_KEY(GameData_StopQuestLst, StopQuestLst),
    FLOOR_KEY(GameData_WaitQuestLst, WaitQuestLst),
    FLOOR_KEY(GameData_StudentList, StudentList),
    FLOOR_KEY(GameData_roomList, roomList),
    FLOOR_KEY(GameData_buildingNameList, buildingNameList),
};
static_assert(kFloorKeys.size() == 23);

#undef GLOBAL_KEY
#undef FLOOR_KEY
#undef FLOOR_KEY_AT_LEAST

}  // namespace

// --- writing --------------------------------------------------------------------

void GameData::saveData(const std::string& key, const std::string& value) { PrefsMgr::SetString(key, value); }

void GameData::saveMapData(int floor, const std::string& key, const std::string& value) {
  saveData(MapKey(floor, key), value);
}

// --- reading --------------------------------------------------------------------

int GameData::getIntData(const std::string& key, int de, bool* unreadable) {
  // Cleared first, so the early returns for an empty entry and for a good value both report false.
  if (unreadable != nullptr) *unreadable = false;
  const std::string text = PrefsMgr::GetString(key);
  // Empty text counts as absent, not as damaged: nothing is logged and no copy is made.
  if (text.empty()) return de;
  if (const std::optional<std::int32_t> value = engine::NumberText::ParseInt(text)) return *value;
  reportUnreadable(key, text, "not an int", unreadable);
  return de;
}

std::int64_t GameData::getLongData(const std::string& key, std::int64_t de, bool* unreadable) {
  if (unreadable != nullptr) *unreadable = false;
  const std::string text = PrefsMgr::GetString(key);
  if (text.empty()) return de;
  if (const std::optional<std::int64_t> value = engine::NumberText::ParseInt64(text)) return *value;
  reportUnreadable(key, text, "not a long", unreadable);
  return de;
}

double GameData::getDoubleData(const std::string& key, double de, bool* unreadable) {
  if (unreadable != nullptr) *unreadable = false;
  const std::string text = PrefsMgr::GetString(key);
  if (text.empty()) return de;
  if (const std::optional<double> value = engine::NumberText::ParseDouble(text)) return *value;
  reportUnreadable(key, text, "not a double", unreadable);
  return de;
}

// The floor prefix is joined before the read, so a failure is logged and copied under the full
// key, such as "3_<key>.unreadable".
int GameData::getMapIntData(int floor, const std::string& key, int de, bool* unreadable) {
  return getIntData(MapKey(floor, key), de, unreadable);
}

double GameData::getMapDoubleData(int floor, const std::string& key, double de, bool* unreadable) {
  return getDoubleData(MapKey(floor, key), de, unreadable);
}

void GameData::reportUnreadable(const std::string& key, const std::string& text, std::string_view why,
                                bool* unreadable) {
  if (unreadable != nullptr) *unreadable = true;
  const std::string copyKey = UnreadableKey(key);
  // The first bad text is the one worth keeping: later ones are usually the same loss again.
  const bool firstCopy = PrefsMgr::GetString(copyKey).empty();
  // The damaged entry itself is not touched here, but the next save of that field overwrites it,
  // and then this copy is what remains of the old text.
  if (firstCopy) PrefsMgr::SetString(copyKey, text);
  engine::Log::Warning("读取存档失败！！！" + key + ": " + std::string(why) + "; the default stays" +
                       (firstCopy ? ", the text is kept under " + copyKey : ""));
}

// --- key scheme -----------------------------------------------------------------

std::string GameData::MapKey(int floor, std::string_view key) {
  return engine::NumberText::Int(floor) + "_" + std::string(key);
}

std::string GameData::UnreadableKey(std::string_view key) { return std::string(key) + ".unreadable"; }

// The span views a namespace-scope array, so callers may keep it without owning anything.
std::span<const GlobalSaveKey> GameData::GlobalKeys() { return kGlobalKeys; }

std::span<const FloorSaveKey> GameData::FloorKeys() { return kFloorKeys; }

// Leaves the new-save flag alone; marking the per-field keys as in use takes a separate call to
// saveNewSave.
void GameData::SaveRecord(const GData& record) {
  for (const GlobalSaveKey& entry : kGlobalKeys) entry.Save(record);
  // Slot 0 is skipped because floors count from 1. The second bound guards against a short list:
  // with 4 elements in the map, floors 1 to 3 are written and the entries of higher floors keep
  // their old text.
  for (int floor = 1; floor < GData::kFloorSlots && floor < static_cast<int>(record.map.size()); ++floor)
    for (const FloorSaveKey& entry : kFloorKeys) entry.Save(floor, record.map[static_cast<std::size_t>(floor)]);
}

void GlobalSaveKey::Read(GData& record) const { read(GameData::Instance(), key, record); }

void GlobalSaveKey::Save(const GData& record) const { GameData::Instance().saveData(key, text(record)); }

void FloorSaveKey::Read(int floor, DMap& record) const { read(GameData::Instance(), floor, key, record); }

void FloorSaveKey::Save(int floor, const DMap& record) const {
  GameData::Instance().saveMapData(floor, key, text(record));
}

// --- text forms -----------------------------------------------------------------

std::string GameData::Text(int value) { return engine::NumberText::Int(value); }

std::string GameData::Text(std::int64_t value) { return engine::NumberText::Int(value); }

std::string GameData::Text(double value) { return engine::NumberText::Double(value); }

// The word null is not empty text, so a saved empty string is told apart from a missing entry:
// reading it back yields an empty string even when the caller's default is not empty.
std::string GameData::Text(const std::string& value) { return value.empty() ? "null" : engine::ToJson(value); }

// --- the two integer entries ----------------------------------------------------

int GameData::getNewSave() { return PrefsMgr::GetInt(PrefsConst::PPConst_newSave, kNewSaveAbsent); }

void GameData::saveNewSave() { PrefsMgr::SetInt(PrefsConst::PPConst_newSave, kNewSaveInUse); }

// The marker is a fixed number, so writing it again for the same classroom changes nothing.
void GameData::saveBuildMarker(int floor, int classroomId) {
  PrefsMgr::SetInt("Build_" + DClassRoom::Key(floor, classroomId), kBuildMarker);
}
