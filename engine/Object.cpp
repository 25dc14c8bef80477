#include "engine/Object.h"

#include <unordered_map>

namespace engine {
namespace {

// Never reset, not even by the test world: an id names one object for the
// whole process.
InstanceId gNextId = 1;

std::unordered_map<InstanceId, Object*>& liveTable() {
  static std::unordered_map<InstanceId, Object*> table;
  return table;
}

}  // namespace

Object::Object() : id_(gNextId++) { liveTable().emplace(id_, this); }

Object::~Object() { liveTable().erase(id_); }

Object* Object::FindById(InstanceId id) {
  auto& table = liveTable();
  auto it = table.find(id);
  return it == table.end() ? nullptr : it->second;
}

std::size_t Object::LiveCount() { return liveTable().size(); }

}  // namespace engine
