#pragma once
// Stand-in until rewards, shop and timed events are built: nothing is asked of it yet, it is only opened.
// A panel: its controller derives from the panel base UI_ctrl.

#include "shell/UI_ctrl.h"

class TreasureBoxKeyUI_UICtrl : public UI_ctrl {};
