#pragma once
// What the registry knows of a state machine, whatever its owner's type.
//
// Machines are shared: the registry and the owner both hold one (std::shared_ptr),
// so neither can free it under the other. A hook may remove its own machine from
// the registry in the middle of an update; the machine then lives on for as long
// as its owner still holds it.

#include <cstdint>
#include <memory>

namespace Zel {

class FSMBase : public std::enable_shared_from_this<FSMBase> {
 public:
  FSMBase(const FSMBase&) = delete;
  FSMBase& operator=(const FSMBase&) = delete;
  virtual ~FSMBase() = default;

  /// The id the registry gave this machine; fixed at construction.
  int FSMId() const { return m_FSMId; }
  /// The id of the current state; -1 until the first change.
  std::int8_t CurrStateType() const { return m_CurrStateType; }

  /// Leaves the current state, destroys every state, empties the state table
  /// and the blackboard; keeps the current state and its id.
  virtual void ShutDown() = 0;

 protected:
  explicit FSMBase(int fsmId) : m_FSMId(fsmId) {}

  std::int8_t m_CurrStateType = -1;

 private:
  int m_FSMId;
};

}  // namespace Zel
