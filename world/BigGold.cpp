#include "world/BigGold.h"

#include <utility>

#include "data/ConfigMgr.h"
#include "data/DMap.h"
#include "data/GoldData.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "progress/PowerData.h"
#include "shell/EffectMgr.h"
#include "shell/EventMgr.h"
#include "shell/GameLanch.h"
#include "shell/UIEventConst.h"
#include "world/BigGoldMgr.h"
#include "world/Role.h"

REGISTER_COMPONENT(BigGold)

namespace {

constexpr int kGoldType = 3;  ///< GoldData.GoldType of a pickup
constexpr float kEffectSeconds = 0.6f;
constexpr const char* kCollectEffect = "effects_12";

}  // namespace

void BigGold::Init(engine::Vector3 direction, int index_, int floor_, bool isNew_, double gold, int distance) {
  index = index_;
  floor = floor_;
  isNew = isNew_;
  addGold = gold;
  adsorbentDis = distance;
  // A pickup hidden on a floor change comes back with its old flight state: start clean.
  isOver = RunToRole = false;
  dTime = 0;
  GritySpeed = engine::Vector3::zero();
  RoleTrans = {};
  role();
  // Only a flying pickup meets the areas it may land on: one lying still leaves the physics alone.
  setPhysics(isNew);
  if (isNew) {
    Gravity = static_cast<float>(engine::Random::Range(-90, -60));
    MoveSpeed = engine::Quaternion::AngleAxis(Angle, engine::Vector3::forward()) * direction * Power;
    isGo = true;
  } else {
    isGo = false;
    transform().SetPosition(direction);
  }
  // One registration however often the pooled pickup is reused.
  stopListening();
  EventMgr::Instance().AddListener(UIEventConst::UIEvent_ChangeToFloor, this, &BigGold::BackToPool);
}

engine::Transform* BigGold::role() {
  if (engine::Transform* live = RoleTrans.Get()) return live;
  if (Role* avatar = Role::Instance.Get()) RoleTrans = &avatar->transform();
  return nullptr;  // taken now, used from the next frame on
}

void BigGold::OnFrame() {
  engine::Transform& self = transform();
  if (isGo) {
    dTime += kStep;
    GritySpeed.y = Gravity * dTime;
    self.SetPosition(self.position() + (MoveSpeed + GritySpeed) * kStep);
  }
  engine::Transform* avatar = role();
  if (avatar == nullptr) return;
  const engine::Vector3 target = avatar->position();
  const float d = engine::Vector3::Distance(self.position(), target);
  if (d <= static_cast<float>(adsorbentDis)) {
    self.SetPosition(engine::Vector3::Slerp(self.position(), target, engine::Time::deltaTime() * kPullRate));
    RunToRole = true;
  } else if (d > kStrayDistance) {
    GetGold();
    return;
  }
  if (d <= kCollectReach && RunToRole) GetGold();
}

void BigGold::OnContactBegin(engine::Collider& other) {
  if (!isNew || isOver || !other.isTrigger || !other.gameObject().CompareTag(kLandingTag)) return;
  isOver = true;
  isGo = false;
  setPhysics(false);
  const engine::Vector3 at = transform().position();
  PowerData record;
  record.SetPos(at.x, at.y, at.z);
  record.PowerIndex = index;
  std::vector<DMap>& floors = ConfigMgr::Instance()._gdata.map;
  if (floor >= 1 && static_cast<std::size_t>(floor) < floors.size())
    floors[static_cast<std::size_t>(floor)].SetNoPickBigGoldData(record);
}

void BigGold::GetGold() {
  isGo = RunToRole = isOver = isNew = false;
  dTime = 0;
  Pooled<GoldData> gold = GameLanch::Instance().DequeueClassObject<GoldData>();
  gold->Pos = transform().position();
  gold->MainAddGold = addGold;
  gold->ExtraAddGold = 0;
  gold->Floor = floor;
  gold->GoldType = kGoldType;
  EventMgr::Instance().Emit(UIEventConst::UIEvent_ShowAddGold, std::move(gold));
  if (const engine::Transform* avatar = RoleTrans.Get())
    EffectMgr::Instance().ShowEff(kCollectEffect, avatar->position(), kEffectSeconds);
  BigGoldMgr::Instance().BigGoldBack(*this, floor);
  stopListening();
}

void BigGold::BackToPool(const std::string& /*key*/, const std::any& /*udata*/) {
  // The change is announced once the new floor has put back its own landed
  // pickups: those stay, only the other floors' go back (their records kept).
  if (floor == ConfigMgr::Instance()._gdata.CurMapLayer) return;
  BigGoldMgr::Instance().HideBigGold(*this);
  stopListening();
}

void BigGold::setPhysics(bool on) {
  if (auto* collider = gameObject().GetComponent<engine::Collider>()) collider->SetEnabled(on);
  if (auto* body = gameObject().GetComponent<engine::Rigidbody>()) body->SetEnabled(on);
}

void BigGold::stopListening() {
  EventMgr::Instance().RemoveListener(UIEventConst::UIEvent_ChangeToFloor, this, &BigGold::BackToPool);
}
