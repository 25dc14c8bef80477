#pragma once
// Stand-in until the balloon mini-game is built: nothing is asked of it yet, it is only opened.
// A panel: derives from engine::Component until the panel base UI_ctrl is in.

#include "engine/Component.h"

class BallonClearanceUI_UICtrl : public engine::Component {};
