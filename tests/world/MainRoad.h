#pragma once
// A scripted player on the build's content, headless: it walks the avatar by
// navigation as a tap on the ground would, answers the popup with the confirm
// event and the row toggles as a player presses them, and fetches cubes from the
// floor's lift. A test helper, not a game feature: every wait is bounded in frames
// and says what it waited for when it runs out.

#include <functional>
#include <string>

#include "app/StartUp.h"
#include "data/ConfigMgr.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/UiEvents.h"
#include "engine/UiWidgets.h"
#include "shell/EventMgr.h"
#include "shell/GameEventConst.h"
#include "shell/LoadingUI_UICtrl.h"
#include "shell/UIEventConst.h"
#include "shell/UI_manager.h"
#include "world/CargoLift.h"
#include "world/CargoLiftMgr.h"
#include "world/Item_SelectItem_UICtrl.h"
#include "world/MapCreator.h"
#include "world/MapMgr.h"
#include "world/Role.h"
#include "world/SelectData.h"
#include "world/SelectUIOne_UICtrl.h"

namespace main_road {

constexpr int kWalkFrames = 60 * 30;     ///< half a minute of walking reaches any place of a floor
constexpr int kLiftFrames = 60 * 60;     ///< a minute for the lift to bring up a trip
constexpr int kPopupFrames = 60 * 2;     ///< the popup opens within two seconds of arriving
constexpr int kCubeTrips = 40;           ///< trips enough for the largest site at one cube a trip
constexpr int kLoadingFrames = 60 * 60;  ///< the loading screen ends within a minute

/// The player: `step` runs one frame; every call returns whether its goal was met.
class Player {
 public:
  explicit Player(std::function<void()> step) : step_(std::move(step)) {}

  std::string failure;  ///< what the last failed call waited for

  static bool Started() {
    return app::GameStarted() && engine::Scene::Get().FindObjectOfType<LoadingUI_UICtrl>() == nullptr;
  }

  /// Runs frames until `done`, pressing the start screen's buttons on the way.
  bool StepUntil(const std::function<bool()>& done, int limit, const std::string& what) {
    app::StartWatch watch(true, true);
    for (int frame = 0; frame < limit; ++frame) {
      if (done()) return true;
      step_();
      watch.PressStartButtons();
    }
    if (done()) return true;
    failure = what + " (after " + std::to_string(limit) + " frames)";
    return false;
  }

  static Role* Avatar() { return Role::Instance.Get(); }
  static SelectUIOne_UICtrl* Popup() { return UI_manager::Instance().SelectUIOne.Get(); }
  static CargoLift* Lift() { return CargoLiftMgr::Instance().GetCargo(ConfigMgr::Instance()._gdata.CurMapLayer); }
  static engine::Transform* LiftFinding() {
    CargoLift* lift = Lift();
    if (lift == nullptr) return nullptr;
    for (engine::Transform* t = lift->transform().parent(); t != nullptr; t = t->parent())
      if (engine::Transform* finding = t->Find("Finding"); finding != nullptr && t->gameObject().name() == "Lift")
        return finding;
    return nullptr;
  }

  /// Walks the avatar to `target` by navigation and waits until it stands there.
  bool WalkTo(engine::Transform& target) {
    Role* avatar = Avatar();
    if (avatar == nullptr) return Fail("no avatar");
    avatar->SetNav(&target);
    const auto arrived = [avatar] { return avatar->state == 0 && !avatar->enumerator.IsRunning(); };
    if (!StepUntil(arrived, kWalkFrames, "the avatar walking to " + target.gameObject().name())) return false;
    const float off = engine::Vector3::Distance(avatar->transform().position(), target.position());
    if (off >= Role::kArriveDistance * 2) return Fail("the avatar stopped " + std::to_string(off) + " units short");
    return true;
  }

  /// Presses confirm on the popup's bubble (landscape) or first row as a player would.
  static void Confirm() { EventMgr::Instance().Emit(UIEventConst::UIEvent_Confirm); }

  /// Waits for the popup of `slot` (any request when none is given) and presses its row acting by
  /// `eventKey` as a player would: the bubble first in landscape, then the row's toggle and confirm.
  /// A landscape lift acts on the bubble itself and opens no list.
  bool Press(const MapCreator* slot, int typeId, const std::string& eventKey, const std::string& what) {
    const auto offered = [slot, typeId] {
      SelectUIOne_UICtrl* popup = Popup();
      if (popup == nullptr || !popup->selectData) return false;
      return slot != nullptr ? popup->selectData->mapCreator.Get() == slot : popup->selectData->TypeID == typeId;
    };
    if (!StepUntil(offered, kPopupFrames, "the popup of " + what)) return false;
    SelectUIOne_UICtrl& popup = *Popup();
    if (popup.isOne) {
      Confirm();  // the bubble
      if (popup.ctrlLst.empty() && typeId == SelectTwoType::TakeCube) return true;
    }
    if (!StepUntil([&popup] { return !popup.ctrlLst.empty(); }, kPopupFrames, "the list of " + what)) return false;
    Item_SelectItem_UICtrl* row = nullptr;
    for (const auto& entry : popup.ctrlLst)
      if (Item_SelectItem_UICtrl* r = entry.Get(); r != nullptr && r->CurrData && r->CurrData->EventKey == eventKey)
        row = r;
    if (row == nullptr) return Fail("no row " + eventKey + " in the list of " + what);
    if (engine::Toggle* toggle = row->Item_SelectItem.Get(); toggle != nullptr && !toggle->isOn())
      toggle->OnPointerClick({});
    Confirm();
    step_();
    return true;
  }

  /// Buys the slot's build through its popup.
  bool Build(MapCreator& slot) {
    return Press(&slot, SelectTwoType::Goods, GameEventConst::GameEvent_BuildItem, slot.gameObject().name());
  }

  /// Fetches cubes from the lift to `site` until it is built: at the lift the popup's
  /// take-cubes, then the walk to the site, which hands them over.
  bool SupplyUntilBuilt(MapCreator& site) {
    engine::Transform* lift = LiftFinding();
    if (lift == nullptr) return Fail("no lift walk-to point");
    for (int trip = 0; trip < kCubeTrips && site.state == 2; ++trip) {
      if (!WalkTo(*lift)) return false;
      Role& avatar = *Avatar();
      const auto stocked = [&site, &avatar] {
        SelectUIOne_UICtrl* popup = Popup();
        return site.state != 2 || avatar.IsTake() ||
               (popup != nullptr && popup->selectData && popup->selectData->TypeID == SelectTwoType::TakeCube);
      };
      if (!StepUntil(stocked, kLiftFrames, "the lift offering cubes for " + site.gameObject().name())) return false;
      if (site.state != 2) break;  // drones brought the rest
      if (!avatar.IsTake() && !Press(nullptr, SelectTwoType::TakeCube, GameEventConst::GameEvent_TakeCube, "the lift"))
        return false;
      if (!avatar.IsTake()) return Fail("took no cubes at the lift");
      if (!WalkTo(site.transform())) return false;
      if (!StepUntil([&avatar] { return !avatar.IsTake(); }, kPopupFrames, "handing cubes to the site")) return false;
    }
    if (site.state == 2) return Fail(site.gameObject().name() + " still under construction");
    return StepUntil([&site] { return site.state == 3 || site.state == 4; }, kLiftFrames,
                     site.gameObject().name() + " built");
  }

 private:
  bool Fail(std::string what) {
    failure = std::move(what);
    return false;
  }

  std::function<void()> step_;
};

}  // namespace main_road
