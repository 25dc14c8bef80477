#pragma once
// The game's entry, on the launcher's object: EnterGame shows the loading bar
// and starts the configuration load (once per run, whoever asks); the load's
// "GameEvent_StartToGame" builds the running game.

#include <any>
#include <functional>
#include <string>

#include "engine/Routine.h"
#include "shell/SceneSingleton.h"

class Game : public SceneSingleton<Game> {
 public:
  static constexpr const char* kAvatarTemplate = "Charactors/Players.json";
  static constexpr const char* kMusic = "Sounds/BGM.mp3";

  // game flow
  /// Enters the game: the loading bar and the configuration load. Acts once per
  /// run (the version gate or the update prompt's skip); later calls do nothing.
  void EnterGame();
  bool Entered() const { return entered_; }
  int EnterRequests() const { return enterRequests_; }  ///< every call of EnterGame, the ignored ones too
  /// "GameEvent_StartToGame": builds the running game; both arguments are ignored
  void StartToGame(const std::string& key, const std::any& udata);
  bool Started() const { return started_; }

  // map bundles (nothing starts a bundle load: floors come from the packaged resources)
  static std::string GetMapAsset(int floor);  ///< "maps/level<floor>.bundle"

  /// Tests of what comes before the game replace the load that entering starts
  /// (the loading bar and the configuration load); empty restores it. Reset with the world.
  static void SetLoadForTests(std::function<void()> load);

 private:
  engine::Routine StartLoad();

  bool entered_ = false;
  int enterRequests_ = 0;
  bool started_ = false;
};
