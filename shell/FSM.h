#pragma once
// A state machine of an owner of type T: a fixed set of states numbered 0, 1,
// 2, ... by their place in the array it was made from, the current one of
// which gets the owner's per-frame step, and a blackboard of named values.
// Made by Zel::FSMManager::Create, which shares it with the caller.
//
// Lifetime rules (a state may shut its own machine down inside its update,
// and the owner keeps calling into the machine in the same frame):
// - The registry and the owner share the machine, the machine holds its
//   states; every entry point holds the machine and the state it calls for the
//   length of the call, so a hook that makes the last holder let go frees
//   nothing until the hook has returned.
// - After ShutDown the state table and the blackboard are empty: GetState gives
//   nullptr, ChangeState logs the missing state, GetData gives defaults. The
//   current state and its id are kept, so OnUpdate still reaches that state.
// - The owner: a scene object or component is held by handle, so Owner() reads
//   nullptr once it is destroyed. A plain owner (a state-machine wrapper) is a
//   raw pointer: the wrapper holds the machine and its close step removes the
//   machine from the registry (DestroyFSM), after which the wrapper is the only
//   holder and the machine goes with it. A plain owner that may die without
//   that step must not own a machine.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "engine/Object.h"
#include "shell/FSMBase.h"
#include "shell/FSMState.h"
#include "shell/Variable.h"
#include "shell/VariableBase.h"

namespace Zel {

/// Logged as a plain message (not an error) when a change names no state.
inline constexpr const char* kMissingStateMessage = "要切换的状态不存在";

template <class T>
class FSM : public FSMBase {
 public:
  using StatePtr = std::shared_ptr<FSMState<T>>;

  static constexpr std::size_t kMaxStates = 128;  ///< ids are signed 8-bit

  /// `states[i]` gets the id i; a null entry leaves that id without a state.
  FSM(int id, T* owner, std::vector<StatePtr> states);
  ~FSM() override;

  // states
  StatePtr GetState(std::int8_t type) const;
  /// The current state's OnUpdate; nothing before the first change.
  void OnUpdate();
  /// Nothing when `newStateid` is the current id; otherwise as ChangeStateBySpecial.
  void ChangeState(std::int8_t newStateid);
  /// OnLeave of the current state, then OnEnter of the new one, even when it is
  /// the current one. A missing state logs kMissingStateMessage and changes nothing.
  void ChangeStateBySpecial(std::int8_t newStateid);
  void ShutDown() override;

  // blackboard: a key keeps the type of its first SetData; a set of another
  // type replaces the entry, a read as another type gives the default
  template <class TData>
  void SetData(const std::string& key, TData value);
  /// Text literals are stored as std::string, so GetData<std::string> reads them.
  void SetData(const std::string& key, const char* value) { SetData<std::string>(key, value); }
  /// The value under `key`, or TData{} (0, false, empty, nullptr) when absent.
  template <class TData>
  TData GetData(const std::string& key) const;

  // owner
  T* Owner() const;
  void SetOwner(T* owner);

 private:
  // Asked inside member bodies only, where T is complete.
  static constexpr bool ownerIsSceneObject() { return std::is_base_of_v<engine::Object, T>; }

  void letGo(FSMState<T>& state);

  StatePtr m_CurrState;                                             ///< kept by ShutDown
  std::map<std::int8_t, StatePtr> m_StateDic;                       ///< by id; emptied by ShutDown
  std::map<std::string, std::shared_ptr<VariableBase>> m_ParamDic;  ///< the blackboard
  T* m_Owner = nullptr;
  engine::Ref<engine::Object> m_OwnerRef;  ///< only for scene-object owners: tells whether m_Owner lives
};

// ---------------------------------------------------------------------------

template <class T>
FSM<T>::FSM(int id, T* owner, std::vector<StatePtr> states) : FSMBase(id) {
  SetOwner(owner);
  if (states.size() > kMaxStates) engine::Log::Error("FSM: more than 128 states given; the rest are dropped");
  for (std::size_t i = 0; i < states.size() && i < kMaxStates; ++i) {
    if (!states[i]) continue;
    states[i]->m_CurrFSM = this;
    m_StateDic[static_cast<std::int8_t>(i)] = std::move(states[i]);
  }
}

template <class T>
FSM<T>::~FSM() {
  // A state someone else still holds must not point at a freed machine.
  if (m_CurrState) letGo(*m_CurrState);
  for (auto& entry : m_StateDic) letGo(*entry.second);
}

template <class T>
void FSM<T>::letGo(FSMState<T>& state) {
  if (state.m_CurrFSM == this) state.m_CurrFSM = nullptr;
}

template <class T>
typename FSM<T>::StatePtr FSM<T>::GetState(std::int8_t type) const {
  const auto it = m_StateDic.find(type);
  return it == m_StateDic.end() ? nullptr : it->second;
}

template <class T>
void FSM<T>::OnUpdate() {
  // The state may remove this machine and its owner's hold on it from inside.
  const auto keepAlive = weak_from_this().lock();
  if (const StatePtr state = m_CurrState) state->OnUpdate();
}

template <class T>
void FSM<T>::ChangeState(std::int8_t newStateid) {
  if (newStateid == m_CurrStateType) return;
  ChangeStateBySpecial(newStateid);
}

template <class T>
void FSM<T>::ChangeStateBySpecial(std::int8_t newStateid) {
  const auto keepAlive = weak_from_this().lock();
  const StatePtr next = GetState(newStateid);
  if (!next) {
    engine::Log::Info(kMissingStateMessage);
    return;
  }
  if (const StatePtr previous = m_CurrState) previous->OnLeave();
  m_CurrStateType = newStateid;
  m_CurrState = next;
  next->OnEnter();
}

template <class T>
void FSM<T>::ShutDown() {
  const auto keepAlive = weak_from_this().lock();
  if (const StatePtr current = m_CurrState) current->OnLeave();
  // Over a copy: a hook may change the machine, and each state must live through its own hook.
  const auto states = m_StateDic;
  for (const auto& entry : states) entry.second->OnDestroy();
  for (auto& entry : m_StateDic)
    if (entry.second != m_CurrState) letGo(*entry.second);
  m_StateDic.clear();
  m_ParamDic.clear();
}

template <class T>
template <class TData>
void FSM<T>::SetData(const std::string& key, TData value) {
  const auto it = m_ParamDic.find(key);
  if (it != m_ParamDic.end()) {
    if (auto var = std::dynamic_pointer_cast<Variable<TData>>(it->second)) {
      var->Value = std::move(value);
      return;
    }
  }
  m_ParamDic[key] = std::make_shared<Variable<TData>>(std::move(value));
}

template <class T>
template <class TData>
TData FSM<T>::GetData(const std::string& key) const {
  const auto it = m_ParamDic.find(key);
  if (it == m_ParamDic.end()) return TData{};
  const auto var = std::dynamic_pointer_cast<Variable<TData>>(it->second);
  return var ? var->Value : TData{};
}

template <class T>
T* FSM<T>::Owner() const {
  if constexpr (ownerIsSceneObject())
    return m_OwnerRef ? m_Owner : nullptr;
  else
    return m_Owner;
}

template <class T>
void FSM<T>::SetOwner(T* owner) {
  m_Owner = owner;
  if constexpr (ownerIsSceneObject()) m_OwnerRef = engine::Ref<engine::Object>(owner);
}

}  // namespace Zel
