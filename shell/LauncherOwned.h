#pragma once
// The managers that live on the launcher's own object. Asking a scene
// singleton of this list for its instance before the launcher has added it
// would create it on an object of its own, and the launcher's later add would
// then be a second copy that destroys the launcher's object. So
// SceneSingleton<T>::Instance() logs an error naming the manager when it has
// to create one of these on demand (and still creates it, so nothing crashes).
//
// The launcher adds each of them through Add<T>(); tests that have no launcher
// do the same on an object of their own, or MarkAdded<T>() to allow the
// on-demand creation. The marks are dropped by the test world's reset.

#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "shell/ShortTypeName.h"

class LauncherOwned {
 public:
  /// The manager names, in the launcher's order of adding them: first at its
  /// creation, then CargoLiftMgr, DroneMgr and TreasureBoxMgr when the game starts.
  static const std::vector<std::string>& Managers();

  // the list
  /// Puts another type on the list (tests; kept until the next reset).
  template <class T>
  static void Declare() {
    Declare(ShortTypeName<T>());
  }
  static void Declare(std::string typeName);
  static bool IsDeclared(std::string_view typeName);

  // adding
  /// Marks T as added, then adds it to the launcher's object.
  template <class T>
  static T& Add(engine::GameObject& launcher) {
    MarkAdded<T>();
    return launcher.AddComponent<T>();
  }
  template <class T>
  static void MarkAdded() {
    MarkAdded(ShortTypeName<T>());
  }
  static void MarkAdded(std::string typeName);
  static bool IsAdded(std::string_view typeName);

  /// Logs the error when a manager of the list is created on demand before its add.
  static void CheckOnDemandCreation(std::string_view typeName);

  /// Back to the fixed list, nothing added (the test world's reset).
  static void Reset();
};
