#include "shell/Game.h"

#include "engine/Registry.h"
#include "shell/StandInArgs.h"
#include "shell/StandInCalls.h"

REGISTER_COMPONENT(Game)

void Game::StartToGame(const std::string& key, const std::any& udata) {
  StandInCalls::Record("Game::StartToGame", StandInArgs(key, udata));
}

void Game::EnterGame() { StandInCalls::Record("Game::EnterGame"); }
