#include "world/MapCreator.h"

#include "data/DClassRoom.h"
#include "engine/NumberText.h"
#include "engine/Registry.h"

REGISTER_COMPONENT(MapCreator)

std::string MapCreator::GetClassPath() const {
  if (ClassRoom == nullptr) return {};
  const std::string floor = engine::NumberText::Int(ClassRoom->floor);
  return "Floor_" + floor + "/_" + floor + "_0" + engine::NumberText::Int(ClassRoom->id) + "_001";
}
