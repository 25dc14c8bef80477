#pragma once
// The classroom cutscene overlay ("GUI/UIEffect/<diploma animation>"), made by
// a teacher desk's slot when the desk is completed and shown when the camera
// arrives. It plays its clip "Hor" (landscape) or "Ver" (portrait), then sends
// the camera back to the avatar and destroys itself at once: the camera's
// completion callback is a static, as the overlay is gone when it runs.

#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Object.h"

namespace engine {
class Animation;
class Text;
}  // namespace engine

class ClassroomAnimUI : public engine::Component {
 public:
  static constexpr float kTailSeconds = 1;        ///< played after the clip's length
  static constexpr float kCameraBackSeconds = 2;  ///< handed to the camera's return (it ignores it)
  static constexpr int kLabelFontSize = 90;       ///< in languages other than the two Chinese ones

  engine::Ref<engine::Animation> animation;
  float clipLength = 0;  ///< seconds: the default clip's length + kTailSeconds
  float currTime = 0;    ///< seconds played
  bool isDo = false;     ///< playing
  bool isHor = true;     ///< landscape interface when made
  // set in the overlay's template
  int LanguageID = 0;  ///< text key of the two labels
  engine::Ref<engine::Text> text1;
  engine::Ref<engine::Text> text2;

  void OnCreated() override;
  void OnStarted() override;
  void OnFrame() override;

  /// The camera is back on the avatar: the interface shows and the camera follows again.
  static void CloseVideoMode();

  ENGINE_FIELDS(ClassroomAnimUI, LanguageID, text1, text2)
};
