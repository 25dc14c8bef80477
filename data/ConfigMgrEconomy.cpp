// The economy rules that several features share: goods effects, reward gold,
// skin fragments, achievements and the balloon clearance reward.
#include "data/ConfigMgr.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "characters/AiMgr.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/NumberText.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "progress/AchievementTipsUI_UICtrl.h"
#include "shell/EventMgr.h"
#include "shell/UIEventConst.h"
#include "shell/UIPanelName.h"
#include "shell/UI_manager.h"
#include "world/Role.h"

namespace {

constexpr float kPercent = 100.0f;
constexpr float kSecurityBuffSeconds = 356400.0f;  ///< the guard's buff while its goods is owned (99 h)
constexpr int kNoBoxLevel = 999;                   ///< the box total when no box is left

/// The whole number a fragment row's payGold holds (the fragments its skin needs), or nullopt.
std::optional<int> FragmentsNeeded(const goodsShop& row) {
  // payGold is text in the table, so it has to parse as a whole number first; an empty result
  // keeps an unusable row apart from a row that really needs 0 fragments.
  const auto value = engine::NumberText::ParseInt(row.payGold);
  if (!value) return std::nullopt;
  return static_cast<int>(*value);
}

}  // namespace

// bad rows, reported once at load

void ConfigMgr::ReportGuaranteedAmount() const {
  // Slot 0 of the map records is no floor, so the floors number one less than the slots. A list
  // longer than that passes without a message.
  const std::size_t floors = static_cast<std::size_t>(GData::kFloorSlots - 1);
  const std::size_t given = ConfigData.GuaranteedAmount.size();
  if (given >= floors) return;
  engine::Log::Error(
      "SystemConfigData.GuaranteedAmount has " + engine::NumberText::Int(static_cast<std::int64_t>(given)) +
      " values for " + engine::NumberText::Int(static_cast<std::int64_t>(floors)) + " floors: " +
      (given == 0 ? std::string("no reward has a guaranteed gold") : "a higher floor's reward takes the last value"));
}

// Applies the same parse as RollFragments, so the rows named here are the ones the draw skips.
// FragmentsLst has to be built first.
void ConfigMgr::ReportFragmentRows() const {
  for (const goodsShop* row : FragmentsLst)
    if (row != nullptr && !FragmentsNeeded(*row))
      engine::Log::Error("goodsShop " + row->id + ": payGold \"" + row->payGold +
                         "\" is no fragment count: its skin is never drawn");
}

// goods effects

const goodsShop* ConfigMgr::GetGoodsByGoodsId(int goodsId) const {
  const auto found = goodsShopDic.find(goodsId);
  return found != goodsShopDic.end() ? found->second : nullptr;
}

// CheckGoodsAddData sums by GoodsPreId, so it sees these numbers only if this runs before it. A
// skin without a shop row keeps the number it had.
void ConfigMgr::CheckGoodsPro() {
  for (auto& [id, skin] : _gdata.CurrSkinDic) {
    if (const goodsShop* row = GetGoodsByGoodsId(skin.SkinId)) skin.GoodsPreId = row->goodsPro;
  }
}

void ConfigMgr::SumGoodsEffects(int goodsProId) {
  // Row numbers follow the table's file order: 3 reads element 2. A number of 0 wraps to a huge
  // index here, but the test below rejects it before anything is indexed.
  const std::size_t index = static_cast<std::size_t>(goodsProId - 1);
  if (goodsProId <= 0 || index >= _goodsPro.size() || _goodsPro[index] == nullptr) {
    // The tables hold a row for every number the shop uses; a save from another table version may not.
    engine::Log::Warning("goodsPro has no row " + engine::NumberText::Int(goodsProId));
    return;
  }
  const goodsPro& row = *_goodsPro[index];
  // The first skin of a kind creates its entry and later ones add to it. The first effect is taken
  // unconditionally, while a type2 of 0 means the row has no second one.
  CurrGoodsDic[static_cast<GoodsAddInfo>(row.type1)].AddGoodsData(row.type1ver);
  if (row.type2 != 0) CurrGoodsDic[static_cast<GoodsAddInfo>(row.type2)].AddGoodsData(row.type2ver);
}

void ConfigMgr::CheckGoodsAddData() {
  CurrGoodsDic.clear();  // a rebuild: a second call must not count every skin twice
  for (const auto& [id, skin] : _gdata.CurrSkinDic) {
    if (skin.GoodsPreId != 0) SumGoodsEffects(skin.GoodsPreId);
  }
  CheckGoodsAddData2(true);
}

// Builds on the sums already in CurrGoodsDic. A skin that the full rebuild has already counted
// must not be passed again, or its percentages count twice.
void ConfigMgr::AddGoodsAddData(int goodsProId) {
  if (goodsProId == 0) return;
  SumGoodsEffects(goodsProId);
  CheckGoodsAddData2(false);
}

// Walks all owned kinds, not just a newly added one, so each call applies the earlier effects
// again. Kinds that fall to the default need no push: their sums wait in CurrGoodsDic for the Add
// and Sub lookups.
void ConfigMgr::CheckGoodsAddData2(bool firstTime) {
  bool securityOwned = false;
  for (const auto& [kind, data] : CurrGoodsDic) {
    switch (kind) {
      case GoodsAddInfo::RoleMoveSpeed:
        if (Role* avatar = Role::Instance.Get()) avatar->CheckSpeed();
        break;
      case GoodsAddInfo::VIPShowTime:
        AiMgr::Instance().IsRandomCreateVIP = true;
        break;
      case GoodsAddInfo::EventSecurity:
        _gdata.SetBuffTime(UIEventConst::UIInsert_Security, kSecurityBuffSeconds);
        securityOwned = true;
        break;
      case GoodsAddInfo::StudentMoveSpeedUp:
        CurrStudentSpeed = 1.0f + CheckGoodsDataAddPro(kind);
        // At start-up only the factor is stored; after a later purchase it is also handed to the
        // current floor's students.
        if (!firstTime) AiMgr::Instance().SetCurrStudentMoveSpeed(_gdata.CurMapLayer, CurrStudentSpeed);
        break;
      default:
        break;
    }
  }
  // The player record can still carry the guard's buff when no owned skin grants it, so it is
  // zeroed and removed here.
  if (!securityOwned) {
    _gdata.SetBuffTime(UIEventConst::UIInsert_Security, 0.0f);
    _gdata.RemoveBuff(UIEventConst::UIInsert_Security);
  }
}

// The pointer refers to an entry of CurrGoodsDic, which CheckGoodsAddData clears; do not keep it
// across a rebuild.
const GoodsAddData* ConfigMgr::GetGoodsAddData(GoodsAddInfo kind) const {
  const auto found = CurrGoodsDic.find(kind);
  return found != CurrGoodsDic.end() ? &found->second : nullptr;
}

float ConfigMgr::CheckGoodsDataAddPro(GoodsAddInfo kind) const {
  const GoodsAddData* data = GetGoodsAddData(kind);
  return data != nullptr ? static_cast<float>(data->AddData) / kPercent : 0.0f;
}

float ConfigMgr::CheckGoodsDataSubPro(GoodsAddInfo kind) const {
  const GoodsAddData* data = GetGoodsAddData(kind);
  // A summed 25 gives 0.75 here and 0.25 from CheckGoodsDataAddPro. Without the kind, 1 leaves a
  // multiplied price or time unchanged.
  return data != nullptr ? 1.0f - static_cast<float>(data->AddData) / kPercent : 1.0f;
}

// gold

double ConfigMgr::CheckGold() const {
  // A short list is reported once, when the configuration is read: not at every reward.
  const std::vector<double>& amounts = ConfigData.GuaranteedAmount;
  // Must come before the clamp, whose upper bound would otherwise be 0, below its lower bound of
  // 1.
  if (amounts.empty()) return 0.0;
  if (_gdata.MaxMapLayer < 1 || _gdata.MaxMapLayer > GData::kFloorSlots - 1)
    engine::Log::Error("ConfigMgr::CheckGold: the player record's highest floor " +
                       engine::NumberText::Int(_gdata.MaxMapLayer) + " is no floor");
  const int last = static_cast<int>(amounts.size());
  // An out-of-range floor is logged above but still yields an amount. With 3 amounts, floor 5
  // becomes 3 and reads element 2.
  const int floor = std::clamp(_gdata.MaxMapLayer, 1, last);
  return amounts[static_cast<std::size_t>(floor - 1)];
}

double ConfigMgr::getGold(int seconds, bool guaranteed) const {
  const double gold = _gdata.CurrSecRevenue * seconds;
  // With 2 gold a second, 60 seconds earn 120; a guaranteed minimum of 500 raises that to 500.
  return guaranteed ? std::max(gold, CheckGold()) : gold;
}

// skin fragments

const goodsShop* ConfigMgr::RollFragments() {
  std::vector<const goodsShop*> candidates;
  for (const goodsShop* row : FragmentsLst) {
    if (row == nullptr) continue;
    const std::optional<int> needed = FragmentsNeeded(*row);
    if (!needed) continue;  // reported once, when the list was built
    // A skin needing 10 fragments stays in the draw at 9 and leaves it at 10.
    if (_gdata.CheckFragmentsSkin(row->goodsID) < *needed) candidates.push_back(row);
  }
  if (candidates.empty()) return nullptr;
  return candidates[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
}

// achievements

void ConfigMgr::InitCurrAchievement() {
  // Takes a snapshot of the levels: CheckCurrAchievement compares against these rows until the
  // entries are written again.
  for (const auto& [guid, rows] : AchievementsDic)
    CurrAchievementsDic[guid] = GetAchievements(guid, _gdata.GetAchievementLevel(guid));
}

void ConfigMgr::CheckCurrAchievement(int guid, int count) {
  const auto found = CurrAchievementsDic.find(guid);
  if (found == CurrAchievementsDic.end() || found->second == nullptr) return;
  const achievements* row = found->second;
  // Equality keeps the toast from repeating at higher counts. With a target of 10, only a call
  // with exactly 10 passes.
  if (row->acCostCount != count) return;
  // Raised before the panel is opened, so the red mark does not depend on the toast appearing.
  EventMgr::Instance().Emit(UIEventConst::UIEvent_ShowAchievementRed, true);
  UI_manager& ui = UI_manager::Instance();
  UI_ctrl* panel = ui.ShowUIView(UIPanelName::AchievementTipsUI);
  if (panel == nullptr) return;  // logged by the panel manager
  if (auto* layer = ui.ThreeCanvas.Get()) panel->transform().SetParent(layer, false);
  panel->SetUISize();
  if (auto* tips = dynamic_cast<AchievementTipsUI_UICtrl*>(panel)) tips->SetUIData(row);
}

int ConfigMgr::GetAchievementCount() {
  // With no levels recorded the total is 0; the levels returned in this loop are not used.
  if (_gdata.AchievementDataDic.empty()) {
    for (const auto& [guid, rows] : AchievementsDic) _gdata.GetAchievementLevel(guid);
    return 0;
  }
  int total = 0;
  for (const auto& [guid, level] : _gdata.AchievementDataDic) total += level;
  return total;
}

int ConfigMgr::GetAchievementsBoxLevel() {
  // The next box is the current id plus one, and the guid of its first row serves as the required
  // total.
  const acrewbox* box = GetAcrewbox(_gdata.GetCurrAchievementBoxId() + 1, 0);
  return box != nullptr ? box->guid : kNoBoxLevel;
}

// balloon game

bool ConfigMgr::CheckCanGetBallonReward() {
  for (const mgBallReward* row : _mgBallReward) {
    // Table order matters: the first unclaimed row alone decides, and later rows are not
    // consulted.
    if (row == nullptr || _gdata.GetCurrGetBalloonReward(row->id)) continue;
    // The current level does not count as cleared: a reward at 5 is refused on level 5 and granted
    // on level 6.
    return row->RewCostCount <= _gdata.GetCurrBalloonLevel() - 1;
  }
  return false;
}
