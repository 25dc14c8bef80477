#pragma once
// Stand-in until the school world is built: nothing is asked of it yet, it is only opened.
// A panel: its controller derives from the panel base UI_ctrl.

#include "shell/UI_ctrl.h"

class ChangeSceneUI_UICtrl : public UI_ctrl {};
