#include "engine/ComponentType.h"

#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine::detail {
namespace {

std::unordered_map<std::type_index, int>& ids() {
  static std::unordered_map<std::type_index, int> table;
  return table;
}

/// relations()[d][t]: whether class d is a t; rows grow as classes come.
std::vector<std::vector<std::int8_t>>& relations() {
  static std::vector<std::vector<std::int8_t>> table;
  return table;
}

}  // namespace

int TypeIdOf(const std::type_info& type) {
  auto& table = ids();
  return table.emplace(std::type_index(type), static_cast<int>(table.size())).first->second;
}

std::int8_t& TypeRelation(int dynamicType, int type) {
  auto& rows = relations();
  if (rows.size() <= static_cast<std::size_t>(dynamicType)) rows.resize(static_cast<std::size_t>(dynamicType) + 1);
  auto& row = rows[static_cast<std::size_t>(dynamicType)];
  if (row.size() <= static_cast<std::size_t>(type)) row.resize(static_cast<std::size_t>(type) + 1, -1);
  return row[static_cast<std::size_t>(type)];
}

}  // namespace engine::detail
