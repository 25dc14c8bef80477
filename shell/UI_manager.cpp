/*
 * Turns panel names into live panels and tracks them in two places: open ones by instance id,
 * closed ones in a queue per name. Creation fixes the layout and root canvas first, because
 * template paths, the parent of new panels and the layer handles depend on them. ShowUIView reuses
 * a queued panel or builds one, and RemoveUIView queues or destroys it. The interaction popup is
 * such a panel kept in its own handle. A camera flight hides the layers and popup until its second
 * callback restores them.
 */
#include "shell/UI_manager.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Sprite.h"
#include "engine/Template.h"
#include "shell/Debugger.h"
#include "shell/EffectMgr.h"
#include "shell/EventMgr.h"
#include "shell/GameSettings.h"
#include "shell/ResMgr.h"
#include "shell/SoundMgr.h"
#include "shell/UIEventConst.h"
#include "world/RoleCamera.h"
#include "world/SelectUIOne_UICtrl.h"

namespace {

constexpr const char* kTemplateExtension = ".json";
constexpr const char* kControllerSuffix = "_UICtrl";
constexpr float kRestBackTime = 2.0f;  ///< handed to RoleCamera::BackCameraPos, which ignores it

/// Destroyed on close and made anew on every open, without OnInit.
constexpr std::array<std::string_view, 4> kAlwaysDestroyed = {"FatherUI", "Item_Task", "UIEff_Buff", "VideoUI"};
/// The names with a tablet variant in the landscape layout.
constexpr std::array<std::string_view, 2> kTabletVariants = {"MainUI", "TeachingUI"};

bool IsAlwaysDestroyed(std::string_view name) {
  return std::find(kAlwaysDestroyed.begin(), kAlwaysDestroyed.end(), name) != kAlwaysDestroyed.end();
}

bool HasTabletVariant(std::string_view name) {
  return std::find(kTabletVariants.begin(), kTabletVariants.end(), name) != kTabletVariants.end();
}

// Converted before dividing, since integer division would turn 1080 by 1920 into 0.
float ScreenRatio() {
  return static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
}

}  // namespace

// ---------------------------------------------------------------------------
// creation

void UI_manager::OnCreated() {
  SceneSingleton<UI_manager>::OnCreated();
  // Stops before the layout check, so a duplicate neither turns the screen nor starts a routine.
  if (gameObject().IsDestroying()) return;  // a second copy
  CheckHorOrVer();
  if (auto* root = canvas.Get()) {
    engine::Transform& rootTransform = root->transform();
    ItemCanvas = rootTransform.Find("ItemCanvas");
    OneCanvas = rootTransform.Find("OneCanvas");
    TwoCanvas = rootTransform.Find("TwoCanvas");
    ThreeCanvas = rootTransform.Find("ThreeCanvas");
    if (auto* two = TwoCanvas.Get(); two != nullptr && two->childCount() > 0)
      two->GetChild(0)->gameObject().SetActive(true);
  } else {
    Debugger::LogError("UI manager load  Canvas failed!!!!!");
  }
  engine::Scene& scene = engine::Scene::Get();
  if (engine::GameObject* camera = scene.Find("UICamera")) UICamera = camera->GetComponent<engine::Camera>();
  if (engine::GameObject* box = scene.Find("FreeViewBox")) FreeViewBox = &box->transform();
  SetFreeBox();
}

void UI_manager::CheckHorOrVer() {
  engine::Scene& scene = engine::Scene::Get();
  if (ScreenRatio() < 1.0f) {
    // Must be set before isIpad is called, because isIpad picks its limit by this flag. A 1536 by
    // 2048 screen gives 0.75, passes the 0.7 portrait limit and is switched back to landscape;
    // 1080 by 1920 gives 0.5625 and stays portrait.
    isHorizontal = false;
    if (isIpad()) {
      // A tablet held upright still gets the landscape interface.
      isHorizontal = true;
      engine::Screen::SetOrientation(engine::ScreenOrientation::LandscapeLeft);
      canvas = scene.Find("UI/Canvas");
    } else {
      canvas = scene.Find("UI/Canvas_Ver");
    }
    StartRoutine(ShowSplashAd());
  } else {
    canvas = scene.Find("UI/Canvas");
    isHorizontal = true;
  }
}

void UI_manager::SetFreeBox() {
  freeBox[1] = {engine::Vector3(-33, 53, -47), engine::Vector3(68, 82, 124)};
  freeBox[2] = {engine::Vector3(596, 53, -36.4f), engine::Vector3(107, 82, 124)};
  freeBox[3] = {engine::Vector3(1160, 53, -52), engine::Vector3(73, 82, 87)};
  freeBox[4] = {engine::Vector3(1760, 53, -30), engine::Vector3(161, 82, 80)};
  freeBox[5] = {engine::Vector3(2350, 53, -53), engine::Vector3(90, 82, 144)};
  freeBox[6] = {engine::Vector3(2870, 53, 3), engine::Vector3(189, 82, 85)};
}

engine::Routine UI_manager::ShowSplashAd() { co_await engine::WaitSeconds(0.2); }

// ---------------------------------------------------------------------------
// opening and closing

std::string UI_manager::PanelPath(const std::string& name) const {
  // Portrait is tested first, so the tablet variants apply to the landscape layout only.
  const std::string& folder = GameSettings::Get().resources.panelFolder;
  if (!isHorizontal) return folder + "vertical/" + name + "_Ver" + kTemplateExtension;
  if (HasTabletVariant(name) && isIpad()) return folder + "Ipad/" + name + "_Ipad" + kTemplateExtension;
  return folder + name + kTemplateExtension;
}

UI_ctrl* UI_manager::ShowUIView(const std::string& name) { return InstantiateObj(PanelPath(name), name); }

UI_ctrl* UI_manager::InstantiateObj(const std::string& path, const std::string& name) {
  // RemoveUIView never queues these names, so there is no pool to search.
  if (IsAlwaysDestroyed(name)) return GetUICtrl(path, name);

  UI_ctrl* ctrl = nullptr;
  if (auto queue = m_UIPool.find(name); queue != m_UIPool.end()) {
    // Takes from the front until a usable panel turns up: with a destroyed panel, then A, then B
    // queued, the first is dropped, A is handed out and B stays.
    while (ctrl == nullptr && !queue->second.empty()) {
      UI_ctrl* oldest = queue->second.front().Get();
      queue->second.pop_front();
      // One destroyed while it waited (or about to be, at the end of this frame) is dropped.
      if (oldest == nullptr || oldest->gameObject().IsDestroying()) continue;
      ctrl = oldest;
      ctrl->gameObject().SetActive(true);
      // Closing erased this entry; without it the panel could not be closed again and ShowAllUI
      // and HideAllUI would pass it over.
      m_UIDic[ctrl->gameObject().GetInstanceID()] = ctrl;
    }
  }
  if (ctrl == nullptr) ctrl = GetUICtrl(path, name);
  if (ctrl == nullptr) return nullptr;
  // Runs after activation for both reused and new panels, so OnActivated comes before OnInit and
  // must not rely on what OnInit sets.
  ctrl->OnInit();
  return ctrl;
}

UI_ctrl* UI_manager::GetUICtrl(const std::string& path, const std::string& name) {
  // Everything is checked before anything enters the scene.
  const ResHandle<engine::Template> tmpl = ResMgr::Instance().GetAssetCache<engine::Template>(path);
  if (!tmpl) {
    engine::Log::Error("UI_manager: panel \"" + name + "\" has no usable template at " + path);
    return nullptr;
  }
  const std::string controllerName = name + kControllerSuffix;
  // Owned here until Attach takes it, so each early return below frees it. The ctrl pointer stays
  // usable after the move because the object itself does not change.
  std::unique_ptr<engine::Component> made = engine::ComponentRegistry::Create(controllerName);
  auto* ctrl = dynamic_cast<UI_ctrl*>(made.get());
  if (ctrl == nullptr) {
    engine::Log::Error("UI_manager: panel \"" + name + "\" (" + path + ") has no controller " + controllerName +
                       " deriving from UI_ctrl");
    return nullptr;
  }
  engine::GameObject* object = engine::Instantiate(*tmpl, canvas ? &canvas->transform() : nullptr);
  if (object == nullptr) {
    engine::Log::Error("UI_manager: panel \"" + name + "\" could not be built from " + path);
    return nullptr;
  }
  // RemoveUIView reads this name to choose between destroying and pooling, and as the pool key. An
  // open panel that is renamed would therefore be queued under the new name.
  object->SetName(name);
  object->Attach(std::move(made), true);  // OnCreated fills the view, then OnActivated
  // Entered only after OnCreated has run, so a RemoveUIView call from inside OnCreated is ignored
  // as not open.
  m_UIDic[object->GetInstanceID()] = ctrl;
  return ctrl;
}

void UI_manager::RemoveUIView(engine::Ref<UI_ctrl> ctrl) {
  UI_ctrl* panel = ctrl.Get();
  if (panel == nullptr) return;
  engine::GameObject& object = panel->gameObject();
  const auto open = m_UIDic.find(object.GetInstanceID());
  // Keeps a second close from queueing the same panel twice, which would hand one object to two
  // openers.
  if (open == m_UIDic.end()) return;  // not open, or closed already

  // Erased before the hooks run, so a close requested again from within them finds nothing to do.
  m_UIDic.erase(open);
  object.SetActive(false);
  if (IsAlwaysDestroyed(object.name())) {
    // OnClosed is not called here, because UI_ctrl::OnDestroyed calls it and the hook would run
    // twice.
    engine::Destroy(object);  // OnClosed runs as it is destroyed
    return;
  }
  // Runs before the panel is queued, so an open of the same name from inside OnClosed cannot
  // receive the panel still being closed.
  panel->OnClosed();
  m_UIPool[object.name()].push_back(ctrl);
}

// ---------------------------------------------------------------------------
// sprites

std::shared_ptr<const engine::Sprite> UI_manager::GetSprite(const std::string& typeName, const std::string& IcoName) {
  return ResMgr::Instance().GetAssetCache<engine::Sprite>("GUI/UIRes/" + typeName + "/" + IcoName + ".png");
}

// The name may carry its own folder: "A/b" gives "GUI/UIRes/A/b.png", the same file as
// GetSprite("A", "b").
std::shared_ptr<const engine::Sprite> UI_manager::GetSprite(const std::string& IcoName) {
  return ResMgr::Instance().GetAssetCache<engine::Sprite>("GUI/UIRes/" + IcoName + ".png");
}

// ---------------------------------------------------------------------------
// interaction popup

void UI_manager::ShowOne(engine::Vector3 pos, const SelectData& selectData, int InsId) {
  // The handle empties if the popup is destroyed, so the next call opens a new one. A controller
  // of another type casts to nullptr and is caught below.
  if (!SelectUIOne) SelectUIOne = dynamic_cast<SelectUIOne_UICtrl*>(ShowUIView("SelectUIOne"));
  SelectUIOne_UICtrl* popup = SelectUIOne.Get();
  if (popup == nullptr) return;  // the open logged why
  // The latest caller becomes the owner. If object 12 shows the popup and object 15 then takes it
  // over, OneLeave(12) no longer closes it.
  InsID = InsId;
  popup->OnSetOne(pos, selectData);
}

void UI_manager::OneLeave(int insId) {
  if (SelectUIOne_UICtrl* popup = SelectUIOne.Get(); popup != nullptr && insId == InsID) popup->Leave();
  EventMgr::Instance().Emit(UIEventConst::UIEvent_CloseStarEff);
}

void UI_manager::ShowStar(int count) {
  if (SelectUIOne_UICtrl* popup = SelectUIOne.Get()) popup->ShowStar(count);
}

void UI_manager::ShowStarEff(engine::Ref<UIEff_Star_UICtrl> ctrl, int count) {
  if (SelectUIOne_UICtrl* popup = SelectUIOne.Get()) popup->ShowStarEff(ctrl, count);
}

// ---------------------------------------------------------------------------
// feedback and visibility

void UI_manager::ShowNorEff() {
  SoundMgr::Instance().play_one_shot("Sounds/LevelUp.mp3", false);
  EffectMgr::Instance().ShowEffToUI(isHorizontal ? "effects_4_Hor" : "effects_4_Ver", engine::Vector3::zero(), 2.5f);
}

void UI_manager::CloseOrOpen(bool isOpen, bool isThree) {
  // Scaling to zero hides a layer while its objects stay active, so showing it again does not
  // trigger OnActivated on its panels.
  const engine::Vector3 scale = isOpen ? engine::Vector3::one() : engine::Vector3::zero();
  if (auto* layer = OneCanvas.Get()) layer->SetLocalScale(scale);
  if (auto* layer = ItemCanvas.Get()) layer->SetLocalScale(scale);
  if (isThree)
    if (auto* layer = ThreeCanvas.Get()) layer->SetLocalScale(scale);
  // New panels are created under the root canvas, so hiding the layers alone need not hide the
  // popup.
  if (SelectUIOne_UICtrl* popup = SelectUIOne.Get()) popup->transform().SetLocalScale(scale);
}

void UI_manager::CameraMove(engine::Ref<engine::Transform> value, float time) {
  if (isMoveTarget) return;
  // Cleared only in ShowCanvas, at the end of the chain ChangeCameraPos, MoveOver, BackCameraPos,
  // ShowCanvas. Both camera callbacks must arrive before the interface returns and another flight
  // can start.
  isMoveTarget = true;
  CloseOrOpen(false, true);
  // The callback may fire after this manager is gone; the handle then yields nullptr and the call
  // is skipped.
  const engine::Ref<UI_manager> self(this);
  RoleCamera::Instance().ChangeCameraPos(
      value,
      [self] {
        if (UI_manager* manager = self.Get()) manager->MoveOver();
      },
      false, time);
}

void UI_manager::MoveOver() {
  const engine::Ref<UI_manager> self(this);
  RoleCamera::Instance().BackCameraPos(
      [self] {
        if (UI_manager* manager = self.Get()) manager->ShowCanvas();
      },
      kRestBackTime);
}

void UI_manager::ShowCanvas() {
  isMoveTarget = false;
  // Uses the same isThree as CameraMove; with false the top layer would stay at scale zero.
  CloseOrOpen(true, true);
  RoleCamera::Instance().CloseVideoMode();
}

std::array<engine::Vector3, 2> UI_manager::GetFreeBox(int floor) const {
  if (const auto box = freeBox.find(floor); box != freeBox.end()) return box->second;
  engine::Log::Warning("UI_manager::GetFreeBox: floor " + std::to_string(floor) + " has no free-view box");
  return {};
}

void UI_manager::ShowRivacyPolicy() {
  if (engine::GameObject* page = rivacyPolicy.Get()) {
    page->SetActive(true);
    return;
  }
  engine::Log::Warning("UI_manager::ShowRivacyPolicy: the scene gave no privacy page");
}

// ---------------------------------------------------------------------------
// layout

bool UI_manager::isIpad() const {
  const float ratio = ScreenRatio();
  // Landscape limit: 2048 by 1536 gives 1.33 and counts as a tablet, 1920 by 1080 gives 1.78 and
  // does not.
  if (isHorizontal) return static_cast<double>(ratio) <= 1.4;
  // Compared as float on purpose of the boundary: a 700 by 1000 screen yields exactly 0.7f and
  // counts, whereas it would fall just below 0.7 as a double.
  return ratio >= 0.7f;
}

bool UI_manager::IsIpadAndNoHor() const { return !isHorizontal && isIpad(); }

bool UI_manager::isLiuhai() const {
  static constexpr std::array<std::string_view, 13> kNotchedModels = {"iPhone10,3", "iPhone10,6", "iPhone11,2",
                                                                      "iPhone11,4", "iPhone11,6", "iPhone11,8",
                                                                      "iPhone12,1", "iPhone12,3", "iPhone12,5",
                                                                      "iPhone13,1", "iPhone13,2", "iPhone13,3",
                                                                      "iPhone13,4"};
  const std::string& model = engine::SystemInfo::deviceModel();
  for (std::string_view notched : kNotchedModels)
    if (model.find(notched) != std::string::npos) return true;
  // The limit is 9 to 16 and is itself excluded: 1080 by 1920 is not notched, 1080 by 2400 gives
  // 0.45 and is. On a screen wider than tall only the model list can answer true.
  return ScreenRatio() < 0.5625f;
}

// ---------------------------------------------------------------------------
// every panel

void UI_manager::ShowAllUI() {
  // Covers open panels only; those waiting in a pool are not in this map and keep their scale.
  for (const auto& [id, ctrl] : m_UIDic)
    if (UI_ctrl* panel = ctrl.Get()) panel->transform().SetLocalScale(engine::Vector3::one());
}

void UI_manager::HideAllUI() {
  for (const auto& [id, ctrl] : m_UIDic)
    if (UI_ctrl* panel = ctrl.Get()) panel->transform().SetLocalScale(engine::Vector3::zero());
}

void UI_manager::RemoveAllViews() {
  engine::GameObject* root = canvas.Get();
  if (root == nullptr) return;
  // Over a copy of the list: destroying edits the children it came from.
  const std::vector<engine::Transform*> children = root->transform().children();
  // Destroyed panels still get OnClosed through OnDestroyed. Their leftover map entries become
  // empty handles, which the loops above skip and InstantiateObj drops from the queues.
  for (engine::Transform* child : children) engine::Destroy(child->gameObject());
}
