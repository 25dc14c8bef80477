#pragma once
// Forwards the pointer press, release, drag and leave events of the widget it
// sits on to callbacks, so a panel can follow them without a class of its own
// (joysticks, the attack button, the free-view pad, the floor list). Users add
// it at run time and set the callbacks they need; an unset one ignores its event.

#include <functional>

#include "engine/Component.h"
#include "engine/UiEvents.h"

class Lister : public engine::Component,
               public engine::IPointerDownHandler,
               public engine::IPointerUpHandler,
               public engine::IDragHandler,
               public engine::IPointerExitHandler {
 public:
  using Action = std::function<void(const engine::PointerEventData&)>;

  // callbacks
  Action dragAction;
  Action downAction;
  Action upAction;
  Action exitAction;

  // pointer events (the UI toolkit calls them)
  void OnPointerDown(const engine::PointerEventData& eventData) override;
  void OnPointerUp(const engine::PointerEventData& eventData) override;
  void OnDrag(const engine::PointerEventData& eventData) override;
  void OnPointerExit(const engine::PointerEventData& eventData) override;

  /// Drops all four callbacks.
  void Clear();
};
