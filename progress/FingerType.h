#pragma once
// Stand-in until quests, tutorial, research and growth are built.
// The tutorial pointer images: the payload of "UIEvent_ShowFinger" and "UIEvent_HideFinger".

#include <cstdint>

enum class FingerType : std::int32_t {
  ConfirmFinger = 0,
  CancelFinger = 1,
  LvUpFinger = 2,
  MoveDownFinger = 3,
  MoveUpFinger = 4,
  SelectFinger = 5,
  AttackFinger = 6,
  BalloonAttackFinger = 7,
  MoveFinger = 8,
  StudentFinger = 9,
};
