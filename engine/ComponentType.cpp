/*
 * Holds the process-wide tables behind component type look-ups: class to dense id, id to hook
 * mask, and a flat grid of class pairs. The id indexes the other two, so it stays fixed once
 * given, and both tables grow when a larger id turns up.
 */
#include "engine/ComponentType.h"

#include <algorithm>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine::detail {
namespace {

std::unordered_map<std::type_index, int>& ids() {
  static std::unordered_map<std::type_index, int> table;
  return table;
}

std::vector<std::uint8_t>& hookTable() {
  static std::vector<std::uint8_t> table;
  return table;
}

}  // namespace

void NoteHooks(int type, std::uint8_t hooks) {
  if (type < 0) return;
  auto& table = hookTable();
  const auto t = static_cast<std::size_t>(type);
  // Ids skipped by the growth count as overriding all hooks until they are noted, so no hook is
  // missed.
  if (t >= table.size()) table.resize(t + 1, std::uint8_t{kAllHooks});
  table[t] = hooks;
}

std::uint8_t HooksOf(int type) {
  const auto& table = hookTable();
  const auto t = static_cast<std::size_t>(type);
  return type >= 0 && t < table.size() ? table[t] : std::uint8_t{kAllHooks};
}

int TypeIdOf(const std::type_info& type) {
  auto& table = ids();
  // The size is read before the insert, so the first class gets 0 and the next 1; a known class
  // keeps its id.
  return table.emplace(std::type_index(type), static_cast<int>(table.size())).first->second;
}

std::int8_t& TypeRelation(int dynamicType, int type) {
  TypeTable& table = gTypeTable;
  const auto d = static_cast<std::size_t>(dynamicType);
  const auto t = static_cast<std::size_t>(type);
  // Columns grow first because the row resize below uses the stride. With stride 64, class 64
  // widens the rows to 128, and each old row is copied to its new offset.
  if (t >= table.stride) {
    // Wider rows: room for the classes still to come, so this happens rarely.
    const std::size_t stride = std::max<std::size_t>(2 * table.stride, std::max<std::size_t>(t + 1, 64));
    std::vector<std::int8_t> cells(table.rows * stride, -1);
    for (std::size_t r = 0; r < table.rows; ++r)
      std::copy_n(table.cells.begin() + static_cast<std::ptrdiff_t>(r * table.stride), table.stride,
                  cells.begin() + static_cast<std::ptrdiff_t>(r * stride));
    table.cells = std::move(cells);
    table.stride = stride;
  }
  if (d >= table.rows) {
    table.rows = std::max(d + 1, 2 * table.rows);
    table.cells.resize(table.rows * table.stride, -1);
  }
  // A later growth of the table invalidates this reference, so use it at once.
  return table.cells[d * table.stride + t];
}

}  // namespace engine::detail
