#pragma once
// The base of a scene component that must already exist (the avatar): never
// created on demand. Instance is empty until the component's OnCreated has run
// and reads as empty again once its object is really destroyed. OnCreated
// keeps the object across scene loads; a second copy destroys its own object
// at the end of the frame. Subclasses that override OnCreated call this one first.

#include <type_traits>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Scene.h"

template <class T>
class SceneSingletonNoAutoCreate : public engine::Component {
 public:
  /// The registered instance; check it at every use.
  static inline engine::Ref<T> Instance;

  void OnCreated() override {
    static_assert(std::is_base_of_v<SceneSingletonNoAutoCreate<T>, T>,
                  "T must derive from SceneSingletonNoAutoCreate<T>");
    engine::Scene& scene = engine::Scene::Get();
    scene.DontDestroyOnLoad(gameObject());
    T* self = static_cast<T*>(this);
    if (T* live = Instance.Get(); live != nullptr && live != self) {
      scene.Destroy(gameObject());
      return;
    }
    Instance = self;
  }

 protected:
  SceneSingletonNoAutoCreate() = default;
};
