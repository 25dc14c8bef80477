#pragma once
// The frame-rate label of the developer overlay: frames counted over each
// half second of real time, shown at the bottom left.

#include <string>
#include "engine/Component.h"

#include "engine/DevGui.h"

class show_fps : public engine::Component {
 public:
  float time_delta = 0.5f;  ///< real seconds a measurement spans
  float prev_time = 0;      ///< real seconds since start-up when it began
  float fps = 0;
  int i_frames = 0;  ///< frames since prev_time
  engine::GuiStyle style;

  void OnCreated() override;
  void OnStarted() override;
  void OnFrame() override;
  void OnImmediateGui() override;

  /// What the label shows: "FPS:" and the rate with two decimals.
  static std::string Text(float fps);
};
