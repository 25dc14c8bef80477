/*
 * Implements what a component can ask of its object and of the scheduler. SetEnabled turns a flag
 * change into a guarded hook call, while routines and delayed calls go to the shared Scheduler
 * under this component's instance id, which ties them to this host for stopping, cancelling and
 * querying. The name and transform come from the owner, so owner_ must be set before they are
 * used.
 */
#include "engine/Component.h"

#include <typeinfo>

#include "engine/Hooks.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }

const std::string& Component::name() const { return owner_->name(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  const bool wasActive = isActiveAndEnabled();
  enabled_ = enabled;
  const bool nowActive = isActiveAndEnabled();
  // The flag is already stored here; only the hook is withheld. On an inactive object both
  // readings are false, so toggling there sends nothing.
  if (!awake_ || wasActive == nowActive || IsDestroying()) return;
  if (nowActive) {
    detail::GuardHook("OnActivated", *this, [this] { OnActivated(); });
  } else {
    detail::GuardHook("OnDeactivated", *this, [this] { OnDeactivated(); });
  }
}

std::string Component::typeName() const {
  if (const ComponentType* t = ComponentRegistry::FindByType(typeid(*this))) return t->name;
  return typeid(*this).name();
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!owner_->activeInHierarchy() || owner_->IsDestroying()) {
    Log::Error("StartRoutine: the object \"" + owner_->name() + "\" is inactive; the routine was not started");
    return {};
  }
  return RoutineHandle(detail::Scheduler::Get().Start(GetInstanceID(), std::move(routine)));
}

void Component::StopRoutine(const RoutineHandle& routine) {
  if (routine.id() != 0) detail::Scheduler::Get().Stop(routine.id());
}

void Component::StopAllRoutines() { detail::Scheduler::Get().StopHost(GetInstanceID()); }

void Component::Invoke(std::string name, double delaySeconds, std::function<void()> call) {
  detail::Scheduler::Get().Invoke(GetInstanceID(), std::move(name), delaySeconds, 0, std::move(call));
}

void Component::InvokeRepeating(std::string name, double delaySeconds, double rateSeconds, std::function<void()> call) {
  // Written as a negation so that NaN is refused too. A rate of 0 is what Invoke passes for a
  // single call.
  if (!(rateSeconds > 0)) {
    Log::Error("InvokeRepeating: the rate of \"" + name + "\" must be positive");
    return;
  }
  detail::Scheduler::Get().Invoke(GetInstanceID(), std::move(name), delaySeconds, rateSeconds, std::move(call));
}

void Component::CancelInvoke(std::string_view name) {
  // To the scheduler an empty name stands for all of the host's calls, as the overload without a
  // name relies on, so it must not get through from here.
  if (name.empty()) return;
  detail::Scheduler::Get().Cancel(GetInstanceID(), name);
}

void Component::CancelInvoke() { detail::Scheduler::Get().Cancel(GetInstanceID(), {}); }

bool Component::IsInvoking(std::string_view name) const {
  return !name.empty() && detail::Scheduler::Get().IsInvoking(GetInstanceID(), name);
}

bool Component::IsInvoking() const { return detail::Scheduler::Get().IsInvoking(GetInstanceID(), {}); }

}  // namespace engine
