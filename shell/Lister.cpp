/*
 * Hands each pointer event to the callback set for it, all through Forward.
 */
#include "shell/Lister.h"

#include "engine/Registry.h"

REGISTER_COMPONENT(Lister)

namespace {

// Called through a copy: a callback may Clear() or replace itself while it runs.
void Forward(const Lister::Action& action, const engine::PointerEventData& eventData) {
  // Calling an empty std::function throws std::bad_function_call, so an unset callback has to end
  // here.
  if (!action) return;
  const Lister::Action call = action;
  call(eventData);
}

}  // namespace

void Lister::OnPointerDown(const engine::PointerEventData& eventData) { Forward(downAction, eventData); }

void Lister::OnPointerUp(const engine::PointerEventData& eventData) { Forward(upAction, eventData); }

void Lister::OnDrag(const engine::PointerEventData& eventData) { Forward(dragAction, eventData); }

void Lister::OnPointerExit(const engine::PointerEventData& eventData) { Forward(exitAction, eventData); }

// Later events are ignored until a callback is set again; the component itself stays on its
// object.
void Lister::Clear() {
  dragAction = nullptr;
  downAction = nullptr;
  upAction = nullptr;
  exitAction = nullptr;
}
