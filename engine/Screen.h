#pragma once
// The device's screen and what the game may ask of the device itself. Tests and
// front-ends set them; FramePhase::Reset puts the defaults back: a 1080x1920
// portrait screen at 480 dpi, the safe area the full screen, model "headless".
//
// Orientation and size agree: a landscape orientation means width >= height and
// a portrait one height >= width. Setting one that disagrees with the other
// turns the screen (swaps width and height, or picks the matching orientation),
// as a device does when it rotates. Changing the size resets the safe area to
// the full screen.

#include <cstdint>
#include <string>

#include "engine/Rect.h"

namespace engine {

enum class ScreenOrientation : std::uint8_t {
  Portrait,
  PortraitUpsideDown,
  LandscapeLeft,   ///< turned counter-clockwise from portrait
  LandscapeRight,  ///< turned clockwise from portrait
};

bool IsLandscape(ScreenOrientation orientation);

class Screen {
 public:
  // size
  static int width();   ///< pixels
  static int height();  ///< pixels
  /// Both must be positive (else an error and no change). Picks a landscape or
  /// portrait orientation to match when the current one does not.
  static void SetResolution(int width, int height);

  // orientation
  static ScreenOrientation orientation();
  /// Swaps width and height when the new orientation's kind differs from the size.
  static void SetOrientation(ScreenOrientation orientation);

  static float dpi();             ///< dots per inch
  static void SetDpi(float dpi);  ///< positive, else an error and no change

  /// The part of the screen free of notches and rounded corners, in pixels from the bottom-left.
  static Rect safeArea();
  /// Clipped to the screen.
  static void SetSafeArea(Rect area);

  /// Back to the defaults above.
  static void Reset();
};

/// The device, as far as the game asks about it.
class SystemInfo {
 public:
  static const std::string& deviceModel();  ///< "headless" unless a front-end sets it
  static void SetDeviceModel(std::string model);
};

}  // namespace engine
