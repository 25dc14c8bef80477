#pragma once
// A log server for tests: the host "logs.test" on the scripted transport,
// which takes every request with an empty 200 answer, and a player id that is
// a number, so that action and error logs go out and can be read back.

#include "data/ConfigMgr.h"
#include "engine/Http.h"
#include "shell/GameSettings.h"

namespace testing_world {

inline constexpr const char* kTestLogHost = "logs.test";
inline constexpr const char* kTestRoleId = "17672256001234";

inline void UseScriptedLogServer() {
  GameSettings settings = GameSettings::Get();
  settings.logServer.host = kTestLogHost;
  GameSettings::Set(settings);
  engine::Http::scripted()->SetHandler(
      [](const engine::HttpRequest&) { return engine::HttpResponse::Answer(200, ""); });
  ConfigMgr::Instance().RoleId = kTestRoleId;
}

}  // namespace testing_world
