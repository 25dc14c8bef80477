/*
 * Income flows through three paths. CalcOffLineGold pays for the time since the last save, AddGold
 * sums the current floor's payouts, and saveAverage divides that sum by the elapsed game time and
 * stores it in the floor's record. ChangeFloor closes one measurement and hands the left floor's
 * average to PreRevenue, which OnFrame then pays out periodically.
 */
#include "world/Assetsmgr.h"

#include <algorithm>
#include <cmath>

#include "data/ConfigMgr.h"
#include "data/GameData.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "rewards/TimeItemMgr.h"
#include "shell/EventMgr.h"
#include "shell/GameDataConst.h"
#include "shell/UIEventConst.h"

REGISTER_COMPONENT(Assetsmgr)

namespace {

constexpr std::int64_t kMinOfflineSeconds = 120;  ///< at most this gives no offline gold
constexpr int kOfflineResearch = 12;              ///< common research: minutes added to the cap
constexpr float kPaySeconds = 5;                  ///< period of the other floors' income

GData& Record() { return ConfigMgr::Instance()._gdata; }

}  // namespace

std::int64_t Assetsmgr::getTime() { return engine::Time::UnixNow(); }

void Assetsmgr::CalcOffLineGold() {
  const std::int64_t offline = getTime() - Record().saveTime;
  TimeItemMgr::Instance().CurrOfflineTime(static_cast<int>(offline));
  OffGold = 0;
  // Exactly 120 s still gives nothing; a clock set back gives a negative span and also ends here
  // with OffGold at 0.
  if (offline <= kMinOfflineSeconds) return;
  const DProjectPay* research = Record().GetResearchData(kOfflineResearch, Record().CurMapLayer);
  if (research == nullptr) return;
  // With AddValue 30 the cap is 30 * 60 + 7200 = 9000 s, so 10000 s away are paid as 9000.
  const float cap = research->AddValue * 60.0f + static_cast<float>(MaxTime);  // AddValue counts minutes
  const double seconds = std::min(static_cast<double>(offline), static_cast<double>(cap));
  OffGold = seconds * Record().CurrSecRevenue * static_cast<double>(ConfigMgr::Instance().ConfigData.OfflineRevenue);
}

void Assetsmgr::AddGold(int floorId, double amount) {
  if (floorId != Record().CurMapLayer) return;
  gold += amount;
  if (startTime == 0) {
    startTime = static_cast<float>(engine::Time::time());
    is_calc = true;
  }
}

void Assetsmgr::saveAverage() {
  const double elapsed = engine::Time::time() - static_cast<double>(startTime);
  // Guards the division and the index: floor 0 means no floor yet.
  if (elapsed <= 0 || floor < 1 || static_cast<std::size_t>(floor) >= Record().map.size()) return;
  avage_gold = std::floor(gold / elapsed);
  DMap& measured = Record().map[static_cast<std::size_t>(floor)];
  measured.AverageGold = avage_gold;
  GameData::Instance().saveMapData(floor, GameDataConst::GameData_AverageGold, GameData::Text(avage_gold));
}

void Assetsmgr::ChangeFloor(int floorId) {
  if (floorId == floor) return;
  const bool leaving = floor >= 1;
  // Must run before the reset below, which wipes gold and startTime. Without a running measurement
  // the average already in the record is used.
  if (is_calc) saveAverage();
  const double leftAverage = leaving && static_cast<std::size_t>(floor) < Record().map.size()
                                 ? Record().map[static_cast<std::size_t>(floor)].AverageGold
                                 : 0;
  startTime = 0;
  gold = 0;
  is_calc = false;
  floor = floorId;
  // Start-up (no floor left yet) keeps the saved value.
  if (!leaving) return;
  Record().PreRevenue = leftAverage;
  GameData::Instance().saveData(GameDataConst::GameData_PreRevenue, GameData::Text(leftAverage));
}

void Assetsmgr::OnFrame() {
  AddGoldTime -= engine::Time::deltaTime();
  if (AddGoldTime >= 0) return;
  const double p = Record().PreRevenue;
  if (p > 0) {
    Record().ChangeMoney(p * 5, "其他楼层收益");
    EventMgr::Instance().Emit(UIEventConst::AddCurrTotalRevenue, p * 5);
  }
  AddGoldTime = kPaySeconds;
  // Refreshes the stored average each period, even when PreRevenue paid nothing.
  if (is_calc) saveAverage();
}
