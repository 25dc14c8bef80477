/*
 * Passes contacts on to the touching object's own MapCreator: begin shows its area marker, end
 * hides it, and objects without one are ignored.
 */
#include "world/MapCreatorTrigger.h"

#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Registry.h"
#include "world/MapCreator.h"

REGISTER_COMPONENT(MapCreatorTrigger)

void MapCreatorTrigger::OnContactBegin(engine::Collider& other) {
  if (auto* slot = other.gameObject().GetComponent<MapCreator>()) slot->ShowHideAear(true);
}

void MapCreatorTrigger::OnContactEnd(engine::Collider& other) {
  if (auto* slot = other.gameObject().GetComponent<MapCreator>()) slot->ShowHideAear(false);
}
