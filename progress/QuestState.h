#pragma once
// Stand-in until quests, tutorial, research and growth are built.
// A quest's dialogue moment (first element of "UIEvent_ShowFatherUI").

#include <cstdint>

enum class QuestState : std::int32_t { None = 0, Start = 1, End = 2 };
