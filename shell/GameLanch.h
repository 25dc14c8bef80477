#pragma once
// Stand-in for the launcher, the composition root built later: for now it only
// owns the object pool and forwards to it, recording each call
// ("GameLanch::DequeueClassObject" / "GameLanch::EnqueueClassObject", with the
// record's type name as the argument text) in StandInCalls.

#include "shell/ClassMgr.h"
#include "shell/SceneSingleton.h"
#include "shell/ShortTypeName.h"
#include "shell/StandInCalls.h"

class GameLanch : public SceneSingleton<GameLanch> {
 public:
  // object pool
  template <class T>
  Pooled<T> DequeueClassObject() {
    StandInCalls::Record("GameLanch::DequeueClassObject", ShortTypeName<T>());
    return classMgr.DequeueClassObject<T>();
  }
  template <class T>
  void EnqueueClassObject(Pooled<T> obj) {
    StandInCalls::Record("GameLanch::EnqueueClassObject", obj ? ShortTypeName(typeid(*obj)) : std::string());
    classMgr.EnqueueClassObject(std::move(obj));
  }

  ClassMgr classMgr;  ///< the one pool of the run
};
