/*
 * Keeps the screen and device values in one static record that the Screen and SystemInfo functions
 * read and write. Between size and orientation the last one set wins, and the other is adjusted to
 * agree with it. The safe area depends on the size, so the setters write the size first and derive
 * the area from it afterwards. Nothing locks the record, so concurrent calls need outside
 * ordering.
 */
#include "engine/Screen.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {
namespace {

constexpr int kDefaultWidth = 1080;
constexpr int kDefaultHeight = 1920;
constexpr float kDefaultDpi = 480.0f;
const char* const kDefaultModel = "headless";

struct ScreenState {
  int width = kDefaultWidth;
  int height = kDefaultHeight;
  ScreenOrientation orientation = ScreenOrientation::Portrait;
  float dpi = kDefaultDpi;
  Rect safeArea{0, 0, kDefaultWidth, kDefaultHeight};
  std::string deviceModel = kDefaultModel;
};

ScreenState& state() {
  static ScreenState s;
  return s;
}

Rect FullScreen() { return {0, 0, static_cast<float>(state().width), static_cast<float>(state().height)}; }

}  // namespace

ENGINE_FRAME_HOOK(FramePhase::Reset, 0, "Screen", Screen::Reset)

bool IsLandscape(ScreenOrientation orientation) {
  return orientation == ScreenOrientation::LandscapeLeft || orientation == ScreenOrientation::LandscapeRight;
}

int Screen::width() { return state().width; }
int Screen::height() { return state().height; }

void Screen::SetResolution(int width, int height) {
  if (width <= 0 || height <= 0) {
    Log::Error("Screen::SetResolution: " + std::to_string(width) + "x" + std::to_string(height) +
               " is not a screen size");
    return;
  }
  auto& s = state();
  s.width = width;
  s.height = height;
  // Setting 1920x1080 while in portrait picks LandscapeLeft; a square size matches either kind, so
  // the orientation stays.
  if (width > height && !IsLandscape(s.orientation)) s.orientation = ScreenOrientation::LandscapeLeft;
  if (height > width && IsLandscape(s.orientation)) s.orientation = ScreenOrientation::Portrait;
  s.safeArea = FullScreen();
}

ScreenOrientation Screen::orientation() { return state().orientation; }

void Screen::SetOrientation(ScreenOrientation orientation) {
  auto& s = state();
  s.orientation = orientation;
  const bool wide = s.width > s.height;
  const bool tall = s.height > s.width;
  // A turn within one kind, such as LandscapeLeft to LandscapeRight, swaps nothing and keeps a
  // custom safe area.
  if ((IsLandscape(orientation) && tall) || (!IsLandscape(orientation) && wide)) {
    std::swap(s.width, s.height);
    s.safeArea = FullScreen();
  }
}

float Screen::dpi() { return state().dpi; }

void Screen::SetDpi(float dpi) {
  // Written as a negation so that NaN, which fails every comparison, is refused too.
  if (!(dpi > 0)) {
    Log::Error("Screen::SetDpi: the density must be positive");
    return;
  }
  state().dpi = dpi;
}

Rect Screen::safeArea() { return state().safeArea; }

void Screen::SetSafeArea(Rect area) {
  const Rect full = FullScreen();
  const float x0 = std::clamp(area.xMin(), 0.0f, full.width);
  const float y0 = std::clamp(area.yMin(), 0.0f, full.height);
  // The lower bound x0 keeps the width from going negative: on a 1080 wide screen an area from
  // 1200 to 1300 gives x0 = x1 = 1080, width 0.
  const float x1 = std::clamp(area.xMax(), x0, full.width);
  const float y1 = std::clamp(area.yMax(), y0, full.height);
  state().safeArea = {x0, y0, x1 - x0, y1 - y0};
}

void Screen::Reset() { state() = ScreenState{}; }

const std::string& SystemInfo::deviceModel() { return state().deviceModel; }
void SystemInfo::SetDeviceModel(std::string model) { state().deviceModel = std::move(model); }

}  // namespace engine
