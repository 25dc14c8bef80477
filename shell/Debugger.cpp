/*
 * The three levels share one Write, so the platform test stands in a single place and they differ
 * just in the log type they pass.
 */
#include "shell/Debugger.h"

#include "engine/Application.h"
#include "engine/Log.h"

namespace {

bool OnPhone() {
  const engine::RuntimePlatform platform = engine::Application::platform();
  return platform == engine::RuntimePlatform::Android || platform == engine::RuntimePlatform::IPhonePlayer;
}

void Write(engine::LogType type, std::string_view message) {
  // Tested inside the call, so callers still build their message text on phones.
  if (OnPhone()) return;
  engine::Log::Write(type, message);
}

}  // namespace

void Debugger::Log(std::string_view message) { Write(engine::LogType::Log, message); }

void Debugger::LogWarning(std::string_view message) { Write(engine::LogType::Warning, message); }

void Debugger::LogError(std::string_view message) { Write(engine::LogType::Error, message); }
