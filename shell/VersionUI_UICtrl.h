#pragma once
// The update prompt. It lies inactive in the scene as the second child of the
// canvas layer "TwoCanvas" until the version gate fills it (Init) and shows it.
// Update opens the store page of the build's settings; the address in the
// server's text is kept but never opened, since nothing vouches for it.

#include <string>

#include "engine/Fields.h"
#include "engine/Object.h"
#include "shell/SceneSingleton.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class VersionUI_UICtrl : public SceneSingleton<VersionUI_UICtrl> {
 public:
  // widgets (set in the scene)
  engine::Ref<engine::Text> VersionValue;  ///< the server's update notice
  engine::Ref<engine::Text> CurrVersion;   ///< "Version:{0}" with the installed version
  engine::Ref<engine::Text> Title;
  engine::Ref<engine::Text> Txt_SkipUpdates;  ///< caption of the skip button
  engine::Ref<engine::Text> Txt_Updates;      ///< caption of the update button
  engine::Ref<engine::Button> Btn_SkipUpdates;
  engine::Ref<engine::Button> Btn_Updates;
  std::string Android_url;  ///< the address after the notice's "$"; kept, never opened

  ENGINE_FIELDS(VersionUI_UICtrl, VersionValue, CurrVersion, Title, Txt_SkipUpdates, Txt_Updates, Btn_SkipUpdates,
                Btn_Updates)

  // prompt
  /// Fills and arms the prompt with the server's text: notice, "$", store address
  /// (further "$" parts ignored); the gate calls it before it shows the prompt.
  /// A later call fills it again; the buttons keep one listener each.
  void Init(const std::string& value);
  void SkipUpdates();  ///< the skip button: enters the game once, then destroys the prompt
  void Updates();      ///< the update button: opens the settings' store page; the prompt stays

 private:
  bool skipped_ = false;    ///< a second press before the deferred destroy must not enter again
  bool listening_ = false;  ///< the buttons' listeners are added by the first Init only
};
