#pragma once
// Stand-in until quests, tutorial, research and growth are built: nothing is asked of it yet, it is only opened.
// A panel: its controller derives from the panel base UI_ctrl.

#include "shell/UI_ctrl.h"

class FingerUI_UICtrl : public UI_ctrl {};
