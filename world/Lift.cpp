/*
 * Writes Floor into the label under the child "text" once, at creation, so a later change of Floor
 * alone is not displayed.
 */
#include "world/Lift.h"

#include "engine/Effects.h"
#include "engine/GameObject.h"
#include "engine/NumberText.h"
#include "engine/Registry.h"
#include "engine/Transform.h"

REGISTER_COMPONENT(Lift)

void Lift::OnCreated() {
  const engine::Transform* child = transform().Find("text");
  Text = child == nullptr ? nullptr : child->gameObject().GetComponent<engine::Label3D>();
  if (engine::Label3D* label = Text.Get()) label->text = engine::NumberText::Int(Floor);
}
