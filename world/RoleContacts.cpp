// The avatar's contacts, the gift box, carried cubes, the laser eye, fire and ice.
#include <algorithm>
#include <string>

#include "characters/BossAi.h"
#include "characters/StudentAi.h"
#include "data/ConfigMgr.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "shell/EventMgr.h"
#include "shell/EventPayload.h"
#include "shell/ResMgr.h"
#include "shell/SoundMgr.h"
#include "shell/UIEventConst.h"
#include "shell/UI_manager.h"
#include "world/CargoLift.h"
#include "world/CargoLiftMgr.h"
#include "world/MapCreator.h"
#include "world/Role.h"
#include "world/SelectData.h"

namespace {

constexpr int kGiftRequest = 5;      ///< the popup's request type of a gift box
constexpr int kCubeResearch = 13;    ///< the common research that raises the cubes carried
constexpr int kAngryBossFrom = 7;    ///< a boss in this state or later offers no attack
constexpr float kBeamShort = 1.8f;   ///< the beam stops this short of the hit point
constexpr double kHitDelay = 0.5;    ///< seconds from firing to the hit
constexpr double kHitSeconds = 2.0;  ///< seconds the hit lasts
constexpr const char* kHitEffect = "Effect/Lasereye";
constexpr const char* kSprayClip = "Sounds/喷雾.mp3";
constexpr int kActionLayer = 2;  ///< the animator layer of the fire and ice actions

EventMgr& Bus() { return EventMgr::Instance(); }

MapCreator* SlotOf(const engine::Collider& trigger) { return trigger.gameObject().GetComponent<MapCreator>(); }

}  // namespace

// ---------------------------------------------------------------- contacts

void Role::OnContactBegin(engine::Collider& other) {
  // While `boss` refers to a living object, new contacts are ignored altogether. Otherwise the
  // tests run in the order student, gift, boss, slot, and the first one that takes the contact
  // ends the method.
  if (boss.Get() != nullptr) return;
  engine::GameObject& object = other.gameObject();
  if (object.CompareTag("student")) {
    // A student whose ShowSelectOne returns false does not use up the contact: it goes on to the
    // tests below.
    if (auto* student = object.GetComponent<StudentAi>(); student != nullptr && student->ShowSelectOne()) return;
  }
  if (object.CompareTag("gift")) {
    GetBox(object.transform().position());
    return;
  }
  if (object.CompareTag("boss")) {
    boss = &object;
    if (auto* ai = object.GetComponent<BossAi>(); ai != nullptr && ai->GetState() < kAngryBossFrom)
      Bus().Emit(UIEventConst::UIEvent_ShowAttack);
    return;
  }
  if (is_take) return;
  // Set before the slot test, because TakeCube looks for a CargoLift on TouchItem and does not ask
  // for a MapCreator there.
  TouchItem = &object;
  MapCreator* slot = SlotOf(other);
  if (slot == nullptr) return;
  const engine::Ref<engine::Collider> entry(&other);
  // A trigger that is already listed keeps its place, and its bubble is not raised a second time.
  if (std::find(touchList.begin(), touchList.end(), entry) != touchList.end()) return;
  touchList.push_back(entry);
  // The new slot is in the list by now, so this hides its bubble along with the others. showUI has
  // to come afterwards, which leaves the newest slot's bubble up.
  HideUIEvent();
  slot->showUI();
}

void Role::OnContactEnd(engine::Collider& other) {
  engine::GameObject& object = other.gameObject();
  if (object.CompareTag("gift")) {
    // The same instance ID that GetBox passed to ShowOne, so the leave matches the avatar's own
    // request.
    UI_manager::Instance().OneLeave(gameObject().GetInstanceID());
    return;
  }
  if (object.CompareTag("boss")) {
    boss = {};
    HideSkill();
    return;
  }
  if (is_take) return;
  MapCreator* slot = SlotOf(other);
  if (slot == nullptr) return;
  // The entry must go before showUIEvent runs, or the slot just left could still be last in the
  // list and get its bubble back. Standing in one slot, entering a second and leaving it again
  // hides the second and shows the first.
  std::erase(touchList, engine::Ref<engine::Collider>(&other));
  slot->HideUI();
  showUIEvent();
}

void Role::HideUIEvent() {
  // Living entries stay in the list although their bubbles are hidden, so that showUIEvent can
  // bring the latest one back. Triggers destroyed while the avatar stood in them are dropped here,
  // as they may never report an end of contact.
  std::erase_if(touchList, [](const engine::Ref<engine::Collider>& entry) { return entry.Get() == nullptr; });
  // HideUI raises events whose listeners may touch the avatar: walk a copy
  const std::vector<engine::Ref<engine::Collider>> stood = touchList;
  for (const engine::Ref<engine::Collider>& entry : stood)
    if (const engine::Collider* trigger = entry.Get())
      if (MapCreator* slot = SlotOf(*trigger)) slot->HideUI();
}

void Role::showUIEvent() {
  // Dropping dead entries first is what allows back() to be dereferenced without a test below. The
  // slot entered last wins, and TouchItem follows it so that TakeCube acts on the object whose
  // bubble is shown. With no slot left, TouchItem keeps its old value.
  std::erase_if(touchList, [](const engine::Ref<engine::Collider>& entry) { return entry.Get() == nullptr; });
  if (touchList.empty()) return;
  const engine::Collider& last = *touchList.back().Get();
  TouchItem = &last.gameObject();
  if (MapCreator* slot = SlotOf(last)) slot->showUI();
}

void Role::GetBox(engine::Vector3 position) {
  SelectData request;
  // Without an item SetData keeps the type it is given, so the request stays a gift box request.
  request.SetData(kGiftRequest, nullptr, false, -1, {}, {});
  UI_manager::Instance().ShowOne(position + engine::Vector3(0, 2, 0), request, gameObject().GetInstanceID());
}

// ---------------------------------------------------------------- cubes

void Role::TakeCube(const std::string& /*key*/, const std::any& /*udata*/) {
  // A second load is refused while one is carried. Nothing is taken either when the object touched
  // last has no CargoLift, or when that lift has no building or no cubes.
  if (is_take) return;
  engine::GameObject* touched = TouchItem.Get();
  CargoLift* lift = touched != nullptr ? touched->GetComponent<CargoLift>() : nullptr;
  if (lift == nullptr) return;
  ConfigMgr& config = ConfigMgr::Instance();
  float research = 1;
  if (const DProjectPay* project = config._gdata.GetResearchData(kCubeResearch, 0)) {
    research = 1 + project->AddValue;
  } else {
    engine::Log::Info("研究所为空");
  }
  const float goods = 1 + config.CheckGoodsDataAddPro(GoodsAddInfo::RoleTakeCube);
  // The goods factor counts only above 1. An AddValue of 0.5 and a goods bonus of 0.2 give 1.5 *
  // 1.2 = 1.8; the loop below runs while i < 1.8, for i = 0 and 1, so a fraction rounds up to 2
  // cubes if the lift has that many.
  float count = goods > 1 ? research * goods : research;
  TakeItemBuilding = lift->Building;
  if (TakeItemBuilding.Get() == nullptr) return;
  count = std::min(count, static_cast<float>(lift->CubeList.size()));
  if (count <= 0) return;
  engine::Transform* carry = handle_item.Get() != nullptr ? &handle_item.Get()->transform() : &transform();
  for (int i = 0; static_cast<float>(i) < count; ++i) {
    engine::GameObject* cube = lift->TakeCube(false).Get();
    // A null cube still uses up its index and leaves a gap in the row. The carrying state is set
    // inside the loop, so it starts only once a real cube hangs on the avatar.
    if (cube == nullptr) continue;
    cube->transform().SetParent(carry, false);
    cube->transform().SetLocalPosition({kCubeSpacing * static_cast<float>(i), 0, 0});
    cube->transform().SetLocalRotation(engine::Quaternion::identity());
    BoxList.emplace_back(cube);
    if (auto* anim = animator.Get()) anim->SetBool("Take", true);
    is_take = true;
    isOnClick = true;
  }
}

void Role::DownCube(const std::string& /*key*/, const std::any& udata) {
  engine::GameObject* site = PayloadRef<engine::GameObject>(udata);
  // Only the building the load was fetched for, stored by TakeCube, can accept it. An event for
  // another site leaves the cubes in hand.
  if (!is_take || site == nullptr || site != TakeItemBuilding.Get()) return;
  is_take = false;
  if (auto* anim = animator.Get()) anim->SetBool("Take", false);
  if (MapCreator* slot = site->GetComponent<MapCreator>())
    slot->DonwCubeComplete(static_cast<int>(BoxList.size()), false);
  // The site is given only the number of cubes. The objects themselves go back to the lift of the
  // current floor.
  CargoLift* lift = CargoLiftMgr::Instance().GetCargo(ConfigMgr::Instance()._gdata.CurMapLayer);
  for (const engine::Ref<engine::GameObject>& cube : BoxList) {
    if (lift != nullptr) {
      lift->setCube(cube);
    } else if (engine::GameObject* orphan = cube.Get()) {
      engine::Destroy(*orphan);  // no lift to take it back: it must not ride on under the avatar
    }
  }
  BoxList.clear();
}

void Role::DropCarried() {
  // Cubes of a floor being left: the site there asks its lift again for what it still needs.
  for (const engine::Ref<engine::GameObject>& cube : BoxList)
    if (engine::GameObject* carried = cube.Get()) engine::Destroy(*carried);
  // Unlike DownCube, no delivery is reported to a site. Emptying TakeItemBuilding as well means no
  // building can claim this load later.
  BoxList.clear();
  TakeItemBuilding = {};
  if (is_take)
    if (auto* anim = animator.Get()) anim->SetBool("Take", false);
  is_take = false;
}

// ---------------------------------------------------------------- laser eye

engine::Transform* Role::HitPoint() const {
  engine::GameObject* target = boss.Get();
  if (target == nullptr) return nullptr;
  // A boss without a BossAi or a HitPost is aimed at by its own transform, so the result is null
  // only when there is no boss.
  if (auto* ai = target->GetComponent<BossAi>())
    if (engine::Transform* post = ai->HitPost.Get()) return post;
  return &target->transform();
}

void Role::LookAtHitPoint() {
  if (const engine::Transform* hit = HitPoint()) transform().LookAt(hit->position());
}

void Role::StartSkill(const std::string& /*key*/, const std::any& /*udata*/) {
  // First step of the laser eye. Skill aims again and fires, SkillComplete lands the hit 0.5
  // seconds later, and SkillEnd follows 2 seconds after that, 2.5 seconds from firing. Each step
  // before the last tests `boss` anew and goes straight to SkillEnd when it is gone, so the
  // animator does not stay in the attack.
  if (auto* anim = animator.Get()) anim->SetInteger("Lasereye", 1);
  if (auto* body = rig.Get()) body->velocity = StopV;
  if (boss.Get() == nullptr) {
    SkillEnd();
    return;
  }
  LookAtHitPoint();
}

void Role::Skill(const std::string& /*key*/, const std::any& /*udata*/) {
  if (boss.Get() == nullptr) {
    SkillEnd();
    return;
  }
  LookAtHitPoint();
  // Only z is stretched: a hit point 10 units from the beam gives a scale of 10 - 1.8 = 8.2.
  if (engine::Transform* beam = leisheyan.Get())
    if (const engine::Transform* hit = HitPoint())
      beam->SetLocalScale({1, 1, engine::Vector3::Distance(beam->position(), hit->position()) - kBeamShort});
  if (auto* anim = animator.Get()) anim->SetInteger("Lasereye", 2);
  Invoke("SkillComplete", kHitDelay, [this] { SkillComplete(); });
}

void Role::SkillComplete() {
  // The effect of an earlier shot goes first, so two never overlap. The handle is emptied too, so
  // Effect stays empty if the asset is not in the cache.
  if (engine::GameObject* previous = Effect.Get()) engine::Destroy(*previous);
  Effect = {};
  if (boss.Get() == nullptr) {
    SkillEnd();
    return;
  }
  if (const auto effect = ResMgr::Instance().GetAssetCache<engine::Template>(kHitEffect)) {
    if (engine::GameObject* shown = engine::Instantiate(*effect)) {
      if (const engine::Transform* spot = EffectPoint.Get()) {
        shown->transform().SetPosition(spot->position());
        shown->transform().SetRotation(spot->rotation());
      }
      Effect = shown;
    }
  }
  if (auto* ai = boss.Get()->GetComponent<BossAi>()) ai->underAttack();
  Invoke("SkillEnd", kHitSeconds, [this] { SkillEnd(); });
}

void Role::SkillEnd() {
  // Shared end of a finished shot and of one whose boss has gone, hence a test on each handle.
  // UIEvent_AttackOver goes out either way, so listeners hear of the end even when nothing was
  // hit.
  if (engine::GameObject* shown = Effect.Get()) engine::Destroy(*shown);
  if (engine::GameObject* target = boss.Get())
    if (auto* ai = target->GetComponent<BossAi>()) ai->underAttackEnd();
  Effect = {};
  if (auto* anim = animator.Get()) anim->SetInteger("Lasereye", 0);
  Bus().Emit(UIEventConst::UIEvent_AttackOver);
}

void Role::OverSkill(const std::string& /*key*/, const std::any& /*udata*/) {
  if (auto* anim = animator.Get()) anim->SetInteger("Lasereye", 0);
}

void Role::HideSkill() {
  if (auto* anim = animator.Get()) anim->SetInteger("Lasereye", 0);
  // Counterpart of the UIEvent_ShowAttack sent when the boss was touched; OverSkill resets the
  // animator without it.
  Bus().Emit(UIEventConst::UIEvent_HideAttack);
}

// ---------------------------------------------------------------- fire and ice

void Role::playFireEnd(engine::Ref<MapCreator> slot) {
  // The avatar turns to the slot's child model, not to the slot itself. Without a living slot or
  // model it keeps its heading, but the sound and the action still play.
  SoundMgr::Instance().play_one_shot(kSprayClip, false);
  if (const MapCreator* site = slot.Get())
    if (const engine::GameObject* model = site->child.Get()) transform().LookAt(model->transform().position());
  if (auto* anim = animator.Get()) anim->Play("Extinguishing", kActionLayer);
}

void Role::playFireFire(engine::Ref<engine::Transform> target) {
  if (const engine::Transform* at = target.Get()) transform().LookAt(at->position());
  if (auto* anim = animator.Get()) anim->Play("thaw", kActionLayer);
}
