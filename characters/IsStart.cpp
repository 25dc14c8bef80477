/*
 * Succeeds while the shared start object resolves to something, otherwise fails.
 */
#include "characters/IsStart.h"

engine::TaskStatus IsStart::OnUpdate() {
  return StartObject.value().Get() != nullptr ? engine::TaskStatus::Success : engine::TaskStatus::Failure;
}
