#pragma once
// Internal: type look-ups of components without a dynamic_cast per look-up.
// Every C++ class gets a dense integer id the first time it is asked about;
// whether components of class D are T's (T a base included) is learnt once
// per pair, from one dynamic_cast, and kept in a table. Then GetComponent<T>
// compares integers.

#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <vector>

namespace engine::detail {

/// The dense id of a C++ class (0, 1, 2, ... in the order first asked).
int TypeIdOf(const std::type_info& type);

/// Whether class `dynamicType` is a `type`: -1 not learnt yet, 0 no, 1 yes.
std::int8_t& TypeRelation(int dynamicType, int type);

/// The table behind TypeRelation, rows of `stride` entries; read inline on the hot path.
struct TypeTable {
  std::vector<std::int8_t> cells;
  std::size_t stride = 0;
  std::size_t rows = 0;
};
inline TypeTable gTypeTable;

inline std::int8_t& TypeRelationFast(int dynamicType, int type) {
  const auto d = static_cast<std::size_t>(dynamicType);
  const auto t = static_cast<std::size_t>(type);
  if (d < gTypeTable.rows && t < gTypeTable.stride) return gTypeTable.cells[d * gTypeTable.stride + t];
  return TypeRelation(dynamicType, type);
}

/// Which frame and contact hooks a class overrides, so the frame's passes and
/// the contact delivery skip the components that would only run the empty default.
enum HookBits : std::uint8_t {
  kHookFixedStep = 1,
  kHookFrame = 2,
  kHookLateFrame = 4,
  kHookImmediateGui = 8,
  kHookStarted = 16,  ///< not a hook: set in the scene's list once the component has started
  kHookContact = 32,  ///< OnContactBegin or OnContactEnd
  kAllHooks = kHookFixedStep | kHookFrame | kHookLateFrame | kHookImmediateGui | kHookContact,
};
void NoteHooks(int type, std::uint8_t hooks);
/// kAllHooks for a class never noted: it is called as before.
std::uint8_t HooksOf(int type);

template <class T>
int TypeIdOf() {
  static const int id = TypeIdOf(typeid(T));
  return id;
}

}  // namespace engine::detail
