#pragma once
// One state of a Zel::FSM<T>. Its hooks run only from the machine:
// OnEnter / OnLeave around every change, OnUpdate once per owner frame,
// OnDestroy once at shut-down. All are empty here.

namespace Zel {

template <class T>
class FSM;

template <class T>
class FSMState {
 public:
  FSMState(const FSMState&) = delete;
  FSMState& operator=(const FSMState&) = delete;
  virtual ~FSMState() = default;

  /// The machine that holds this state, or nullptr once it has let go of it
  /// (shut down, or gone). Inside a hook it is always the running machine.
  FSM<T>* CurrFSM() const { return m_CurrFSM; }

  // hooks, in slot order
  virtual void OnEnter() {}
  virtual void OnUpdate() {}
  virtual void OnLeave() {}
  virtual void OnDestroy() {}

 protected:
  FSMState() = default;

 private:
  friend class FSM<T>;

  FSM<T>* m_CurrFSM = nullptr;
};

}  // namespace Zel
