/*
 * Opens and closes one gate for ambient lines: OnFrame's timer opens it, a granted row closes it
 * and restarts the timer, and fixed lines go past it. Nothing opens before Init has started the
 * timer.
 */
#include "characters/ExpressionMgr.h"

#include "data/ConfigMgr.h"
#include "data/talkNote.h"
#include "engine/Camera.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/Time.h"

REGISTER_COMPONENT(ExpressionMgr)

namespace {

const talkNote* DrawRow(int cond, int obj, int state) {
  const ConfigMgr::Rows<talkNote>* rows = ConfigMgr::Instance().GetTalkNotes(cond, obj, state);
  if (rows == nullptr || rows->empty()) return nullptr;
  return (*rows)[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(rows->size())))];
}

}  // namespace

void ExpressionMgr::Init() {
  MainCamera = engine::Camera::main();
  isGo = true;
}

void ExpressionMgr::OnFrame() {
  if (!isGo) return;
  CurrTime += engine::Time::deltaTime();
  if (CurrTime < kSlotSeconds) return;
  CurrTime = 0;
  isCanShow = true;
  isGo = false;
}

const talkNote* ExpressionMgr::ShowRandomExpression(int cond, int obj, int state, bool& isTalk) {
  if (!isCanShow) return nullptr;
  // A lone asker granted a line at 10 s is turned away at its first request after 20 s, which
  // clears its flag but leaves the slot open, so its next request is granted.
  if (isTalk) {  // granted the last line it asked for: the next asker takes this slot
    isTalk = false;
    return nullptr;
  }
  const ConfigMgr::Rows<talkNote>* rows = ConfigMgr::Instance().GetTalkNotes(cond, obj, state);
  if (rows == nullptr || rows->empty()) return nullptr;  // an unknown code never closes the slot
  isCanShow = false;
  isGo = true;
  CurrTime = 0;
  isTalk = true;
  return (*rows)[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(rows->size())))];
}

const talkNote* ExpressionMgr::ShowMustExpression(int cond, int obj, int state) { return DrawRow(cond, obj, state); }
