#pragma once
// Small helpers the school world's panels share: widget look-ups by child
// object and the "{0}".."{9}" texts of the language table.

#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Scene.h"

namespace panel_text {

/// `pattern` with each "{i}" replaced by the i-th value; other braces stay as they are.
inline std::string Format(std::string_view pattern, const std::vector<std::string>& values) {
  std::string out;
  out.reserve(pattern.size() + 16);
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const bool slot = pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}' && pattern[i + 1] >= '0' &&
                      pattern[i + 1] <= '9';
    const auto index = slot ? static_cast<std::size_t>(pattern[i + 1] - '0') : values.size();
    if (index < values.size()) {
      out += values[index];
      i += 2;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

/// The component T on `object`; empty for no object.
template <class T>
engine::Ref<T> WidgetOf(engine::GameObject* object) {
  return object != nullptr ? engine::Ref<T>(object->GetComponent<T>()) : engine::Ref<T>();
}

/// The live T of the scene without making one; nullptr when there is none (panels made outside a running game).
template <class T>
T* Existing() {
  return engine::Scene::Get().FindObjectOfType<T>(true);
}

inline void SetActive(engine::GameObject* object, bool active) {
  if (object != nullptr) object->SetActive(active);
}

}  // namespace panel_text
