// The configuration manager's side of saved progress: the player id, the
// choice among a new, a legacy and a returning player, the global keys laid
// over a fresh record, the new game's floor defaults and the autosave.
#include <cstddef>
#include <cstring>
#include <string>
#include <utility>

#include "data/ConfigMgr.h"
#include "data/GameData.h"
#include "data/IsOverData.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/NumberText.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "online/BuryingPoiMgr.h"
#include "shell/GameDataConst.h"
#include "shell/PrefsConst.h"
#include "shell/PrefsMgr.h"

namespace {

using engine::NumberText::Int;

constexpr float kAutosaveSeconds = 5;
constexpr int kNewStudentMaxCount = 10;
constexpr int kDefaultDroneMaxCount = 25;  ///< slot 0, and a floor without drone rows

}  // namespace

// ---------------------------------------------------------------------------
// player id

std::string ConfigMgr::InitRoleID() {
  // The id is in place before the actions are logged: their log lines carry it.
  RoleId = PrefsMgr::GetString(PrefsConst::PPConst_RoleID);
  if (RoleId.empty()) {
    RoleId = Int(engine::Time::UnixNow()) + Int(engine::Random::Range(1000, 9999));
    PrefsMgr::SetString(PrefsConst::PPConst_RoleID, RoleId);
    // A store file that could not be read may hold a player: none is registered over it.
    if (!engine::Prefs::IsFileUnread()) BuryingPoiMgr::SetBuryingPoiMgr("用户注册", "UserLogon");
  }
  BuryingPoiMgr::SetBuryingPoiMgr("用户登录", "UserLogin");
  engine::Log::Info("roleID" + RoleId);
  return RoleId;
}

// ---------------------------------------------------------------------------
// load

bool ConfigMgr::LoadGameData() {
  GameData& store = GameData::Instance();
  const std::string legacy = PrefsMgr::GetString(PrefsConst::PPConst_game_data);
  const bool newSaveAbsent = store.getNewSave() == -1;
  if (newSaveAbsent && legacy.empty()) {
    store.saveNewSave();
    engine::Log::Info("全新用户");
    return false;
  }
  if (newSaveAbsent) {
    engine::Log::Info("旧用户");
    GData record;
    std::string error;
    // Unreadable: "newSave" stays unwritten, so the next start tries again.
    if (!engine::ParseJson(legacy, record, &error)) {
      engine::Log::Warning("读取存档失败！！！" + error);
      return false;
    }
    // A damaged record may list fewer floors; every reader indexes floors 1..6.
    if (record.map.size() < static_cast<std::size_t>(GData::kFloorSlots)) record.map.resize(GData::kFloorSlots);
    _gdata = std::move(record);
    isOld = true;
    // The legacy record is never read again: its values go to the per-field
    // keys now, and "newSave" last, so that the next start finds them.
    store.SaveRecord(_gdata);
    store.saveNewSave();
    check_data(_gdata);
    engine::Log::Warning("加载成功！");
    return true;
  }
  engine::Log::Info("全新旧用户");
  _gdata = GData{};
  check_data(_gdata);
  engine::Log::Warning("加载成功！");
  return true;
}

void ConfigMgr::check_data(GData& record) {
  // Each key on its own: a bad value is logged by the store and keeps the
  // record's value, and the keys after it are still read.
  for (const GlobalSaveKey& entry : GameData::GlobalKeys()) {
    entry.Read(record);
    if (std::strcmp(entry.key, GameDataConst::GameData_isOverDic) != 0) continue;
    // The one-time research reset, common side; the floor side and the flag are the floors' read.
    if (record.GetIsOver(IsOverData::isDelResearch)) continue;
    record.CommonResearchDic.clear();
    GameData::Instance().saveData(GameDataConst::GameData_CommonResearchDic, GameData::Text(record.CommonResearchDic));
  }
}

void ConfigMgr::InitMapData() {
  GameData& store = GameData::Instance();
  for (std::size_t slot = 0; slot < _gdata.map.size(); ++slot) {
    const int floorId = static_cast<int>(slot);
    DMap& floorRecord = _gdata.map[slot];
    floorRecord.studentMaxCount = kNewStudentMaxCount;
    floorRecord.CurrFloor = floorId;
    floorRecord.droneMaxCount = kDefaultDroneMaxCount;
    if (floorId >= 1) {
      if (const Rows<FDdrones>* rows = GetDrones(floorId); rows != nullptr && !rows->empty())
        floorRecord.droneMaxCount = static_cast<int>(rows->size());
    }
    store.saveMapData(floorId, GameDataConst::GameData_droneMaxCount, GameData::Text(floorRecord.droneMaxCount));
    store.saveMapData(floorId, GameDataConst::GameData_studentMaxCount, GameData::Text(floorRecord.studentMaxCount));
  }
}

// ---------------------------------------------------------------------------
// autosave

void ConfigMgr::OnFrame() {
  // Nothing counts until the floors' records are read: saving earlier would
  // store the new record's empty lists over the player's.
  if (!mIsDataInited) return;
  currSaveTime += engine::Time::deltaTime();
  if (currSaveTime < kAutosaveSeconds) return;
  currSaveTime = 0;
  SaveGameData();
}

void ConfigMgr::SaveGameData() {
  GameData& store = GameData::Instance();
  const int floorId = _gdata.CurMapLayer;
  const DMap& floorRecord = _gdata.getCurMap();
  store.saveMapData(floorId, GameDataConst::GameData_StudentList, GameData::Text(floorRecord.StudentList));
  store.saveMapData(floorId, GameDataConst::GameData_roomList, GameData::Text(floorRecord.roomList));
  store.saveData(GameDataConst::GameData_saveTime, GameData::Text(engine::Time::UnixNow()));
}
