#pragma once
// What `school` does around the frame loop: where the player's data lives, the
// log server it talks to, the start scene, the status line, the watch for the
// start of the game and the two start buttons pressed for an unattended run.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/Object.h"

class Game;
class LoadingUI_UICtrl;

namespace app {

/// The start scene's store path.
inline constexpr const char* kStartScene = "AssetsPackage/Scenes/Start";
/// Game seconds within which "GameEvent_StartToGame" must come.
inline constexpr double kStartDeadlineSeconds = 60.0;

/// Where the installed resources lie relative to the executable's folder
/// (prefix/bin/school and prefix/share/school/assets).
inline constexpr const char* kInstalledAssets = "../share/school/assets";

/// The resource root: `given` when set, else the installed folder next to
/// `executable`, else an "assets" folder beside it (a build folder links one).
/// A root is a folder holding manifest.json; nothing, with `error` naming
/// where it looked, when there is none.
std::optional<std::filesystem::path> FindAssets(const std::optional<std::string>& given,
                                                const std::filesystem::path& executable, std::string& error);

/// Points the log server settings at `url` ("http://127.0.0.1:8080"): scheme,
/// host, and the port for the logs, the version query and the configuration.
/// False with `error` set for anything else.
bool UseLogServer(const std::string& url, std::string& error);

/// 64 bits from the operating system's entropy, for engine::Random at start:
/// every run, and so every new player, draws differently.
std::uint64_t EntropySeed();

/// Replaces the scene with the start scene; false (logged) when it cannot load.
bool LoadStartScene();

/// One line of the running game:
///   "time 12.00 s | frame 720 | money 1.5K | floor 1 | loading 40% | panels MainUI,FatherUI"
/// money as the main screen writes it, the loading screen's percentage while it
/// is up ("-" after), the open panels in the order they opened ("-" for none);
/// then the build of the floor and the main screen's measured and shown income
/// per second ("income 12/s shown 15/s", "-" before the screen opens).
std::string StatusLine();

/// Whether "GameEvent_StartToGame" has come in this run (searches the scene).
bool GameStarted();

/// What `school` checks after every frame of an unattended run. It searches the
/// scene only until it holds what it watches: once the game has started and the
/// loading screen has closed, a frame costs it two handle checks.
class StartWatch {
 public:
  /// pressBegin or skipFilm: press the loading screen's start button when it shows;
  /// skipFilm: the film's skip button too.
  StartWatch(bool pressBegin, bool skipFilm) : pressBegin_(pressBegin || skipFilm), skipFilm_(skipFilm) {}

  /// Presses the buttons that show. Once the screen has closed (it never comes
  /// back in a run) or the game started without one, it looks no more.
  void PressStartButtons();
  /// The game has not started and kStartDeadlineSeconds of game time have passed;
  /// false for good once the game has started.
  bool DeadlinePassed();

 private:
  bool Started();

  bool pressBegin_;
  bool skipFilm_;
  engine::Ref<Game> game_;
  bool started_ = false;
  engine::Ref<LoadingUI_UICtrl> loading_;
  bool loadingDone_ = false;  ///< the screen has closed, or the game started without one
};

}  // namespace app
