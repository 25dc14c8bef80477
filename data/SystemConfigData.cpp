#include "data/SystemConfigData.h"

#include <string>

#include "engine/Json.h"
#include "engine/Log.h"

bool SystemConfigData::Load(std::string_view text, std::string_view fileName, SystemConfigData& out) {
  out = SystemConfigData{};
  std::string error;
  if (engine::ParseJson(text, out, &error)) return true;
  // ParseJson leaves `out` untouched on failure, so the defaults stay whole.
  engine::Log::Error("SystemConfigData: cannot read '" + std::string(fileName) + "', defaults kept: " + error);
  return false;
}
