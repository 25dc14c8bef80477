/*
 * Links a classroom's scene object to its save record and turns the record's star count into
 * lights, a reward offer and a bonus percentage. OnStarted resolves the floor's record first,
 * because the later lookups go through currMap. Trigger contacts open and remove one bonus label,
 * whose reference doubles as the "already open" flag.
 */
#include "world/ClassroomCtrl.h"

#include <algorithm>
#include <any>
#include <vector>

#include "data/ConfigMgr.h"
#include "data/DClassRoom.h"
#include "data/DMap.h"
#include "data/GameData.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Registry.h"
#include "hud/Item_ClassroomAdd_UICtrl.h"
#include "shell/EventMgr.h"
#include "shell/UIEventConst.h"
#include "shell/UI_manager.h"
#include "world/MapCreator.h"
#include "world/MapMgr.h"

REGISTER_COMPONENT(ClassroomCtrl)

namespace {
constexpr const char* kAvatarTag = "Player";
constexpr const char* kBonusLabel = "Item_ClassroomAdd";
}  // namespace

void ClassroomCtrl::OnStarted() {
  currClassId = DClassRoom::Key(floor, classId);
  GameData::Instance().saveBuildMarker(floor, classId);
  std::vector<DMap>& floors = ConfigMgr::Instance()._gdata.map;
  // The floor number is the index itself, so entry 0 is refused and 7 entries serve floors 1 to 6.
  // Otherwise currMap stays null and GetDClassRoom finds nothing. The pointer goes into the
  // vector, which must not reallocate while this component uses it.
  if (floor >= 1 && static_cast<std::size_t>(floor) < floors.size()) currMap = &floors[static_cast<std::size_t>(floor)];
  GetDClassRoom();
  if (classId != 0) ShowStar(false);
  MapMgr::Instance().SetClassroomCtrl(this);
}

DClassRoom* ClassroomCtrl::GetDClassRoom() {
  CurrClassroom = currMap != nullptr ? currMap->getRoom(classId) : nullptr;
  return CurrClassroom;
}

void ClassroomCtrl::SetClassCube() {
  if (DClassRoom* room = GetDClassRoom()) room->isHaveCubeBuild = true;
}

void ClassroomCtrl::ShowStar(bool isChange) {
  const DClassRoom* room = GetDClassRoom();
  const int stars = room != nullptr ? room->CurrClassroomStar : 0;
  // Clamped at 0 before the cast, since a negative count would become a huge unsigned one; 4 stars
  // with 3 lights light 3.
  const std::size_t lit = std::min(StarAnims.size(), static_cast<std::size_t>(std::max(stars, 0)));
  for (std::size_t i = 0; i < lit; ++i)
    if (engine::Animator* light = StarAnims[i].Get()) light->SetBool("isShow", true);
  if (!isChange) return;
  ConfigMgr& config = ConfigMgr::Instance();
  const double gold = config._gdata.CurrSecRevenue * config.ConfigData.ClassStarUpRevenue;
  const float factor = room != nullptr ? room->ReturnStarAdd() : 1.0f;
  EventMgr::Instance().Emit(UIEventConst::UIEvent_ShowClassroomUpStarUI, std::vector<std::any>{gold, factor});
}

std::deque<engine::Ref<MapCreator>> ClassroomCtrl::GetClassroomUpStarBuild() {
  // Restarted on each call, so the sum matches the queue returned and not earlier ones.
  UpStarTargetGold = 0;
  std::deque<engine::Ref<MapCreator>> queue;
  for (const engine::Ref<MapCreator>& slot : mapCreators) {
    MapCreator* live = slot.Get();
    if (live == nullptr) continue;
    const double gold = live->CheckCanUpStar();
    if (gold <= 0) continue;
    queue.push_back(slot);
    UpStarTargetGold += gold;
  }
  return queue;
}

int ClassroomCtrl::BonusValue() {
  const DClassRoom* room = GetDClassRoom();
  const float factor = room != nullptr ? room->ReturnStarAdd() : 1.0f;
  // A factor of 1.25 gives 25, and no record gives 0; the cast drops fractions.
  return static_cast<int>((factor - 1.0f) * 100.0f);
}

void ClassroomCtrl::OnContactBegin(engine::Collider& other) {
  // A further contact while the label is open adds no second one.
  if (!other.gameObject().CompareTag(kAvatarTag) || Item_ClassroomAdd_UI.Get() != nullptr) return;
  UI_manager& ui = UI_manager::Instance();
  auto* label = dynamic_cast<Item_ClassroomAdd_UICtrl*>(ui.ShowUIView(kBonusLabel));
  if (label == nullptr) return;
  if (engine::Transform* layer = ui.OneCanvas.Get()) label->transform().SetParent(layer, false);
  Item_ClassroomAdd_UI = label;
  const engine::GameObject* anchor = Emp_ValuePos.Get();
  label->InitData(anchor != nullptr ? anchor->transform().position() : transform().position(), BonusValue());
}

void ClassroomCtrl::OnContactEnd(engine::Collider& other) {
  if (!other.gameObject().CompareTag(kAvatarTag)) return;
  if (Item_ClassroomAdd_UICtrl* label = Item_ClassroomAdd_UI.Get()) UI_manager::Instance().RemoveUIView(label);
  // Emptied so that the next entry can open a label again.
  Item_ClassroomAdd_UI = {};
}
