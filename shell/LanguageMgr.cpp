#include "shell/LanguageMgr.h"

#include "engine/Registry.h"
#include "shell/StandInArgs.h"
#include "shell/StandInCalls.h"

REGISTER_COMPONENT(LanguageMgr)

std::string LanguageMgr::GetString(int key) {
  StandInCalls::Record("LanguageMgr::GetString", StandInArgs(key));
  return "Not Found";  // what the manager gives for a key it has no text of
}
