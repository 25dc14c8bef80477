/*
 * Keeps the application's settings in one process-wide record that the static methods read and
 * write. The data path is worked out again on each query, so a later change of folder name or
 * environment still takes effect while no explicit path is set. Quitting is passed on to the
 * engine.
 */
#include "engine/Application.h"

#include <cstdlib>

#include "engine/Engine.h"

namespace engine {
namespace {

struct AppState {
  RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
  SystemLanguage language = SystemLanguage::English;
  std::string version = "1.0.0";
  std::filesystem::path dataPath;      ///< empty: the default
  std::string dataFolderName = "app";  ///< the executable names its own
  int sleepTimeout = 0;
};

AppState& state() {
  static AppState s;
  return s;
}

// Only absolute values count: an unset, empty or relative variable falls through to the next
// choice. With XDG_DATA_HOME "data", HOME "/home/u" and the name "app" the result is
// "/home/u/.local/share/app". The path is only composed; no folder is created here.
std::filesystem::path DefaultDataPath(const std::string& name) {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && *xdg == '/') return std::filesystem::path(xdg) / name;
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home == '/') return std::filesystem::path(home) / ".local" / "share" / name;
  return std::filesystem::current_path() / (name + "-data");
}

}  // namespace

RuntimePlatform Application::platform() { return state().platform; }
void Application::SetPlatform(RuntimePlatform platform) { state().platform = platform; }
bool Application::isMobilePlatform() {
  return state().platform == RuntimePlatform::Android || state().platform == RuntimePlatform::IPhonePlayer;
}

SystemLanguage Application::systemLanguage() { return state().language; }
void Application::SetSystemLanguage(SystemLanguage language) { state().language = language; }

const std::string& Application::version() { return state().version; }
void Application::SetVersion(std::string version) { state().version = std::move(version); }

std::filesystem::path Application::persistentDataPath() {
  auto& s = state();
  return s.dataPath.empty() ? DefaultDataPath(s.dataFolderName) : s.dataPath;
}
void Application::SetDataFolderName(std::string name) { state().dataFolderName = std::move(name); }
void Application::SetPersistentDataPath(std::filesystem::path path) { state().dataPath = std::move(path); }

int Application::sleepTimeout() { return state().sleepTimeout; }
void Application::SetSleepTimeout(int seconds) { state().sleepTimeout = seconds; }

void Application::Quit() { Engine::RequestQuit(); }

// Assigns over the one record, so a reference obtained from version() stays valid but then reads
// "1.0.0".
void Application::Reset() { state() = AppState{}; }

}  // namespace engine
