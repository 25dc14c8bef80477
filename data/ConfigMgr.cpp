#include "data/ConfigMgr.h"

#include "engine/Registry.h"
#include "shell/StandInArgs.h"
#include "shell/StandInCalls.h"

REGISTER_COMPONENT(ConfigMgr)

void ConfigMgr::CheckGoodsAddData2(bool firstTime) {
  StandInCalls::Record("ConfigMgr::CheckGoodsAddData2", StandInArgs(firstTime));
}

MapCreator* ConfigMgr::GetMapCreator(const std::string& path, int playType) {
  StandInCalls::Record("ConfigMgr::GetMapCreator", StandInArgs(path, playType));
  return nullptr;
}
