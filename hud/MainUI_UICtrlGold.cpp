// The main screen's gold popups: the world gold labels and the queue of
// money-change texts, with the two pools they come back to.
#include <exception>
#include <string>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "hud/Item_AddGetGold_UICtrl.h"
#include "hud/Item_AddGold_UICtrl.h"
#include "hud/MainUI_UICtrl.h"
#include "shell/EventPayload.h"
#include "shell/UIPanelName.h"
#include "shell/UI_manager.h"

namespace {

/// The first live widget of a pool; dead ones (destroyed with their scene) are dropped.
template <class T>
T* TakeLive(std::deque<engine::Ref<T>>& pool) {
  while (!pool.empty()) {
    T* widget = pool.front().Get();
    pool.pop_front();
    if (widget != nullptr) return widget;
  }
  return nullptr;
}

}  // namespace

void MainUI_UICtrl::ShowAddGold(double goldCount, double otherGold, engine::Vector3 pos) {
  Item_AddGold_UICtrl* label = TakeLive(addGoldPool);
  if (label == nullptr) {
    UI_manager& ui = UI_manager::Instance();
    label = dynamic_cast<Item_AddGold_UICtrl*>(ui.ShowUIView(UIPanelName::Item_AddGold));
    if (label == nullptr) return;
    if (engine::Transform* layer = ui.ItemCanvas.Get()) label->transform().SetParent(layer, false);
    label->Root = Root;
    label->UICamera = UICamera;
  }
  label->MainCamera = engine::Ref<engine::Camera>(WorldCamera());
  label->SetUIData(goldCount, otherGold, pos);
}

void MainUI_UICtrl::OnShowAddGetGold(const std::string& /*key*/, const std::any& udata) {
  std::optional<std::string> text = PayloadText(udata);
  if (!text || *text == "-0") return;
  if (static_cast<int>(addGetGoldQueue.size()) >= kMoneyTextsWaiting) return;  // later ones are dropped
  addGetGoldQueue.push_back(std::move(*text));
}

void MainUI_UICtrl::UpdateAddGetGold(float deltaTime) {
  if (addGetGoldQueue.empty()) return;
  addGetGoldInterval += deltaTime;
  if (addGetGoldInterval < kMoneyTextSpacing) return;
  addGetGoldInterval = 0;
  try {
    Item_AddGetGold_UICtrl* item = TakeLive(addGetGoldPool);
    if (item == nullptr) {
      item = dynamic_cast<Item_AddGetGold_UICtrl*>(UI_manager::Instance().ShowUIView(UIPanelName::Item_AddGetGold));
      if (item != nullptr)
        if (engine::Transform* under = Emp_AddGetGold.Get()) item->transform().SetParent(under, false);
    }
    const std::string text = std::move(addGetGoldQueue.front());
    addGetGoldQueue.pop_front();
    if (item != nullptr) item->SetUI(text);
  } catch (const std::exception& e) {
    // a text that cannot be shown is skipped; the queue goes on next frame
    engine::Log::Warning(std::string("MainUI_UICtrl: a money-change text was not shown: ") + e.what());
  }
}

void MainUI_UICtrl::OnAddGoldBackPool(const std::string& /*key*/, const std::any& udata) {
  if (const auto* label = PayloadAs<engine::Ref<Item_AddGold_UICtrl>>(udata))
    if (label->Get() != nullptr) addGoldPool.push_back(*label);
}

void MainUI_UICtrl::OnAddGetGoldBackPool(const std::string& /*key*/, const std::any& udata) {
  if (const auto* item = PayloadAs<engine::Ref<Item_AddGetGold_UICtrl>>(udata))
    if (item->Get() != nullptr) addGetGoldPool.push_back(*item);
}
