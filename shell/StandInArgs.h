#pragma once
// The argument texts of stand-in calls (StandInCalls::Record):
//   StandInCalls::Record("AiMgr::AddReception", StandInArgs(floor, post));  // "1, (2, 0, 3)"
// Each argument in a short form, joined by ", ": numbers in the engine's
// locale-independent forms, bools as true/false, texts as they are, vectors as
// "(x, y, z)", handles by their object's name ("none" once empty), record
// pointers as "record" or "none", pooled records and records by value by their
// type name, callbacks as "callback" or "none", lists as "[a, b]", payloads by
// their value when it is a text, int or bool ("none" when empty, else "payload").

#include <any>
#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "shell/ShortTypeName.h"

std::string StandInArg(bool value);
std::string StandInArg(int value);
std::string StandInArg(float value);
std::string StandInArg(double value);
std::string StandInArg(const std::string& value);
std::string StandInArg(const char* value);
std::string StandInArg(engine::Vector3 value);
std::string StandInArg(const std::any& value);
/// The name of a scene object, or of a component's object; "none" for nullptr.
std::string StandInObjectName(const engine::Object* object);

template <class E>
requires std::is_enum_v<E> std::string StandInArg(E value) { return StandInArg(static_cast<int>(value)); }

// Through the id, so that a handle to a type only declared here still reads.
template <class T>
std::string StandInArg(const engine::Ref<T>& handle) {
  return StandInObjectName(handle.id() != 0 ? engine::Object::FindById(handle.id()) : nullptr);
}

template <class T>
std::string StandInArg(const T* record) {
  return record != nullptr ? "record" : "none";
}

template <class T>
std::string StandInArg(const std::shared_ptr<T>& record) {
  return record ? ShortTypeName<T>() : "none";
}

template <class R, class... P>
std::string StandInArg(const std::function<R(P...)>& callback) {
  return callback ? "callback" : "none";
}

template <class T>
std::string StandInArg(const std::vector<T>& list) {
  std::string out = "[";
  for (std::size_t i = 0; i < list.size(); ++i) out += (i == 0 ? "" : ", ") + StandInArg(list[i]);
  return out + "]";
}

/// A record passed by value: its type name.
template <class T>
requires std::is_class_v<T> std::string StandInArg(const T&) { return ShortTypeName<T>(); }

template <class... A>
std::string StandInArgs(const A&... args) {
  std::string out;
  bool first = true;
  ((out += (first ? "" : ", ") + StandInArg(args), first = false), ...);
  return out;
}
