#include "hud/Item_AddGold_UICtrl.h"

#include <algorithm>

#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Registry.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/UiWidgets.h"
#include "shell/EventMgr.h"
#include "shell/NumChange.h"
#include "shell/UIEventConst.h"

REGISTER_COMPONENT(Item_AddGold_UICtrl)

namespace {

constexpr const char* kBackPoolCall = "BackPool";

template <class T>
engine::Ref<T> WidgetOf(engine::GameObject* object) {
  return object != nullptr ? object->GetComponent<T>() : nullptr;
}

/// Screen points to the root canvas's local points, shared by every label of a
/// frame: with an orthographic interface camera (or none) the conversion is
/// affine, so three conversions a frame stand for one a label.
struct RootMap {
  int frame = -1;
  engine::InstanceId root = 0, camera = 0;
  int width = 0, height = 0;
  bool affine = false;
  engine::Vector2 origin, perX, perY;  ///< the local point of screen (0, 0), and its change per pixel in x and y

  static RootMap& Get() {
    static RootMap map;
    return map;
  }

  /// Converts `screen`; false when the plane cannot be met (the label keeps its place).
  bool Convert(const engine::RectTransform& rect, const engine::Camera* ui, engine::Vector2 screen,
               engine::Vector2& local) {
    const engine::InstanceId cameraId = ui != nullptr ? ui->GetInstanceID() : 0;
    if (frame != engine::Time::frameCount() || root != rect.GetInstanceID() || camera != cameraId ||
        width != engine::Screen::width() || height != engine::Screen::height())
      Learn(rect, ui, cameraId);
    if (!affine) return engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, screen, ui, local);
    local = origin + perX * screen.x + perY * screen.y;
    return true;
  }

 private:
  void Learn(const engine::RectTransform& rect, const engine::Camera* ui, engine::InstanceId cameraId) {
    frame = engine::Time::frameCount();
    root = rect.GetInstanceID();
    camera = cameraId;
    width = engine::Screen::width();
    height = engine::Screen::height();
    engine::Vector2 atX, atY;
    affine = (ui == nullptr || ui->orthographic) &&
             engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, {0, 0}, ui, origin) &&
             engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, {1, 0}, ui, atX) &&
             engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, {0, 1}, ui, atY);
    perX = atX - origin;
    perY = atY - origin;
  }
};

}  // namespace

void Item_AddGold_UICtrl::OnCreated() {
  UI_ctrl::OnCreated();
  Txt_Gold = WidgetOf<engine::Text>(View("Txt_Gold"));
  Txt_GoldBase = WidgetOf<engine::Text>(View("Txt_GoldBase"));
  animation = WidgetOf<engine::Animation>(View("Emp_AddGold"));
}

void Item_AddGold_UICtrl::SetUIData(double goldCount, double otherGold, engine::Vector3 pos) {
  const std::string gold = NumChange::ToLargeNum(goldCount);
  std::string coloured = "<color=#FFBA17>+" + gold + "</color>";
  std::string plain = "+" + gold;
  if (otherGold != 0) {
    // any extra at all shows as at least 1
    const std::string extra = NumChange::ToLargeNum(std::max(otherGold, 1.0));
    coloured += " <color=#0EC800>+" + extra + "</color>";
    plain += " +" + extra;
  }
  if (engine::Text* text = Txt_Gold.Get()) text->text = std::move(coloured);
  if (engine::Text* text = Txt_GoldBase.Get()) text->text = std::move(plain);

  ScenePos = pos;
  const engine::Vector2 p = GetNewPos();
  transform().SetLocalPosition({p.x, p.y, 0.0f});
  gameObject().SetActive(true);
  if (engine::Animation* clip = animation.Get()) clip->Play();
  // a delayed call survives the label's deactivation, so it always comes back
  Invoke(kBackPoolCall, kShowSeconds, [this] { BackPool(); });
}

engine::Vector2 Item_AddGold_UICtrl::GetNewPos() {
  engine::Camera* world = MainCamera.Get();
  if (world == nullptr) {
    world = engine::Camera::main();
    MainCamera = world;
  }
  if (world == nullptr) return OldPos;
  const engine::Vector2 screen = engine::RectTransformUtility::WorldToScreenPoint(world, ScenePos);
  const engine::RectTransform* root = Root.Get();
  if (root == nullptr) return screen;
  RootMap::Get().Convert(*root, UICamera.Get(), screen, _pos);
  return _pos;
}

void Item_AddGold_UICtrl::OnFrame() {
  const engine::Vector2 p = GetNewPos();
  if (ScenePos != engine::Vector3::zero() && p != OldPos) {
    transform().SetLocalPosition({p.x, p.y, 0.0f});
    OldPos = p;
  }
}

void Item_AddGold_UICtrl::BackPool() {
  EventMgr::Instance().Emit(UIEventConst::UIEvent_AddGoldBackPool, engine::Ref<Item_AddGold_UICtrl>(this));
  gameObject().SetActive(false);
}
