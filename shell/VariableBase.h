#pragma once
// A named value of a state machine's blackboard, typed at run time.

#include <cstdint>
#include <typeindex>

namespace Zel {

class VariableBase {
 public:
  virtual ~VariableBase() = default;

  /// Holders counted by Retain; the typed values' Alloc starts it at 1.
  std::uint8_t ReferenceCount() const { return m_ReferenceCount; }
  void Retain() { ++m_ReferenceCount; }  ///< wraps at 256, as the byte it is

  /// The C++ type of the value.
  virtual std::type_index Type() const = 0;

 private:
  std::uint8_t m_ReferenceCount = 0;
};

}  // namespace Zel
