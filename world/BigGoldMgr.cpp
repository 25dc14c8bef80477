#include "world/BigGoldMgr.h"

#include <algorithm>

#include "data/ConfigMgr.h"
#include "data/DMap.h"
#include "data/FDdrones.h"
#include "data/GoodsAddInfo.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "shell/ResMgr.h"
#include "world/BigGold.h"

REGISTER_COMPONENT(BigGoldMgr)

namespace {

constexpr int kDroneGoldResearch = 14;  ///< common research: drone speed and drone gold

ConfigMgr& Config() { return ConfigMgr::Instance(); }

DMap* FloorRecord(int floor) {
  std::vector<DMap>& floors = Config()._gdata.map;
  if (floor < 1 || static_cast<std::size_t>(floor) >= floors.size()) return nullptr;
  return &floors[static_cast<std::size_t>(floor)];
}

}  // namespace

void BigGoldMgr::SetfDdrones(const FDdrones* row, bool changed) {
  fDdrones = row;
  dMapFloor = Config()._gdata.CurMapLayer;
  if (FirstFrone == nullptr || changed) FirstFrone = Config().GetDronesItem(1);
}

DMap* BigGoldMgr::dMap() { return FloorRecord(dMapFloor != 0 ? dMapFloor : Config()._gdata.CurMapLayer); }

BigGold* BigGoldMgr::CreateAddGold(engine::Ref<engine::Transform> from, engine::Vector3 direction, int floor,
                                   double gold, int multiplier, int adsorbentDis) {
  const engine::Transform* source = from.Get();
  DMap* record = dMap();
  if (source == nullptr || record == nullptr) return nullptr;
  if (static_cast<int>(record->CurrNoPickBigGold.size()) >= kMaxLying) return nullptr;
  ConfigMgr& config = Config();
  // The amount first: a drop that cannot be made must not take an index.
  double amount = 0;
  if (gold != 0) {
    const DProjectPay* research = config._gdata.GetResearchData(kDroneGoldResearch, floor);
    const float r = research == nullptr ? 0.0f : research->AddValue;
    amount = static_cast<double>(1.0f + config.CheckGoodsDataAddPro(GoodsAddInfo::DronesGold)) * gold *
             static_cast<double>(1.0f + r);
  } else {
    if (FirstFrone == nullptr) FirstFrone = config.GetDronesItem(1);
    const double vip = FirstFrone == nullptr ? 0.0 : FirstFrone->restExgold;
    amount = vip * static_cast<double>(1.0f + config.CheckGoodsDataAddPro(GoodsAddInfo::VIPRevenue)) *
             static_cast<double>(multiplier);
  }
  BigGold* pickup = take(source->position());
  if (pickup == nullptr) return nullptr;
  const int index = config._gdata.ChangeBigGoldIndex();
  pickup->Init(direction, index, floor, true, amount, adsorbentDis);
  return pickup;
}

engine::Vector3 BigGoldMgr::GetRandomPos(engine::Vector3 direction, float minAngle, float maxAngle) {
  return engine::Quaternion::AngleAxis(engine::Random::Range(minAngle, maxAngle), engine::Vector3::up()) * direction;
}

BigGold* BigGoldMgr::ResertAddGold(engine::Vector3 position, int index, int floor, double gold) {
  BigGold* pickup = take(position);
  if (pickup != nullptr) pickup->Init(position, index, floor, false, gold, kRestoredReach);
  return pickup;
}

BigGold* BigGoldMgr::take(engine::Vector3 position) {
  while (!bigGoldQueue.empty()) {
    engine::Ref<BigGold> idle = bigGoldQueue.front();
    bigGoldQueue.pop_front();
    // A pickup gone with its scene leaves an empty handle here.
    if (BigGold* live = idle.Get(); live != nullptr && !live->IsDestroying()) {
      live->transform().SetPosition(position);
      live->gameObject().SetActive(true);
      return live;
    }
  }
  const auto tmpl = ResMgr::Instance().GetAssetCache<engine::Template>(kTemplate);
  engine::GameObject* object = tmpl ? engine::Instantiate(*tmpl) : nullptr;
  BigGold* made = object == nullptr ? nullptr : object->GetComponent<BigGold>();
  if (made == nullptr) {
    engine::Log::Error(std::string("BigGoldMgr: no pickup template with BigGold at ") + kTemplate);
    if (object != nullptr) engine::Destroy(*object);
    return nullptr;
  }
  object->transform().SetPosition(position);
  made_.erase(std::remove_if(made_.begin(), made_.end(), [](const engine::Ref<BigGold>& p) { return !p.Get(); }),
              made_.end());
  made_.push_back(made);
  return made;
}

void BigGoldMgr::BigGoldBack(BigGold& pickup, int floor) {
  HideBigGold(pickup);
  if (DMap* record = FloorRecord(floor)) record->RemoveBigGoldItem(pickup.index);
}

void BigGoldMgr::HideBigGold(BigGold& pickup) {
  pickup.gameObject().SetActive(false);
  const engine::Ref<BigGold> ref = &pickup;
  if (std::find(bigGoldQueue.begin(), bigGoldQueue.end(), ref) == bigGoldQueue.end()) bigGoldQueue.push_back(ref);
}

int BigGoldMgr::LyingCount(int floor) const {
  int count = 0;
  for (const engine::Ref<BigGold>& pickup : made_)
    if (const BigGold* live = pickup.Get())
      count += live->gameObject().activeSelf() && !live->isGo && live->floor == floor ? 1 : 0;
  return count;
}
