#pragma once
// Stand-in until the school world is built: the floors' cargo lifts, added to
// the launcher's object when the game starts. Nothing calls it yet.

#include "shell/SceneSingleton.h"

class CargoLiftMgr : public SceneSingleton<CargoLiftMgr> {};
