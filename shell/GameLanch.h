#pragma once
// The launcher: the composition root on the start scene's launcher object. Its
// creation adds the core managers to its own object in a fixed order, owns the
// state-machine registry and the type-keyed pool, hooks the engine's log so
// that errors reach the maker's error log, and adds Game last. Its start asks
// for the version gate, which runs at most once per run however many ask.

#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Routine.h"
#include "shell/ClassMgr.h"
#include "shell/FSMManager.h"
#include "shell/SceneSingleton.h"

class GameLanch : public SceneSingleton<GameLanch> {
 public:
  // engine hooks
  void OnCreated() override;  ///< the managers in their order, the pool, the log hook, Game
  void OnStarted() override;  ///< asks for the version gate from a routine
  void OnDestroyed() override;

  // start-up
  /// The consent panel's hand-over ("true": just agreed, "false": agreed earlier):
  /// forwards the value to the platform, then asks for the version gate.
  void InitSDKAndStartGame(const std::string& value);
  bool GateStarted() const { return gateStarted_; }
  /// Every consent value handed over in this run, in order.
  const std::vector<std::string>& ConsentValues() const { return consentValues_; }

  /// The engine's log hook: posts errors and exceptions to the maker's error
  /// log, dropping an immediate repeat of the last posted text.
  void LogCallBack(const std::string& condtion, const std::string& stackTrace, engine::LogType type);

  // state machines
  template <class T>
  std::shared_ptr<Zel::FSM<T>> CreateFSM(T* owner, std::vector<std::shared_ptr<Zel::FSMState<T>>> states) {
    return fSMManager->Create<T>(owner, std::move(states));
  }
  void RemoveFSM(int id) { fSMManager->DestroyFSM(id); }

  // object pool
  template <class T>
  Pooled<T> DequeueClassObject() {
    return classMgr->DequeueClassObject<T>();
  }
  template <class T>
  void EnqueueClassObject(Pooled<T> obj) {
    classMgr->EnqueueClassObject(std::move(obj));
  }

  // dormant: nothing in the game starts these
  /// Reads "package_name.bytes" from the packaged resources and sets the channel by that name.
  engine::Routine InitPackageName();
  engine::Routine CheckAndDownload();  ///< ends at once

  std::unique_ptr<Zel::FSMManager> fSMManager;  ///< the run's state machines
  std::unique_ptr<ClassMgr> classMgr;           ///< the run's pool of event payloads
  std::string msg;                              ///< the last error text posted by the log hook

 private:
  void AskForGate();
  engine::Routine StartGate();

  bool gateStarted_ = false;
  std::vector<std::string> consentValues_;
  int logToken_ = 0;
};
