/*
 * Measures the frame rate over windows of real time and draws it as a label. OnFrame counts frames
 * and refreshes fps when a window ends; OnImmediateGui draws the last result, which stays 0 until
 * the first window is over.
 */
#include "world/show_fps.h"

#include <cmath>
#include <cstdint>

#include "engine/NumberText.h"
#include "engine/Registry.h"
#include "engine/Screen.h"
#include "engine/Time.h"

REGISTER_COMPONENT(show_fps)

namespace {

constexpr int kTargetFrameRate = 60;
constexpr int kFontSize = 15;
constexpr float kLabelFromBottom = 20;
constexpr float kLabelSize = 200;

}  // namespace

void show_fps::OnCreated() { engine::Time::SetTargetFrameRate(kTargetFrameRate); }

void show_fps::OnStarted() {
  prev_time = static_cast<float>(engine::Time::realtimeSinceStartup());
  style = engine::GuiStyle{engine::Color::white(), kFontSize};
}

void show_fps::OnFrame() {
  i_frames += 1;
  const float now = static_cast<float>(engine::Time::realtimeSinceStartup());
  // Dividing by the real span, not by time_delta, keeps a late window exact: 33 frames in 0.55 s
  // give 60.
  if (now < prev_time + time_delta) return;
  fps = static_cast<float>(i_frames) / (now - prev_time);
  prev_time = now;
  i_frames = 0;
}

void show_fps::OnImmediateGui() {
  const float top = static_cast<float>(engine::Screen::height()) - kLabelFromBottom;
  engine::DevGui::Label(engine::Rect(0, top, kLabelSize, kLabelSize), Text(fps), style);
}

std::string show_fps::Text(float rate) {
  // Rounding to whole hundredths first lets the carry reach the integer part: 59.996 becomes 6000
  // and prints as 60.00.
  const auto hundredths = static_cast<std::int64_t>(std::llround(static_cast<double>(rate) * 100.0));
  const std::int64_t magnitude = hundredths < 0 ? -hundredths : hundredths;
  const std::int64_t cents = magnitude % 100;
  return std::string("FPS:") + (hundredths < 0 ? "-" : "") + engine::NumberText::Int(magnitude / 100) + "." +
         (cents < 10 ? "0" : "") + engine::NumberText::Int(cents);
}
