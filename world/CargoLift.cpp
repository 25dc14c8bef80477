/*
 * Brings the cubes for building orders up from below and hands them out one at a time. An order
 * becomes Building, or waits in PreList while another is under way. OnFixedStep drives the trip by
 * state: 1 sinks, 2 loads at the bottom, 3 rises past the rest height, 4 settles, 0 rests.
 * TakeCube empties CubeList, and its last cube starts the order's next batch or the next waiting
 * order. Cubes given back through setCube wait in BoxList for reuse.
 */
#include "world/CargoLift.h"

#include <algorithm>
#include <any>
#include <charconv>
#include <exception>
#include <string>
#include <vector>

#include "data/ConfigMgr.h"
#include "data/GameConfigDataBase.h"
#include "data/itemPro.h"
#include "engine/Effects.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "progress/FingerType.h"
#include "shell/EventMgr.h"
#include "shell/UIEventConst.h"
#include "shell/UI_manager.h"
#include "world/CargoLiftMgr.h"
#include "world/DroneMgr.h"
#include "world/MapCreator.h"
#include "world/Role.h"
#include "world/SelectData.h"

REGISTER_COMPONENT(CargoLift)

namespace {

constexpr int kTakeCubeRequest = 4;  ///< popup request type: take cubes from the lift
constexpr int kArrowSite = 5;        ///< arrow priority: the avatar carries cubes to the site
constexpr int kArrowDroneDone = 4;   ///< arrow priority: a drone emptied the lift while the avatar carries
constexpr float kRiseAbove = 0.5f;   ///< the lift overshoots its rest height by this before settling
constexpr float kHintSeconds = 30;
constexpr const char* kTutorialFirstBuild = "_1_00_301";

// stacking: 5 cubes a row, 4 rows a layer, cube pitch 0.748
constexpr int kPerRow = 5;
constexpr int kPerLayer = 20;
constexpr float kPitch = 0.748f;

EventMgr& Bus() { return EventMgr::Instance(); }

/// The item's row without the typed lookup's message: a slot's own, else by its object name.
const itemPro* RowOf(const engine::GameObject* item) {
  if (item == nullptr) return nullptr;
  if (const auto* slot = item->GetComponent<MapCreator>(); slot != nullptr && slot->GetItemPro() != nullptr)
    return slot->GetItemPro();
  // The lookup may throw for a name without a row; callers get nullptr instead and must check for
  // it.
  try {
    return GameConfigDataBase::GetConfigData<itemPro>(item->name(), "itemPro");
  } catch (const std::exception&) {
    return nullptr;
  }
}

/// The number before the first "_" of a name; 0 when there is none.
int LeadingNumber(const std::string& name) {
  int value = 0;
  const std::string_view head = std::string_view(name).substr(0, name.find('_'));
  const auto [end, error] = std::from_chars(head.data(), head.data() + head.size(), value);
  // The whole head must be digits: "2_Lift" gives 2, while "2a_Lift" stops at the "a" and gives 0.
  return error == std::errc() && end == head.data() + head.size() ? value : 0;
}

bool AvatarCarries() {
  Role* avatar = Role::Instance.Get();
  return avatar != nullptr && avatar->RoleIsTake();
}

}  // namespace

// --- creation ---------------------------------------------------------------------

void CargoLift::OnCreated() {
  selfTransfrom = &transform();
  // The height at creation is the rest height that every trip is measured from, so the lift must
  // be placed before this runs.
  initHight = transform().position().y;
  cubePos_ = transform().Find("CubePos");
  if (cubePos_.Get() == nullptr) cubePos_ = &transform();
  floor = LeadingNumber(gameObject().name());
  if (floor <= 0) {
    engine::Log::Warning("CargoLift: \"" + gameObject().name() + "\" names no floor; the lift is not registered");
    return;
  }
  CargoLiftMgr::Instance().AddCargoLift(floor, this);
}

// --- orders -----------------------------------------------------------------------

void CargoLift::CreateCube(engine::Ref<engine::GameObject> item, int num) {
  if (Building.Get() != nullptr) {
    PreList.push_back({item, num});
    return;
  }
  accept({item, num});
}

void CargoLift::accept(BuildOrder order) {
  for (;;) {
    Building = order.item;
    int num = order.num;
    // 0 asks for the item's own buildBoxCount; an item without a row then counts as nothing to
    // bring.
    if (num == 0) {
      const itemPro* row = RowOf(order.item.Get());
      num = row == nullptr ? 0 : row->buildBoxCount;
    }
    if (num > 0) {
      // An order larger than one load is split: if MaxCreateNum were 20, an order of 50 would
      // bring 20 now and leave 30 in LeftNum.
      NowNum = std::min(MaxCreateNum, num);
      LeftNum = num - NowNum;
      state = 1;
      return;
    }
    // Nothing to bring: the order is done at once, so the lift never waits on an empty stack.
    Building = {};
    LeftNum = 0;
    NowNum = 0;
    if (PreList.empty()) return;
    order = PreList.front();
    PreList.pop_front();
  }
}

void CargoLift::startTrip(int count) {
  NowNum = count;
  // Only starts the descent; the cubes are made once the lift is at the bottom.
  state = 1;
}

// --- stacking ---------------------------------------------------------------------

engine::GameObject* CargoLift::makeCube() {
  while (!BoxList.empty()) {
    engine::GameObject* pooled = BoxList.front().Get();
    BoxList.pop_front();
    // A pooled cube may have been destroyed meanwhile; such entries are dropped and the search
    // goes on.
    if (pooled != nullptr && !pooled->IsDestroying()) return pooled;
  }
  const auto& tmpl = CargoLiftMgr::Instance().CubeTemplate;
  if (!tmpl) {
    engine::Log::Warning("CargoLift: no cube template");
    return nullptr;
  }
  engine::GameObject* cube = engine::Instantiate(*tmpl, cubePos_.Get());
  if (cube == nullptr) return nullptr;
  // Each cube shows its own colour: give it a material of its own when the template has none.
  if (auto* renderer = cube->GetComponentInChildren<engine::MeshRenderer>(true);
      renderer != nullptr && renderer->sharedMaterial() == nullptr)
    renderer->SetSharedMaterial(std::make_shared<engine::Material>());
  return cube;
}

void CargoLift::CreateCube(int count) {
  const itemPro* row = RowOf(Building.Get());
  engine::Transform* parent = cubePos_.Get();
  for (int i = 0; i < count; ++i) {
    engine::GameObject* cube = makeCube();
    if (cube == nullptr) break;
    // For i = 27 this gives layer 1, row 1, column 2, so the cube sits at x 2.47 - 0.748 = 1.722,
    // y 0.5 + 0.748 = 1.248, z 1.5 - 1.496 = 0.004.
    const int layer = i / kPerLayer;
    const int rowIndex = (i % kPerLayer) / kPerRow;
    const int column = i % kPerRow;
    cube->SetActive(true);
    cube->transform().SetParent(parent, false);
    cube->transform().SetLocalPosition({2.47f - kPitch * static_cast<float>(rowIndex),
                                        0.5f + kPitch * static_cast<float>(layer),
                                        1.5f - kPitch * static_cast<float>(column)});
    // A reused cube may still hold another rotation from its last use.
    cube->transform().SetLocalRotation(engine::Quaternion::identity());
    if (row != nullptr) {
      const int pick = engine::Random::Range(0, 3);
      const std::string& hex = pick == 0 ? row->colour1 : pick == 1 ? row->colour2 : row->colour3;
      if (auto* renderer = cube->GetComponentInChildren<engine::MeshRenderer>(true))
        if (auto material = renderer->material()) material->color = ConfigMgr::C16CovRGBA(hex);
    }
    CubeList.emplace_back(cube);
  }
  // Called after the loop, so CubeList is already filled when the drones are told of the load.
  DroneMgr::Instance().TakeBox(floor);
  state = 3;
}

// --- cubes ------------------------------------------------------------------------

void CargoLift::showArrow(int level) {
  const auto* slot = Building.Get() == nullptr ? nullptr : Building.Get()->GetComponent<MapCreator>();
  // A site without "Finding" gives the arrow nothing to point at.
  if (slot == nullptr || slot->FindingPoint.Get() == nullptr) return;
  Bus().Emit(UIEventConst::UIEvent_ShowArrow, std::vector<std::any>{slot->FindingPoint, level, floor});
}

// Takes from the back, so the cube stacked last leaves first and the pile shrinks from the top. An
// empty lift returns an empty reference.
engine::Ref<engine::GameObject> CargoLift::TakeCube(bool isDrone) {
  if (CubeList.empty()) return {};
  if (const engine::GameObject* building = Building.Get();
      building != nullptr && building->name() == kTutorialFirstBuild)
    Bus().Emit(UIEventConst::UIEvent_ShowFinger, FingerType::MoveUpFinger);
  engine::Ref<engine::GameObject> cube = CubeList.back();
  CubeList.pop_back();
  if (!isDrone) showArrow(kArrowSite);
  if (!CubeList.empty()) return cube;
  // Must come before Building is cleared or replaced below, because showArrow reads the site from
  // it.
  showArrow(isDrone && AvatarCarries() ? kArrowDroneDone : kArrowSite);
  if (LeftNum > 0) {
    const int next = std::min(MaxCreateNum, LeftNum);
    // Building stays set between batches, so new orders keep queuing until LeftNum reaches 0 and
    // the last cube is gone.
    LeftNum -= next;
    startTrip(next);
  } else {
    Building = {};
    if (!PreList.empty()) {
      // Copied before pop_front, which destroys the queue's own element.
      BuildOrder order = PreList.front();
      PreList.pop_front();
      accept(order);
    }
  }
  return cube;
}

void CargoLift::setCube(engine::Ref<engine::GameObject> cube) {
  engine::GameObject* object = cube.Get();
  if (object == nullptr) return;
  object->SetActive(false);
  // Back under the lift, so a cube handed back never outlives the floor under whoever carried it.
  if (engine::Transform* parent = cubePos_.Get()) object->transform().SetParent(parent, false);
  // It goes to the reuse pool and not to CubeList, so a returned cube does not count as stock to
  // take.
  BoxList.push_back(cube);
}

// --- movement ---------------------------------------------------------------------

void CargoLift::OnFixedStep() {
  engine::Transform& self = transform();
  const float height = self.position().y;
  switch (state) {
    case 1:
      // The height is tested before moving, so the lift can pass the mark by up to one step;
      // loading then happens on the following step.
      if (height <= initHight - High) {
        state = 2;
        CreateCube(NowNum);
      } else {
        self.SetPosition(self.position() - speed * 2.0f);
      }
      return;
    case 3:
      if (height >= initHight + kRiseAbove)
        state = 4;
      else
        self.SetPosition(self.position() + speed);
      // States 1 and 3 return here, so the waiting time below runs only while the lift settles or
      // rests.
      return;
    case 4:
      if (height <= initHight) {
        state = 0;
        // An avatar that stepped on during the trip got no popup from OnContactBegin, which
        // requires state 0, so it is offered on arrival.
        if (role && !AvatarCarries()) offerPopup();
      } else {
        self.SetPosition(self.position() - speed);
      }
      break;
    default:
      break;
  }
  waitingHint();
}

void CargoLift::waitingHint() {
  if (Building.Get() == nullptr) return;
  CheckTime += engine::Time::fixedDeltaTime();
  if (CheckTime < 1) return;
  CheckTime = 0;
  CurrTime += 1;
  // CurrTime counts whole seconds. While the buff is active it is not reset, so once 30 has passed
  // the hint follows at the first one-second check after the buff ends.
  if (CurrTime >= kHintSeconds &&
      ConfigMgr::Instance()._gdata.GetBuffData(UIEventConst::UIInsert_CrazyDrones) == nullptr) {
    Bus().Emit(UIEventConst::UIEvent_ShowDroneFinger);
    CurrTime = 0;
  }
}

// --- the avatar -------------------------------------------------------------------

void CargoLift::offerPopup() {
  SelectData request;
  request.SetData(kTakeCubeRequest, nullptr, false, -1, {}, {});
  // The instance ID is the key by which OnContactEnd withdraws this popup; both calls must use the
  // same one.
  UI_manager::Instance().ShowOne(transform().position(), request, gameObject().GetInstanceID());
}

void CargoLift::OnContactBegin(engine::Collider& other) {
  if (!other.gameObject().CompareTag("Player")) return;
  role = true;
  if (!CubeList.empty() && state == 0 && !AvatarCarries()) offerPopup();
}

void CargoLift::OnContactEnd(engine::Collider& other) {
  if (!other.gameObject().CompareTag("Player")) return;
  UI_manager::Instance().OneLeave(gameObject().GetInstanceID());
  // Cleared so that a later arrival offers no popup to an avatar that has walked away.
  role = false;
}
