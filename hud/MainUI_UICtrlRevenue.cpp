// The main screen's money and income per second: crediting the world's
// payouts, the two bucket sets of the 120 s window, the shown income and its
// bursts.
#include <algorithm>
#include <cmath>
#include <string>

#include "data/ConfigMgr.h"
#include "data/GData.h"
#include "data/GameData.h"
#include "data/GoldData.h"
#include "data/GoodsAddInfo.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/TweenComponent.h"
#include "engine/UiWidgets.h"
#include "hud/MainUI_UICtrl.h"
#include "progress/OperationStateMgr.h"
#include "shell/ClassMgr.h"
#include "shell/EventMgr.h"
#include "shell/EventPayload.h"
#include "shell/GameDataConst.h"
#include "shell/GameLanch.h"
#include "shell/LanguageMgr.h"
#include "shell/NumChange.h"
#include "shell/SoundMgr.h"
#include "shell/UIEventConst.h"
#include "world/Assetsmgr.h"

namespace {

constexpr int kTextPerSecond = 100870;  ///< "{0}/s"
constexpr const char* kGoldSound = "Sounds/GetGold.mp3";
constexpr float kGoldSoundDistance = 50.0f;  ///< not used by the sound manager
constexpr int kPickedUpCoin = 3;             ///< a coin the avatar picked up: money only
constexpr float kBucketSeconds = 30.0f;
constexpr float kVipBonus = 0.2f;       ///< single precision, widened: 0.20000000298
constexpr float kCrazyBuffRate = 1.5f;  ///< per running crazy buff, powered in single precision
/// A burst's rest below this fraction of its step is rounding: the step takes it whole.
constexpr double kBurstRounding = 1e-9;

bool IsBaseGold(int goldType) { return goldType != 1 && goldType != kPickedUpCoin && goldType != 4; }

}  // namespace

// --- money -----------------------------------------------------------------------

void MainUI_UICtrl::OnAddGold(const std::string& /*key*/, const std::any& /*udata*/) {
  EventMgr::Instance().Emit(UIEventConst::UIEvent_UpdateSelectItem);
  if (CurrGdata != nullptr) SetText(Txt_Gold, NumChange::ToLargeNum(CurrGdata->GetCurrMoney()));
}

void MainUI_UICtrl::OnShowAddGold(const std::string& /*key*/, const std::any& udata) {
  const Pooled<GoldData>* pooled = PayloadAs<Pooled<GoldData>>(udata);
  if (pooled == nullptr || *pooled == nullptr || CurrGdata == nullptr) return;
  const GoldData& data = **pooled;
  const engine::Camera* world = WorldCamera();
  const engine::Vector3 viewport =
      world != nullptr ? world->WorldToViewportPoint(data.Pos) : engine::Vector3(-1, -1, 0);

  ConfigMgr& config = ConfigMgr::Instance();
  const float total = config.CheckGoodsDataAddPro(GoodsAddInfo::TotalRevenue);
  const float teaching = config.CheckGoodsDataAddPro(GoodsAddInfo::TeachingRevenue);
  const float exRevenue = config.CheckGoodsDataAddPro(GoodsAddInfo::ExRevenue);
  const float mainFactor = 1.0f + total + teaching;    // single precision, as the sum is
  const float extraFactor = 1.0f + total * exRevenue;  // the product of the two, not their sum
  const double main = std::max(data.MainAddGold, 1.0) * static_cast<double>(mainFactor);
  const double extra = data.ExtraAddGold * static_cast<double>(extraFactor);
  const double gold = (main + extra) * static_cast<double>(config.ConfigData.ClassroomRevenueTotal);
  CurrGdata->ChangeMoney(gold, kSceneGoldReason);

  if (data.GoldType != kPickedUpCoin) WriteRevenue(RealSecRevenues, RealRevenuesIndex, gold);
  if (IsBaseGold(data.GoldType)) {
    // the raw base: no minimum, no goods, no classroom total; the crazy teacher's doubling left out
    const bool crazyTeacher = CurrGdata->GetBuffData(UIEventConst::UIInsert_CrazyTeacher) != nullptr;
    const double base = data.ExtraAddGold + (crazyTeacher ? data.MainAddGold / 2 : data.MainAddGold);
    WriteRevenue(UseSecRevenues, UseRevenuesIndex, base);
    Assetsmgr::Instance().AddGold(data.Floor, base);
  }
  static const std::string sound = kGoldSound;  // made once: a payout allocates no path
  SoundMgr::Instance().Play_3D_Sound(sound, kGoldSoundDistance, data.Pos);
  if (viewport.x >= 0 && viewport.x <= 1 && viewport.y >= 0 && viewport.y <= 1) ShowAddGold(main, extra, data.Pos);
  GameLanch::Instance().EnqueueClassObject(*pooled);
  if (OperationStateMgr::instance().isCanGetOperationReward())
    if (engine::GameObject* dot = Img_CanGetRevenue.Get()) dot->SetActive(true);
}

void MainUI_UICtrl::AddCurrTotalRevenue(const std::string& /*key*/, const std::any& udata) {
  const double* gold = PayloadAs<double>(udata);
  if (gold == nullptr) return;
  WriteRevenue(UseSecRevenues, UseRevenuesIndex, *gold);
  WriteRevenue(RealSecRevenues, RealRevenuesIndex, *gold);
}

bool MainUI_UICtrl::WriteRevenue(std::array<double, kBuckets>& buckets, int& lastIndex, double gold) const {
  const float t = RealSecRevenueTime;
  // the second right after a wrap (t = 0) counts for nothing
  if (!(t > 0 && t <= kWindowSeconds)) return false;
  const int index = std::min(static_cast<int>(std::ceil(t / kBucketSeconds)) - 1, kBuckets - 1);
  if (index == lastIndex) {
    buckets[static_cast<std::size_t>(index)] += gold;
  } else {
    // the first write of a slot in a new window drops what the last window left there
    buckets[static_cast<std::size_t>(index)] = gold;
    lastIndex = index;
  }
  return true;
}

// --- the shown income ---------------------------------------------------------------

void MainUI_UICtrl::OnAddRevenueData(const std::string& /*key*/, const std::any& udata) {
  if (const double* value = PayloadAs<double>(udata)) AddRevenueData(*value);
}

void MainUI_UICtrl::AddRevenueData(double value) {
  if (CurrGdata == nullptr) return;
  if (value == 0) {
    const double base = CurrSecRevenue2;
    const double bonus = base * (1.0 + static_cast<double>(kVipBonus) * CurrGdata->GetAllVIP());
    int running = 0;
    for (const char* buff :
         {UIEventConst::UIInsert_CrazyTeacher, UIEventConst::UIInsert_CrazyStudent, UIEventConst::UIInsert_CrazyGoods})
      running += CurrGdata->GetBuffData(buff) != nullptr ? 1 : 0;
    const double shown = bonus * static_cast<double>(std::pow(kCrazyBuffRate, static_cast<float>(running)));
    currSurplusRevenueTemp = shown - base;
    if (engine::GameObject* marker = Img_RevenueEffBase.Get()) marker->SetActive(shown - base > 1);
    SetText(Txt_SecRevenue2, Format(LanguageMgr::Instance().GetString(kTextPerSecond), NumChange::ToLargeNum(shown)));
    CurrGdata->CurrminRevenue = shown;
    return;
  }
  currPauseRevenueTime = 0;
  if (currSurplusRevenue <= 0) burstEnd_ = CurrSecRevenue2;
  burstEnd_ += value;
  currSurplusRevenue += value;
  sub = currSurplusRevenue / kBurstSteps;
  if (engine::Text* surplus = Txt_SurplusRevenue.Get()) surplus->gameObject().SetActive(true);
  if (!isPlayRevenue) {
    if (engine::TweenComponent* tween = Emp_SecRevenueBase.Get()) tween->DORestart();
    isPlayRevenue = true;
  }
}

void MainUI_UICtrl::DrainRevenue(float deltaTime) {
  currRevenueTime += deltaTime;
  if (currRevenueTime >= kBurstStepSeconds) {
    currRevenueTime = 0;
    if (currSurplusRevenue > 0) {
      // Each step adds at most what remains, so a burst adds itself once and no more;
      // the last step takes a rest that rounding left beside its step.
      const bool last = currSurplusRevenue - sub <= std::abs(sub) * kBurstRounding;
      if (last) {
        currSurplusRevenue = 0;
        CurrSecRevenue2 = burstEnd_;  // the steps' rounding does not stay in the base
      } else {
        currSurplusRevenue -= sub;
        CurrSecRevenue2 += sub;
      }
      const std::string rest = NumChange::ToLargeNum(currSurplusRevenue);
      const std::string& perSecond = LanguageMgr::Instance().GetString(kTextPerSecond);
      SetText(Txt_SurplusRevenue, Format(perSecond, rest.empty() ? "0" : rest));
      const double shown = currSurplusRevenueTemp + CurrSecRevenue2;
      const std::string shownText = Format(perSecond, NumChange::ToLargeNum(shown));
      SetText(Txt_SecRevenue, shownText);
      SetText(Txt_SecRevenue2, shownText);
      CurrGdata->CurrminRevenue = shown;
      if (currSurplusRevenue <= 0) {
        // the store keeps the base alone; memory keeps the shown sum
        CurrGdata->CurrminRevenue = CurrSecRevenue2;
        GameData::Instance().saveData(GameDataConst::GameData_CurrminRevenue, GameData::Text(CurrSecRevenue2));
        SetText(Txt_SurplusRevenue, "+0");
        CurrGdata->CurrminRevenue = shown;
      }
    }
  }
  if (currSurplusRevenue <= 0) {
    currPauseRevenueTime += deltaTime;
    if (currPauseRevenueTime >= kBurstHideSeconds) {
      currPauseRevenueTime = 0;
      if (engine::Text* surplus = Txt_SurplusRevenue.Get()) surplus->gameObject().SetActive(false);
      if (isPlayRevenue)
        if (engine::TweenComponent* tween = Emp_SecRevenueBase.Get()) tween->DOPlayBackwards();
      isPlayRevenue = false;
    }
  }
}

// --- the measured income ---------------------------------------------------------

void MainUI_UICtrl::UpdateRevenue(float deltaTime) {
  RevenueTime += deltaTime;
  if (RevenueTime < kRevenueTick) return;
  RevenueTime = 0;
  RealSecRevenueTime += 1;
  if (RealSecRevenueTime > kWindowSeconds) {
    isCheckUseRevenue = true;
    RealSecRevenueTime = 0;
  }
  // the divisor grows before it divides
  if (RealSecRevenueTimeBase < kWindowSeconds) RealSecRevenueTimeBase += 1;

  const auto perSecond = [this](const std::array<double, kBuckets>& buckets) {
    double sum = 0;
    for (double b : buckets) sum += b;
    return sum / static_cast<double>(RealSecRevenueTimeBase);
  };
  const double shown = perSecond(RealSecRevenues);
  if (shown > 0) SetText(Txt_SecRevenueFalseTemp, Format("(展示)每秒收益：{0}", NumChange::ToLargeNum(shown)));
  if (!isCheckUseRevenue) return;
  const double measured = perSecond(UseSecRevenues);
  // a figure of 0 or less is neither stored nor shown: the last one stays
  if (measured <= 0 || CurrGdata == nullptr) return;
  CurrSecRevenue = measured;
  CurrGdata->CurrSecRevenue = measured;
  GameData::Instance().saveData(GameDataConst::GameData_CurrSecRevenue, GameData::Text(measured));
  SetText(Txt_SecRevenueTemp, Format("(实际)每秒收益：{0}", NumChange::ToLargeNum(measured)));
}

void MainUI_UICtrl::OnFrame() {
  if (CurrGdata == nullptr) return;  // never set up (outside the game)
  // The per-frame checks of the HUD's other areas come with those areas.
  const float dt = engine::Time::deltaTime();
  DrainRevenue(dt);
  UpdateRevenue(dt);
  UpdateAddGetGold(dt);
}
