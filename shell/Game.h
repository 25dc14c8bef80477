#pragma once
// Stand-in until the app shell is built: records its calls.

#include <any>
#include <string>

#include "shell/SceneSingleton.h"

class Game : public SceneSingleton<Game> {
 public:
  // game flow
  /// Enters the game: the loading screen and the configuration load; once per run (version gate or update prompt)
  void EnterGame();
  /// "GameEvent_StartToGame": builds the running game; both arguments are ignored
  void StartToGame(const std::string& key, const std::any& udata);
};
