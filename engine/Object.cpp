#include "engine/Object.h"

#include "engine/IdMap.h"

namespace engine {
namespace {

// Never reset, not even by the test world: an id names one object for the
// whole process.
InstanceId gNextId = 1;

/// The live objects by id: neighbouring ids share a page, so the handles of
/// objects made together are looked up in the same few cache lines.
detail::IdMap<InstanceId, Object*>& liveTable() {
  static detail::IdMap<InstanceId, Object*> table;
  return table;
}

}  // namespace

Object::Object() : id_(gNextId++) { liveTable()[id_] = this; }

Object::~Object() { liveTable().Erase(id_); }

Object* Object::FindById(InstanceId id) {
  if (id <= 0) return nullptr;
  Object* const* object = liveTable().Find(id);
  return object == nullptr ? nullptr : *object;
}

std::size_t Object::LiveCount() { return liveTable().size(); }

}  // namespace engine
