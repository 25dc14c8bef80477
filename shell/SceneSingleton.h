#pragma once
// The base of every manager that is a component on a scene object. Reach it
// with SceneSingleton<T>::Instance() (or T::Instance()):
//   1. the registered instance while it lives;
//   2. else the first live, active T in the scene, which becomes the registered one;
//   3. else a new object named after T (ShortTypeName: the registry's name, else
//      the C++ name without namespaces) carrying a new T, kept across scene loads.
// A manager the launcher adds to its own object (LauncherOwned) that has to be
// created in step 3 before the launcher added it logs an error naming it.
//
// OnCreated keeps the object across scene loads and registers the component;
// a second copy (created while another lives) destroys its own object at the
// end of the frame instead. Subclasses that override OnCreated call this one
// first. The instance is held as a handle, so it reads as empty once its
// object is really destroyed (at the end of that frame); nothing else resets it.

#include <type_traits>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "shell/LauncherOwned.h"
#include "shell/ShortTypeName.h"

template <class T>
class SceneSingleton : public engine::Component {
 public:
  /// The live instance, found or created; never empty.
  static T& Instance();

  void OnCreated() override;

 protected:
  SceneSingleton() = default;

 private:
  static inline engine::Ref<T> _instance;
};

template <class T>
T& SceneSingleton<T>::Instance() {
  static_assert(std::is_base_of_v<SceneSingleton<T>, T>, "T must derive from SceneSingleton<T>");
  if (T* live = _instance.Get()) return *live;
  engine::Scene& scene = engine::Scene::Get();
  if (T* found = scene.FindObjectOfType<T>()) {
    _instance = found;
    return *found;
  }
  const std::string name = ShortTypeName<T>();
  LauncherOwned::CheckOnDemandCreation(name);
  engine::GameObject& object = scene.CreateObject(name);
  scene.DontDestroyOnLoad(object);
  T& created = object.AddComponent<T>();
  _instance = &created;  // OnCreated registered it already, unless an override skipped the base
  return created;
}

template <class T>
void SceneSingleton<T>::OnCreated() {
  engine::Scene& scene = engine::Scene::Get();
  scene.DontDestroyOnLoad(gameObject());
  T* self = static_cast<T*>(this);
  if (T* live = _instance.Get(); live != nullptr && live != self) {
    scene.Destroy(gameObject());
    return;
  }
  _instance = self;
}
