/*
 * Tracks by type name which managers the launcher has to add and which are already marked as
 * added. CheckOnDemandCreation combines the two and logs only for a name that is declared but not
 * marked.
 */
#include "shell/LauncherOwned.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace {

struct LauncherState {
  std::vector<std::string> extra;  ///< declared by tests
  std::vector<std::string> added;
};

LauncherState& state() {
  // Built on the first call, so it is ready even for a caller that runs during static
  // initialisation.
  static LauncherState s;
  return s;
}

bool Holds(const std::vector<std::string>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

ENGINE_FRAME_HOOK(engine::FramePhase::Reset, 0, "LauncherOwned", [] { LauncherOwned::Reset(); })

const std::vector<std::string>& LauncherOwned::Managers() {
  static const std::vector<std::string> kManagers = {
      // added when the launcher is created
      "ResMgr",
      "EffectMgr",
      "SoundMgr",
      "DayMgr",
      "AdMgr",
      "InsertADMgr",
      "EventMgr",
      "LevelMgr",
      "UI_manager",
      "UIEventMgr",
      "QuestMgr",
      "ExpressionMgr",
      "Game",
      // added when the game starts
      "CargoLiftMgr",
      "DroneMgr",
      "TreasureBoxMgr",
  };
  return kManagers;
}

void LauncherOwned::Declare(std::string typeName) {
  // Looks in the fixed list as well as the declared names, so extra never holds a duplicate.
  if (IsDeclared(typeName)) return;
  state().extra.push_back(std::move(typeName));
}

bool LauncherOwned::IsDeclared(std::string_view typeName) {
  return Holds(Managers(), typeName) || Holds(state().extra, typeName);
}

void LauncherOwned::MarkAdded(std::string typeName) {
  if (IsAdded(typeName)) return;
  state().added.push_back(std::move(typeName));
}

bool LauncherOwned::IsAdded(std::string_view typeName) { return Holds(state().added, typeName); }

void LauncherOwned::CheckOnDemandCreation(std::string_view typeName) {
  // "DayMgr" is logged until it is marked; "Lister", on neither list, passes silently unless a
  // test declares it.
  if (!IsDeclared(typeName) || IsAdded(typeName)) return;
  engine::Log::Error("SceneSingleton: " + std::string(typeName) + " was asked for before the launcher added it");
}

// Empties both lists at once, so a mark from one test cannot silence the error in the next. The
// fixed names live outside this state and stay declared.
void LauncherOwned::Reset() { state() = LauncherState{}; }
