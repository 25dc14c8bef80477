#pragma once
// The effect pool: shows a named visual effect (the template
// "Effect/<name>") at a world position for a while, then hides it and keeps
// the instance for the next show of that name. Instances are never destroyed
// by the pool; an effect grows to as many instances as were ever shown at once.
//
// The timed return of a shown effect is a routine hosted on the pool itself,
// so no other manager stopping its routines (the loading screen stops the
// quest manager's) can leave an effect showing for good. Instances are held as
// handles: one destroyed by someone else (the object it was moved under went)
// is never handed out again, and its return does not touch it.

#include <deque>
#include <functional>
#include <map>
#include <string>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "shell/SceneSingleton.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class EffectMgr : public SceneSingleton<EffectMgr> {
 public:
  static constexpr const char* kPoolName = "EffectPool";  ///< the child of the manager's object new instances go under

  // showing
  /// Shows `effName` at the world position `pos` for `BackTime` seconds of game
  /// time, then hides it, returns it to the pool and calls `action` (optional).
  /// The instance, active and placed; empty when its template is missing.
  engine::Ref<engine::GameObject> ShowEff(const std::string& effName, engine::Vector3 pos, float BackTime,
                                          std::function<void()> action = {});
  /// ShowEff without callback, then the instance moves under the top interface
  /// layer (UI_manager::ThreeCanvas) keeping its local pose, at local position zero.
  void ShowEffToUI(const std::string& effName, engine::Vector3 pos, float BackTime);
  /// A new instance of the template "Effect/<name>" under EffectPool (not pooled).
  engine::Ref<engine::GameObject> ShowObj(const std::string& name);

  void OnCreated() override;

 private:
  /// Takes the oldest live hidden instance of `effName`, else makes one.
  engine::Ref<engine::GameObject> TakeInstance(const std::string& effName);
  engine::Routine BackEff(engine::Ref<engine::GameObject> eff, std::string effName, engine::Vector3 pos, float backTime,
                          std::function<void()> action);

  std::map<std::string, std::deque<engine::Ref<engine::GameObject>>> effDic;  ///< hidden instances, oldest first
  engine::Ref<engine::Transform> EffectPool;
};
