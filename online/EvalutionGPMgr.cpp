/*
 * Decides whether a trigger may emit the event that opens the rating prompt. Every trigger ends in
 * ShowEvalutionGP, which checks the stored finish flag and the day. The timer routine calls it on
 * later days, and triggers tied to a treasure box wait in a queue until
 * DoShowEvalutionAfterTreasureBox takes one out.
 */
#include "online/EvalutionGPMgr.h"

#include <algorithm>

#include "data/DayMgr.h"
#include "engine/Registry.h"
#include "shell/EventMgr.h"
#include "shell/PrefsConst.h"
#include "shell/PrefsMgr.h"
#include "shell/UIEventConst.h"

REGISTER_COMPONENT(EvalutionGPMgr)

namespace {

bool Finished() { return PrefsMgr::GetInt(PrefsConst::PPConst_EvalutionFinish, 0) > 0; }

}  // namespace

void EvalutionGPMgr::OnStarted() {
  if (DayMgr::Instance().IsFirstDay() || Finished()) return;
  timer_ = StartRoutine(IntervalPrompts());
}

engine::Routine EvalutionGPMgr::IntervalPrompts() {
  for (int i = 0; i < kIntervalPrompts; ++i) {
    co_await engine::WaitRealSeconds(kIntervalSeconds);
    ShowEvalutionGP(EvalutionGPOpenType::interval);
  }
}

void EvalutionGPMgr::ShowEvalutionGP(EvalutionGPOpenType t) {
  if (Finished()) return;
  if (DayMgr::Instance().IsFirstDay()) {
    const int shown = PrefsMgr::GetInt(PrefsConst::PPConst_EvalutionFirstDay, 0);
    const int bit = static_cast<int>(t);
    if ((shown & bit) != 0) return;
    // The bit is known to be clear, so adding sets it: with 1 and 4 stored (5), trigger 2 stores
    // 7, and a second 4 returns above.
    PrefsMgr::SetInt(PrefsConst::PPConst_EvalutionFirstDay, shown + bit);
  } else if (t != EvalutionGPOpenType::interval) {
    // Milestones count only on the install day; one queued earlier is dropped here.
    return;
  }
  EventMgr::Instance().Emit(UIEventConst::UIEvent_ShowEvaluationUI);
}

void EvalutionGPMgr::WaitToShowEvalutionAfterTreasureBox(EvalutionGPOpenType t) {
  auto& waiting = ShowEvalutionAfterTreasureBox;
  if (std::find(waiting.begin(), waiting.end(), t) == waiting.end()) waiting.push_back(t);
}

void EvalutionGPMgr::DoShowEvalutionAfterTreasureBox() {
  if (ShowEvalutionAfterTreasureBox.empty()) return;
  // One trigger is used per box; the rest wait for later boxes.
  const EvalutionGPOpenType t = ShowEvalutionAfterTreasureBox.front();
  ShowEvalutionAfterTreasureBox.erase(ShowEvalutionAfterTreasureBox.begin());
  ShowEvalutionGP(t);
}

void EvalutionGPMgr::FinishEvalution() {
  PrefsMgr::SetInt(PrefsConst::PPConst_EvalutionFinish, 1);
  StopRoutine(timer_);
  timer_ = {};
}
