#pragma once
// Checked readers of bus payloads. A payload that is empty or of another type
// reads as absent (nullptr or nullopt); the type must match exactly (an int is
// no double). Arrays travel as std::vector<std::any> in the order that the key
// documents. Raisers and listeners of a key go through these, never a blind
// std::any_cast.

#include <any>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/Object.h"

/// The payload as a T, or nullptr.
template <class T>
const T* PayloadAs(const std::any& udata) {
  return std::any_cast<T>(&udata);
}

// arrays
/// The array of an array payload, or nullptr.
const std::vector<std::any>* PayloadArray(const std::any& udata);
/// Element `index` of an array payload, or nullptr when not an array or too short.
const std::any* PayloadElement(const std::any& udata, std::size_t index);
/// Element `index` of an array payload as a T, or nullptr.
template <class T>
const T* PayloadAt(const std::any& udata, std::size_t index) {
  const std::any* element = PayloadElement(udata, index);
  return element != nullptr ? PayloadAs<T>(*element) : nullptr;
}

// scene objects (they travel only as engine::Ref<T>)
/// The live target of an engine::Ref<T> payload, or nullptr (absent, another type, or destroyed).
template <class T>
T* PayloadRef(const std::any& udata) {
  const auto* ref = PayloadAs<engine::Ref<T>>(udata);
  return ref != nullptr ? ref->Get() : nullptr;
}

// texts ("text" is std::string; a literal or std::string_view reads as text too)
std::optional<std::string> PayloadText(const std::any& udata);
/// For keys that carry "text or integer": text as it is, an int in decimal.
std::optional<std::string> PayloadTextOrInt(const std::any& udata);
/// For keys that carry "text or integer": an int as it is, or a text holding a whole
/// decimal integer (surrounding spaces and a leading sign allowed; "12a" is absent).
std::optional<int> PayloadIntOrText(const std::any& udata);
