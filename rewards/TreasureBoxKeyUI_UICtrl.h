#pragma once
// Stand-in until rewards, shop and timed events are built: nothing is asked of it yet, it is only opened.
// A panel: derives from engine::Component until the panel base UI_ctrl is in.

#include "engine/Component.h"

class TreasureBoxKeyUI_UICtrl : public engine::Component {};
