#pragma once
// Stand-in until the online services are built: records its calls.

#include "shell/SceneSingleton.h"

class InsertADMgr : public SceneSingleton<InsertADMgr> {
 public:
  // remote ad configuration
  bool CheckBoxAgain();  ///< a gift box offers a second opening for a video; false without a configuration
};
