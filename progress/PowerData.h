#pragma once
// Stand-in until quests, tutorial, research and growth are built: only the fields used so far.
// An energy orb or gold pickup not yet picked up, saved with its floor.

#include "engine/Fields.h"
#include "engine/Math.h"

struct PowerData {
  float x = 0, y = 0, z = 0;  ///< world position
  int PowerIndex = 0;

  void SetPos(float px, float py, float pz) {
    x = px;
    y = py;
    z = pz;
  }
  engine::Vector3 GetVector3() const { return {x, y, z}; }

  ENGINE_FIELDS(PowerData, x, y, z, PowerIndex)
};
