#pragma once
// When to ask for a store rating. On the install day each milestone prompts
// once (remembered across restarts); on later days a timer prompts three times,
// 240 s of real time apart, so a changed game speed does not hurry it. Once the
// player went to the store page nothing prompts again.
//
// A component on a start-scene object (nothing creates it); a second copy
// destroys its own object.

#include <cstdint>
#include <vector>

#include "engine/Routine.h"
#include "shell/SceneSingletonNoAutoCreate.h"

/// The triggers; the values are also bit flags of "PPConst_EvalutionFirstDay".
enum class EvalutionGPOpenType : std::int32_t {
  firstDayGuideFinish = 1,      ///< special event "4" closed
  firstDayShopFirstClosed = 2,  ///< the shop closed
  firstDayKeySelected = 4,      ///< a box opened with a key, once its reward dialog is taken
  interval = 8,                 ///< the later-day timer
};

class EvalutionGPMgr : public SceneSingletonNoAutoCreate<EvalutionGPMgr> {
 public:
  static constexpr double kIntervalSeconds = 240;  ///< real seconds between timer prompts
  static constexpr int kIntervalPrompts = 3;

  /// Triggers waiting for the next treasure-box reward dialog, no duplicates; for this run only.
  std::vector<EvalutionGPOpenType> ShowEvalutionAfterTreasureBox;

  void OnStarted() override;

  // prompting
  /// Asks for the prompt for trigger `t`.
  void ShowEvalutionGP(EvalutionGPOpenType t);
  /// Queues `t` for the next box reward dialog unless it is queued already.
  void WaitToShowEvalutionAfterTreasureBox(EvalutionGPOpenType t);
  /// The box reward dialog was taken: prompts for the first queued trigger, if any.
  void DoShowEvalutionAfterTreasureBox();
  /// Ends the prompting for good.
  void FinishEvalution();

 private:
  engine::Routine IntervalPrompts();

  engine::RoutineHandle timer_;  ///< the later-day timer, while it runs
};
