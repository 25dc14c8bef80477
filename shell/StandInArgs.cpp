/*
 * Builds the short text of one argument, picked by overload; compound values go through the
 * simpler overloads, so a vector's parts are formatted exactly like single floats.
 */
#include "shell/StandInArgs.h"

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/NumberText.h"

std::string StandInArg(bool value) { return value ? "true" : "false"; }
std::string StandInArg(int value) { return engine::NumberText::Int(value); }
std::string StandInArg(float value) { return engine::NumberText::Float(value); }
std::string StandInArg(double value) { return engine::NumberText::Double(value); }
std::string StandInArg(const std::string& value) { return value; }
// Constructing a std::string from a null pointer is undefined, so null becomes an empty text.
std::string StandInArg(const char* value) { return value != nullptr ? value : ""; }

std::string StandInArg(engine::Vector3 value) {
  return "(" + StandInArg(value.x) + ", " + StandInArg(value.y) + ", " + StandInArg(value.z) + ")";
}

std::string StandInArg(const std::any& value) {
  if (!value.has_value()) return "none";
  // any_cast matches the exact held type: a payload holding a float or a const char* falls through
  // to "payload".
  if (const auto* text = std::any_cast<std::string>(&value)) return *text;
  if (const auto* number = std::any_cast<int>(&value)) return StandInArg(*number);
  if (const auto* flag = std::any_cast<bool>(&value)) return StandInArg(*flag);
  return "payload";
}

std::string StandInObjectName(const engine::Object* object) {
  if (const auto* gameObject = dynamic_cast<const engine::GameObject*>(object)) return gameObject->name();
  if (const auto* component = dynamic_cast<const engine::Component*>(object)) return component->gameObject().name();
  return "none";
}
