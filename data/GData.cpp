/*
 * Changes the player's progress record and, in the same call, writes the changed field to the
 * store as text under that field's key. Some lookups write too: an unknown achievement, flag or
 * research project, or a missing standard skin, is created and stored on the spot. Money is saved
 * before its events go out, so listeners find the new balance. Buff changes run the other way
 * round: the list is edited, SetBuff passes the active buffs to the managers for the current
 * floor, and the list is saved at the end.
 */
#include "data/GData.h"

#include <algorithm>
#include <cmath>

#include "characters/AiMgr.h"
#include "data/ConfigLookups.h"
#include "data/GameData.h"
#include "engine/Log.h"
#include "engine/NumberText.h"
#include "online/AnalyticsSDKInit.h"
#include "progress/QuestMgr.h"
#include "shell/EventMgr.h"
#include "shell/GameDataConst.h"
#include "shell/NumChange.h"
#include "shell/UIEventConst.h"
#include "world/DroneMgr.h"

namespace {

constexpr int kCommonResearchAbove = 10;  ///< research types above this are common to all floors
constexpr int kStandardSkin = 1;
constexpr int kSetAllBuildCount = 3;  ///< SetAll acts above this many built items

// Slot 0 is rejected along with negatives: with kFloorSlots at 7, floors 1 to 6 pass.
bool isFloor(int floor) { return floor >= 1 && floor < GData::kFloorSlots; }

GameData& store() { return GameData::Instance(); }

}  // namespace

void GData::saveInt(const char* key, int value) const { store().saveData(key, GameData::Text(value)); }

// The whole list is rewritten under one key, so a change to a single buff needs no key of its own.
void GData::saveBuffs() const { store().saveData(GameDataConst::GameData_buffDatas, GameData::Text(buffDatas)); }

// --- money ----------------------------------------------------------------------

void GData::ChangeMoney(double value, const std::string& reason) {
  // Without this exit a zero change would take the "-" branch of the popup below and raise both
  // events for nothing.
  if (value == 0) return;

  Money += value;
  store().saveData(GameDataConst::GameData_Money, GameData::Text(Money));
  // Only gains count here, so spending leaves the total alone: from 50 gold, +100 and then -30
  // give Money 120 but MoneyAccumulate 100.
  if (value > 0) {
    MoneyAccumulate += value;
    store().saveData(GameDataConst::GameData_MoneyAccumulate, GameData::Text(MoneyAccumulate));
  }
  // The balance reported is the one after the change; an empty reason keeps the change out of the
  // analytics.
  if (!reason.empty()) AnalyticsSDKInit::TrackCurrencyChange(value, Money, reason);

  // The sign is put on by hand and the number formatted from its absolute value, so -1500 becomes
  // "-" followed by the text for 1500.
  const std::string popup = (value > 0 ? "+" : "-") + NumChange::ToLargeNum(std::fabs(value));
  EventMgr::Instance().Emit(UIEventConst::UIEvent_ShowAddGetGold, popup);
  EventMgr::Instance().Emit(UIEventConst::UIEvent_AddGold);
}

void GData::CheckPreRevenue() {
  PreRevenue = CurrSecRevenue;
  store().saveData(GameDataConst::GameData_PreRevenue, GameData::Text(PreRevenue));
}

// --- floors ---------------------------------------------------------------------

DMap& GData::getCurMap() {
  // Both the floor number and the slot count are checked, because a valid floor can still lie
  // beyond the end of a list that came in too short.
  if (!isFloor(CurMapLayer) || map.size() < static_cast<std::size_t>(kFloorSlots)) {
    engine::Log::Error("GData::getCurMap: no floor " + engine::NumberText::Int(CurMapLayer) + " of " +
                       engine::NumberText::Int(static_cast<std::int64_t>(map.size())) + " slots; floor 1 stands in");
    // Growing keeps the records already there and makes slot 1 exist, but it may move them, so
    // references into map taken earlier no longer hold.
    if (map.size() < static_cast<std::size_t>(kFloorSlots)) map.resize(kFloorSlots);
    // CurMapLayer itself is not corrected, so the next call with the same bad floor comes through
    // here again.
    return map[1];
  }
  return map[static_cast<std::size_t>(CurMapLayer)];
}

int GData::GetAllVIP() { return getCurMap().GetVipCount(); }

int GData::GetAllDroneCount() const {
  int count = 0;
  for (const DMap& floor : map) count += floor.droneCount;
  return count;
}

int GData::GetAllStudentCount() const {
  int count = 0;
  for (const DMap& floor : map) count += floor.GetStudentCount();
  return count;
}

int GData::CheckAllMapStar() const {
  int stars = 0;
  for (std::size_t floor = 1; floor < map.size(); ++floor)
    for (const auto& [id, room] : map[floor].roomList) stars += room.GetCurrStar();
  return stars;
}

// --- indices and achievements ---------------------------------------------------

int GData::ChangeBigGoldIndex() {
  // Raised before it is returned, so the first index handed out from 0 is 1; saving it at once
  // keeps the count going after a restart.
  BigGoldIndex += 1;
  saveInt(GameDataConst::GameData_BigGoldIndex, BigGoldIndex);
  return BigGoldIndex;
}

int GData::GetAchievementLevel(int guid) {
  if (auto it = AchievementDataDic.find(guid); it != AchievementDataDic.end()) return it->second;
  // Adding the guid at 0 is what lets a later AddAchievementLevel find it, since that method
  // ignores guids it does not know.
  AchievementDataDic.emplace(guid, 0);
  store().saveData(GameDataConst::GameData_AchievementDataDic, GameData::Text(AchievementDataDic));
  return 0;
}

void GData::AddAchievementLevel(int guid) {
  auto it = AchievementDataDic.find(guid);
  if (it == AchievementDataDic.end()) return;
  it->second += 1;
  store().saveData(GameDataConst::GameData_AchievementDataDic, GameData::Text(AchievementDataDic));
}

void GData::SetCurrAchievementBoxId() {
  AchievementBoxID += 1;
  saveInt(GameDataConst::GameData_AchievementBoxID, AchievementBoxID);
}

// --- skins ----------------------------------------------------------------------

DSkinData* GData::GetSkinData(int id) {
  // The pointer leads into a std::map node, so it stays valid while other skins are added.
  if (auto it = CurrSkinDic.find(id); it != CurrSkinDic.end()) return &it->second;
  if (id != kStandardSkin) return nullptr;
  auto [it, added] = CurrSkinDic.emplace(id, DSkinData{kStandardSkin, "Skin_Nor", "Character_Nor", 0});
  store().saveData(GameDataConst::GameData_CurrSkinDic, GameData::Text(CurrSkinDic));
  return &it->second;
}

void GData::AddSkin(int skinId, const std::string& skinTemplate, const std::string& skinMaterial, int goodsPreId) {
  // Leaving here for an owned skin also keeps its goods effects from being applied a second time.
  if (CurrSkinDic.contains(skinId)) return;
  CurrSkinDic.emplace(skinId, DSkinData{skinId, skinTemplate, skinMaterial, goodsPreId});
  ConfigLookups::AddGoodsAddData(goodsPreId);
  store().saveData(GameDataConst::GameData_CurrSkinDic, GameData::Text(CurrSkinDic));
}

void GData::AddCurrAdSkin(int goodsId) {
  CurrAdSkinDic[goodsId] += 1;
  store().saveData(GameDataConst::GameData_CurrAdSkinDic, GameData::Text(CurrAdSkinDic));
}

// The lookup inserts a missing count, which is why this is not const; the added 0 reaches the
// store with the next AddCurrAdSkin, which writes the whole dictionary.
int GData::CheckADSkin(int goodsId) { return CurrAdSkinDic[goodsId]; }

void GData::AddCurrFragmentsSkin(int goodsId) {
  EventMgr::Instance().Emit(UIEventConst::UIEvent_ShowShopRed);
  CurrFragmentsSkinDic[goodsId] += 1;
  store().saveData(GameDataConst::GameData_CurrFragmentsSkinDic, GameData::Text(CurrFragmentsSkinDic));
}

int GData::CheckFragmentsSkin(int goodsId) { return CurrFragmentsSkinDic[goodsId]; }

// --- balloon game and turntable -------------------------------------------------

void GData::SetCurrBalloonFragment(int value) {
  // These setters take the new total, not a difference: to spend 3 of 10 fragments the caller
  // passes 7.
  BalloonFragment = value;
  saveInt(GameDataConst::GameData_BalloonFragment, value);
}

void GData::SetCurrBalloonAttLevel(int value) {
  BalloonAttLevel = value;
  saveInt(GameDataConst::GameData_BalloonAttLevel, value);
}

void GData::SetCurrBalloonSpAttLevel(int value) {
  BalloonSpAttLevel = value;
  saveInt(GameDataConst::GameData_BalloonSpAttLevel, value);
}

void GData::SetCurrBalloonLevel(int value) {
  BalloonLevel = value;
  saveInt(GameDataConst::GameData_BalloonLevel, value);
}

void GData::SetCurrBallonSurplusTime(int value) {
  CurrBallonSurplusTime = value;
  saveInt(GameDataConst::GameData_CurrBallonSurplusTime, value);
}

void GData::SetCurrTurntablePrize(int value) {
  CurrTurntablePrize = value;
  saveInt(GameDataConst::GameData_CurrTurntablePrize, value);
}

void GData::SetCurrTurntablePrizeGoods(int value) {
  CurrTurntablePrizeGoods = value;
  saveInt(GameDataConst::GameData_CurrTurntablePrizeGoods, value);
}

void GData::SetCurrTurntablePrizeTime(int value) {
  CurrTurntablePrizeTime = value;
  saveInt(GameDataConst::GameData_CurrTurntablePrizeTime, value);
}

void GData::SetCurrGetBalloonReward(int id) {
  // A claim is looked up before it is added, which keeps every id in the list at most once.
  if (GetCurrGetBalloonReward(id)) return;
  CurrGetBalloonReward.push_back(id);
  store().saveData(GameDataConst::GameData_CurrGetBalloonReward, GameData::Text(CurrGetBalloonReward));
}

bool GData::GetCurrGetBalloonReward(int id) const {
  return std::find(CurrGetBalloonReward.begin(), CurrGetBalloonReward.end(), id) != CurrGetBalloonReward.end();
}

// --- one-shot flags -------------------------------------------------------------

bool GData::GetIsOver(const std::string& name) {
  if (auto it = isOverDic.find(name); it != isOverDic.end()) return it->second;
  // Registering the name here also puts it within reach of SetAll, which changes known names only.
  isOverDic.emplace(name, false);
  store().saveData(GameDataConst::GameData_isOverDic, GameData::Text(isOverDic));
  return false;
}

void GData::SetIsOver(const std::string& name, bool value) {
  isOverDic.insert_or_assign(name, value);
  store().saveData(GameDataConst::GameData_isOverDic, GameData::Text(isOverDic));
}

void GData::SetAll() {
  // The comparison is strict: 3 built items leave the flags as they are, 4 set them all.
  if (ConfigLookups::GetCurrBuildCount(CurMapLayer) > kSetAllBuildCount)
    for (auto& [name, value] : isOverDic) value = true;
  store().saveData(GameDataConst::GameData_isOverDic, GameData::Text(isOverDic));
}

// --- buffs ----------------------------------------------------------------------

BuffData* GData::GetBuffData(const std::string& name) {
  // Skips entries that have run out, unlike GetBuffData1. Both return a pointer into the vector,
  // which a later AddBuff can invalidate by making it grow.
  auto it = std::find_if(buffDatas.begin(), buffDatas.end(),
                         [&](const BuffData& b) { return b.BuffName == name && b.SurplusTime > 0; });
  return it != buffDatas.end() ? &*it : nullptr;
}

BuffData* GData::GetBuffData1(const std::string& name) {
  auto it = std::find_if(buffDatas.begin(), buffDatas.end(), [&](const BuffData& b) { return b.BuffName == name; });
  return it != buffDatas.end() ? &*it : nullptr;
}

void GData::AddBuff(const BuffData& buff) {
  // A buff that ran out still counts as present, so adding it again does not renew its time;
  // SetBuffTime or AddBuffTime does that.
  if (GetBuffData1(buff.BuffName) == nullptr) buffDatas.push_back(buff);
  saveBuffs();
}

void GData::SetBuffTime(const std::string& name, float seconds) {
  // The time has to be set before SetBuff runs, because SetBuff picks buffs by time left: setting
  // 0 seconds leaves the buff out.
  for (BuffData& buff : buffDatas)
    if (buff.BuffName == name) buff.SurplusTime = seconds;
  SetBuff();
  EventMgr::Instance().Emit(UIEventConst::UIEvent_AddRevenueData, 0.0);
  saveBuffs();  // last: SetBuff's managers and the listeners may change the list
}

void GData::AddBuffTime(const std::string& name, float seconds) {
  // Adds to what is left: 10 seconds plus 30 gives 40. A name not in the list changes no time, yet
  // the steps below still run.
  for (BuffData& buff : buffDatas)
    if (buff.BuffName == name) buff.SurplusTime += seconds;
  SetBuff();
  EventMgr::Instance().Emit(UIEventConst::UIEvent_AddRevenueData, 0.0);
  saveBuffs();  // last: SetBuff's managers and the listeners may change the list
}

void GData::SetBuff() {
  // Over a copy of the names: the managers called here may change the list.
  std::vector<std::string> active;
  for (const BuffData& buff : buffDatas)
    if (buff.SurplusTime > 0) active.push_back(buff.BuffName);
  for (const std::string& name : active) {
    // Active buffs with other names need no manager call here; for them the closing event is the
    // only signal.
    if (name == UIEventConst::UIInsert_CrazyDrones) {
      DroneMgr::Instance().SetSpeed(CurMapLayer);
    } else if (name == UIEventConst::UIInsert_CrazyGoods) {
      AiMgr::Instance().ItemUncontroll(CurMapLayer);
    } else if (name == UIEventConst::UIInsert_Security) {
      QuestMgr::Instance().CheckSecurity();
    }
  }
  EventMgr::Instance().Emit(UIEventConst::UIEvent_AddRevenueData, 0.0);
}

void GData::RemoveBuff(const std::string& name) {
  // Drones and goods get the same call as in SetBuff, so the difference between on and off is not
  // made here; only security has a removal of its own.
  if (name == UIEventConst::UIInsert_CrazyDrones) {
    DroneMgr::Instance().SetSpeed(CurMapLayer);
  } else if (name == UIEventConst::UIInsert_CrazyGoods) {
    AiMgr::Instance().ItemUncontroll(CurMapLayer);
  } else if (name == UIEventConst::UIInsert_Security) {
    QuestMgr::Instance().RemoveSecurity();
  }
}

// --- research -------------------------------------------------------------------

DProjectPay* GData::GetResearchData(int type, int floor) {
  // Type 10 still belongs to a floor and 11 is the first common one. For common types the floor
  // argument is ignored, so it is not checked.
  const bool common = type > kCommonResearchAbove;
  if (!common && (!isFloor(floor) || map.size() < static_cast<std::size_t>(kFloorSlots))) {
    engine::Log::Error("GData::GetResearchData: no floor " + engine::NumberText::Int(floor));
    return nullptr;
  }
  // Both dictionaries have the same type, so one reference serves the search and the filing below.
  std::map<int, DProjectPay>& dic = common ? CommonResearchDic : map[static_cast<std::size_t>(floor)].CurrResearchDic;
  if (auto it = dic.find(type); it != dic.end()) return &it->second;

  // Type 3 on floor 2 looks up row "2_3", while common type 12 looks up "12".
  const std::string rowKey =
      common ? engine::NumberText::Int(type) : engine::NumberText::Int(floor) + "_" + engine::NumberText::Int(type);
  const projectPro* row = ConfigLookups::GetProjectProData(rowKey);
  // Nothing is filed for a missing row, so a later call searches the table again.
  if (row == nullptr) return nullptr;

  DProjectPay project;
  project.SetData(row->projectFunction, 0, 0.0f, row->payID, row->projectName);
  // Filed under the row's function, which the tables keep equal to the asked type.
  DProjectPay& filed = dic.insert_or_assign(project.TypeIndex, project).first->second;
  // Only the dictionary that grew is stored: the common one under a global key, a floor's under
  // that floor's number.
  if (common) {
    store().saveData(GameDataConst::GameData_CommonResearchDic, GameData::Text(dic));
  } else {
    store().saveMapData(floor, GameDataConst::GameData_CurrResearchDic, GameData::Text(dic));
  }
  return &filed;
}
