#pragma once
// The base of every panel and list item controller ("<name>_UICtrl" on the
// root object of the panel "<name>"). UI_manager attaches it by name once the
// panel's whole tree exists, and then hands it out and takes it back.
//
// Hooks, in slot order:
//   OnInit       each time UI_manager hands out a panel of a pooled name, new
//                or reused; never for the panels that are always destroyed on
//                close ("FatherUI", "Item_Task", "UIEff_Buff", "VideoUI").
//                Pooled panels keep their state, so they re-initialise here.
//   OnCreated    once, when attached: fills `view`. Overrides call the base first.
//   OnActivated  each time the panel's object becomes active.
//   OnClosed     when UI_manager returns the panel to its pool, and again when
//                its object is destroyed. Panels release their listeners here.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class GameObject;
}

class UI_ctrl : public engine::Component {
 public:
  UI_ctrl();

  /// Every descendant of the panel's root (not the root) under its bare object
  /// name, filled depth-first in child order when the controller is attached.
  /// Repeated names: a first-level child whose name is already entered is
  /// skipped with its whole subtree; deeper, the last one visited wins.
  std::map<std::string, engine::Ref<engine::GameObject>, std::less<>> view;

  // hooks (see above)
  virtual void OnInit() {}
  void OnCreated() override;
  void OnActivated() override {}
  virtual void OnClosed() {}
  /// Runs OnClosed; panels put what they need on destruction there.
  void OnDestroyed() final;

  /// The child names this controller looks up in `view`. The test that walks
  /// every panel template checks them, and so does OnCreated in debug builds.
  virtual std::vector<std::string> RequiredViews() const { return {}; }

  // widgets
  /// Adds `onclick` to the click event of the button on the child `view_name`;
  /// without one, a warning through Debugger and nothing added. The listener's
  /// token (Button::onClick), 0 when nothing was added.
  int add_button_listener(std::string_view view_name, std::function<void()> onclick);
  /// The same for the value-changed event of a slider.
  int add_slider_listener(std::string_view view_name, std::function<void(float)> on_value_changle);

  /// Stretches the panel's rectangle over its parent's.
  void SetUISize();

 protected:
  /// The live child of that name in `view`, or nullptr.
  engine::GameObject* View(std::string_view name) const;

 private:
  void load_all_object(engine::GameObject& root, const std::string& path);
};
