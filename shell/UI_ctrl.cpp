/*
 * Indexes a panel's descendants by name when the controller is attached, then answers child,
 * button and slider lookups from that index. An OnCreated override must run this one first,
 * because lookups find nothing until the index is filled. Release work belongs in OnClosed, which
 * destruction reaches too, so it must tolerate running twice.
 */
#include "shell/UI_ctrl.h"

#include <utility>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Transform.h"
#include "engine/UiWidgets.h"
#include "shell/Debugger.h"

UI_ctrl::UI_ctrl() = default;

void UI_ctrl::OnCreated() {
  load_all_object(gameObject(), "");
#ifndef NDEBUG
  // A panel without a child it looks up would fail later, far from the cause.
  for (const std::string& name : RequiredViews())
    if (View(name) == nullptr)
      engine::Log::Error(typeName() + ": panel \"" + gameObject().name() + "\" has no child \"" + name + "\"");
#endif
}

void UI_ctrl::OnDestroyed() { OnClosed(); }

void UI_ctrl::load_all_object(engine::GameObject& root, const std::string& path) {
  // Only the outermost call has an empty path, since each recursion appends a name and a slash.
  const bool firstLevel = path.empty();
  for (int i = 0; i < root.childObjectCount(); ++i) {
    engine::GameObject& child = root.childObject(i);
    // The name may have been entered from inside an earlier sibling: with children A (holding
    // Icon) and then Icon, view keeps A's Icon.
    if (firstLevel && view.contains(child.name())) continue;  // skipped with its subtree
    // Entered before the recursion, so a descendant of the same name replaces its ancestor.
    view[child.name()] = &child;
    load_all_object(child, path + child.name() + "/");
  }
}

engine::GameObject* UI_ctrl::View(std::string_view name) const {
  const auto found = view.find(name);
  return found != view.end() ? found->second.Get() : nullptr;
}

int UI_ctrl::add_button_listener(std::string_view view_name, std::function<void()> onclick) {
  engine::GameObject* child = View(view_name);
  auto* button = child != nullptr ? child->GetComponent<engine::Button>() : nullptr;
  if (button == nullptr) {
    Debugger::LogWarning("UI_manager add_button_listener: not Button Component!");
    return 0;
  }
  return button->onClick.AddListener(std::move(onclick));
}

int UI_ctrl::add_slider_listener(std::string_view view_name, std::function<void(float)> on_value_changle) {
  engine::GameObject* child = View(view_name);
  auto* slider = child != nullptr ? child->GetComponent<engine::Slider>() : nullptr;
  if (slider == nullptr) {
    Debugger::LogWarning("UI_manager add_slider_listener: not Slider Component!");
    return 0;
  }
  return slider->onValueChanged.AddListener(std::move(on_value_changle));
}

void UI_ctrl::SetUISize() {
  auto* rect = dynamic_cast<engine::RectTransform*>(&transform());
  if (rect == nullptr) {
    engine::Log::Warning("UI_ctrl::SetUISize: \"" + gameObject().name() + "\" has no rect transform");
    return;
  }
  // With the anchors on the parent's corners, the size is the parent's plus the delta, so a zero
  // delta fits exactly and follows later resizing.
  rect->SetAnchorMin({0.0f, 0.0f});
  rect->SetAnchorMax({1.0f, 1.0f});
  rect->SetAnchoredPosition({0.0f, 0.0f});
  rect->SetSizeDelta({0.0f, 0.0f});
}
