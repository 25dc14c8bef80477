#pragma once
// The registry of live state machines: hands out ids (1, 2, 3, ..., never
// reused in a run) and shuts machines down. It shares each machine with the
// caller of Create, so removing a machine here never frees it under its owner.

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "shell/FSM.h"
#include "shell/FSMBase.h"
#include "shell/FSMState.h"

namespace Zel {

class FSMManager {
 public:
  FSMManager() = default;
  FSMManager(const FSMManager&) = delete;
  FSMManager& operator=(const FSMManager&) = delete;

  /// A new machine with the next id, registered here; it enters no state.
  template <class T>
  std::shared_ptr<FSM<T>> Create(T* owner, std::vector<std::shared_ptr<FSMState<T>>> states);

  /// ShutDown of the machine with that id, which is forgotten; nothing when
  /// no such machine is registered. It is forgotten before its hooks run, so
  /// a hook that removes it again does nothing.
  void DestroyFSM(int id);
  /// ShutDown of every registered machine in id order, then empties the registry.
  void Dispose();

 private:
  int fsmId = 0;  ///< the last id handed out
  std::map<int, std::shared_ptr<FSMBase>> m_FSMDic;
};

template <class T>
std::shared_ptr<FSM<T>> FSMManager::Create(T* owner, std::vector<std::shared_ptr<FSMState<T>>> states) {
  ++fsmId;
  auto machine = std::make_shared<FSM<T>>(fsmId, owner, std::move(states));
  m_FSMDic[fsmId] = machine;
  return machine;
}

}  // namespace Zel
