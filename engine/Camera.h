#pragma once
// A camera: maps between the world, the viewport (0..1 from the bottom-left)
// and the screen (pixels from the bottom-left, Screen's size). It looks along
// its transform's +z with +y up; the transform's scale is ignored. Every camera
// covers the whole screen, so its aspect is Screen's width over height.
//
// A point's z in screen or viewport space is its distance along the view
// direction: negative behind the camera, where x and y come out mirrored. A
// perspective camera cannot project a point at z 0 (in its own plane): that
// point maps to the centre of the screen.

#include <string_view>

#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Math.h"
#include "engine/Ray.h"

namespace engine {

/// The tag that makes a camera the main one.
inline constexpr std::string_view kMainCameraTag = "MainCamera";

class Camera : public Component {
 public:
  // projection
  float fieldOfView = 60.0f;     ///< vertical, degrees (perspective)
  float nearClipPlane = 0.3f;    ///< world units in front of the camera
  float farClipPlane = 1000.0f;  ///< world units in front of the camera
  bool orthographic = false;
  float orthographicSize = 5.0f;                    ///< half the view's height in world units (orthographic)
  float depth = 0.0f;                               ///< drawing order among cameras: higher draws later
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};  ///< what the camera clears to

  float aspect() const;  ///< Screen width / height

  /// The first enabled camera, on an object active in the hierarchy and not
  /// being destroyed, whose object is tagged MainCamera; else the first such
  /// camera of any tag; else nullptr. Looked up at each call: keep no pointer.
  static Camera* main();

  // conversions
  Vector3 WorldToScreenPoint(Vector3 world) const;
  /// `screen.z` is the distance in front of the camera.
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 WorldToViewportPoint(Vector3 world) const;
  /// `viewport.z` is the distance in front of the camera.
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  /// From the near clip plane through the screen point; the direction is unit
  /// length (the camera's forward for an orthographic camera). z is ignored.
  Ray ScreenPointToRay(Vector3 screen) const;
  Ray ScreenPointToRay(Vector2 screen) const { return ScreenPointToRay(Vector3(screen)); }

  ENGINE_FIELDS(Camera, fieldOfView, nearClipPlane, farClipPlane, orthographic, orthographicSize, depth)

 private:
  /// Half the view's size at distance `z`: world units per half viewport.
  Vector2 HalfExtent(float z) const;
};

}  // namespace engine
