#pragma once
// Stand-in until quests, tutorial, research and growth are built: only the fields used so far.
// The pooled payload of "UIEvent_CheckResearchTime": one tick of the running project.

struct ResearchData {
  int SurTime = 0;         ///< seconds left
  float Value = 0;         ///< elapsed / target, 0..1
  bool isSubTime = false;  ///< never set
};
