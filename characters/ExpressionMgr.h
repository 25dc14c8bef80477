#pragma once
// Paces the ambient talk bubbles: one game-wide slot that opens 10 s after start-up and
// 10 s after each line it grants; fixed lines are never paced. Picks the "talkNote" row.

#include "engine/Object.h"
#include "shell/SceneSingleton.h"

namespace engine {
class Camera;
}
struct talkNote;

class ExpressionMgr : public SceneSingleton<ExpressionMgr> {
 public:
  static constexpr float kSlotSeconds = 10;

  // pacing
  void Init();  ///< takes the main camera and starts the slot's timer; the launcher calls it once
  void OnFrame() override;
  bool IsCanShow() const { return isCanShow; }

  // lines
  /// A paced "talkNote" row for the code, or nullptr; `isTalk` is the asker's skip flag.
  const talkNote* ShowRandomExpression(int cond, int obj, int state, bool& isTalk);
  const talkNote* ShowMustExpression(int cond, int obj, int state);  ///< a row regardless of pacing, or nullptr

 private:
  bool isCanShow = false;  ///< the slot for an ambient line is open
  bool isGo = false;       ///< the timer runs
  float CurrTime = 0;      ///< seconds counted by the timer
  engine::Ref<engine::Camera> MainCamera;
};
