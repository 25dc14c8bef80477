#pragma once
// Stand-in until the app shell is built: records its calls. The update prompt
// lies inactive in the scene as the second child of the canvas layer
// "TwoCanvas" until the version gate fills it and shows it.

#include <string>

#include "shell/SceneSingleton.h"

class VersionUI_UICtrl : public SceneSingleton<VersionUI_UICtrl> {
 public:
  // prompt
  /// Fills and arms the prompt with the server's text: notice, "$", store address
  void Init(const std::string& value);
  void SkipUpdates();  ///< the skip button: enters the game
  void Updates();      ///< the update button: opens the store page
};
