/*
 * Registers a component whose event handler just writes one info log line.
 */
#include "world/studentAnimator.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"

REGISTER_COMPONENT(studentAnimator)

void studentAnimator::StartEvent() {
  // With a null parent, the fixed text is logged alone.
  const engine::GameObject* parent = gameObject().parentObject();
  engine::Log::Info(std::string("开始啦") + (parent == nullptr ? std::string() : parent->name()));
}
