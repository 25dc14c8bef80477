// Camera projections against known values and round trips, picking rays, the
// main camera's choice, and the screen that sets the aspect.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Cameras are placed at known poses, and their projections are compared with hand-computed points
// or turned back into the world. A setup describes one pose and lens; MakeCamera builds a camera
// from it, and the tests that must hold for both projections loop over kSetups. Screen points have
// their origin at the bottom left and carry the depth along the view in z. The default screen of
// 1080 x 1920 sets the aspect, so the last tests also cover the main camera's choice and changes
// of the screen.
struct CameraSetup {
  const char* name;
  Vector3 position;
  Vector3 euler;
  bool orthographic;
  float fovOrSize;  ///< field of view, or the orthographic size
};

// Both projections appear with and without a simple pose, because an error in one rotation axis
// can stay hidden when the angles are zero.
const CameraSetup kSetups[] = {
    {"perspective at the origin", {0, 0, 0}, {0, 0, 0}, false, 60},
    {"perspective moved and turned", {3, 10, -8}, {35, -120, 10}, false, 40},
    {"orthographic looking down", {-2, 5, 4}, {90, 0, 0}, true, 7},
    {"orthographic turned", {1, 1, 1}, {-20, 45, 30}, true, 2.5f},
};

// Compares each axis on its own, so a failure shows which coordinate is off; what names the case,
// which a loop would otherwise hide.
void ExpectNear(Vector3 got, Vector3 want, float tolerance, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, tolerance) << what;
  EXPECT_NEAR(got.y, want.y, tolerance) << what;
  EXPECT_NEAR(got.z, want.z, tolerance) << what;
}

class CameraTest : public TestWorld {
 protected:
  // Goes through the scene directly and sets the tag before the camera is added.
  Camera& MakeCamera(const std::string& name, const std::string& tag = "Untagged") {
    GameObject& o = Scene::Get().CreateObject(name);
    o.SetTag(tag);
    return o.AddComponent<Camera>();
  }
  // Adds a camera to the scene at each call and removes none, so a loop over setups gathers
  // several; the tests use the returned camera and not Camera::main().
  Camera& MakeCamera(const CameraSetup& s) {
    Camera& cam = MakeCamera(s.name);
    cam.transform().SetPosition(s.position);
    cam.transform().SetEulerAngles(s.euler);
    cam.orthographic = s.orthographic;
    // One number serves both lenses, so the projection decides which field receives it; the other
    // keeps its default.
    if (s.orthographic)
      cam.orthographicSize = s.fovOrSize;
    else
      cam.fieldOfView = s.fovOrSize;
    return cam;
  }
};

TEST_F(CameraTest, WorldToScreenKnownPoints) {
  // Half of a 60 degree field of view. At depth 10 the view reaches 10 x 0.577 = 5.77 up from its
  // centre, and 5.77 x 0.5625 = 3.25 to the side.
  const float tan30 = std::tan(30.0f * Mathf::Deg2Rad);
  const float aspect = 1080.0f / 1920.0f;
  struct Case {
    const char* name;
    bool orthographic;
    float yaw;  ///< degrees about y
    Vector3 world;
    Vector3 screen;
  };
  // The orthographic rows use a half-height of 5 and so a half-width of 2.81, whatever the depth:
  // 3 and 300 both land on an edge. With a yaw of 90 degrees the camera looks along +x, and its
  // right side points to -z.
  const Case cases[] = {
      {"ahead is the centre", false, 0, {0, 0, 10}, {540, 960, 10}},
      {"top edge of the view", false, 0, {0, 10 * tan30, 10}, {540, 1920, 10}},
      {"right edge of the view", false, 0, {10 * tan30 * aspect, 0, 10}, {1080, 960, 10}},
      {"bottom-left corner", false, 0, {-4 * tan30 * aspect, -4 * tan30, 4}, {0, 0, 4}},
      {"turned to +x: ahead", false, 90, {10, 0, 0}, {540, 960, 10}},
      {"turned to +x: -z is to the right", false, 90, {10, 0, -10 * tan30 * aspect}, {1080, 960, 10}},
      {"orthographic top edge", true, 0, {0, 5, 3}, {540, 1920, 3}},
      {"orthographic bottom-right", true, 0, {5 * aspect, -5, 300}, {1080, 0, 300}},
  };
  Camera& cam = MakeCamera("cam");
  for (const Case& c : cases) {
    // One camera is reused, so projection and yaw are both set for each row; a value left from the
    // row before would shift the result.
    cam.orthographic = c.orthographic;
    cam.transform().SetEulerAngles({0, c.yaw, 0});
    // The tolerance is 0.05 of a pixel on the way out and 0.001 of a world unit on the way back.
    ExpectNear(cam.WorldToScreenPoint(c.world), c.screen, 0.05f, c.name);
    ExpectNear(cam.ScreenToWorldPoint(c.screen), c.world, 1e-3f, std::string(c.name) + " (back)");
  }
}

TEST_F(CameraTest, ScreenAndViewportRoundTrips) {
  // The last point lies behind the unturned camera at the origin, so the round trip must also hold
  // for negative depth.
  const Vector3 points[] = {{0, 0, 5}, {1, 2, 10}, {-30, 12, 80}, {0.5f, -0.25f, 0.4f}, {100, -50, 700}, {-7, 3, -20}};
  for (const CameraSetup& s : kSetups) {
    Camera& cam = MakeCamera(s);
    for (Vector3 p : points) {
      const std::string what = std::string(s.name) + ", point " + std::to_string(p.x) + "," + std::to_string(p.y) +
                               "," + std::to_string(p.z);
      // Float error grows with the size of the coordinates. The point (100, -50, 700) has a length
      // of about 709 and is allowed 0.07, while points shorter than 1 keep 0.0001.
      const float tolerance = 1e-4f * std::fmax(1.0f, p.magnitude());
      ExpectNear(cam.ScreenToWorldPoint(cam.WorldToScreenPoint(p)), p, tolerance, what + " via screen");
      ExpectNear(cam.ViewportToWorldPoint(cam.WorldToViewportPoint(p)), p, tolerance, what + " via viewport");
    }
  }
}

TEST_F(CameraTest, RaysLeaveTheNearPlaneThroughTheirScreenPoint) {
  for (const CameraSetup& s : kSetups) {
    Camera& cam = MakeCamera(s);
    const Vector3 forward = cam.transform().forward();
    // (540, 960) is the middle of the 1080 x 1920 screen, so this ray must run straight along the
    // view.
    const Ray centre = cam.ScreenPointToRay(Vector2(540, 960));
    ExpectNear(centre.direction, forward, 1e-5f, std::string(s.name) + ": centre ray direction");
    ExpectNear(centre.origin, s.position + forward * cam.nearClipPlane, 1e-4f,
               std::string(s.name) + ": centre ray origin");

    const Vector2 corner(100, 1800);
    const Ray ray = cam.ScreenPointToRay(corner);
    EXPECT_NEAR(ray.direction.magnitude(), 1.0f, 1e-5f) << s.name;
    // Any point on the ray has to project back to the pixel it came from; 50 units along is well
    // past the near plane.
    const Vector3 seen = cam.WorldToScreenPoint(ray.GetPoint(50));
    EXPECT_NEAR(seen.x, corner.x, 0.05f) << s.name << ": corner ray";
    EXPECT_NEAR(seen.y, corner.y, 0.05f) << s.name << ": corner ray";
  }
}

TEST_F(CameraTest, PointBehindTheCameraHasNegativeDepth) {
  for (const CameraSetup& s : kSetups) {
    Camera& cam = MakeCamera(s);
    // The step along up takes the point off the view axis. It is at right angles to forward, so
    // the depth stays at exactly -5.
    const Vector3 behind = s.position - cam.transform().forward() * 5 + cam.transform().up();
    EXPECT_NEAR(cam.WorldToScreenPoint(behind).z, -5.0f, 1e-4f) << s.name;
    EXPECT_NEAR(cam.WorldToViewportPoint(behind).z, -5.0f, 1e-4f) << s.name;
  }
}

TEST_F(CameraTest, MainPrefersTheTaggedCameraAndForgetsDestroyedOnes) {
  EXPECT_EQ(Camera::main(), nullptr);
  // Without a tagged camera an untagged one is good enough.
  Camera& plain = MakeCamera("plain");
  EXPECT_EQ(Camera::main(), &plain);
  Camera& tagged = MakeCamera("tagged", std::string(kMainCameraTag));
  // Of two cameras with the tag, the one created first is expected to win.
  Camera& second = MakeCamera("second", std::string(kMainCameraTag));
  EXPECT_EQ(Camera::main(), &tagged);

  tagged.SetEnabled(false);
  EXPECT_EQ(Camera::main(), &second) << "a disabled camera is skipped";
  second.gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), &plain) << "an inactive object's camera is skipped";
  // Both are brought back, and the first tagged camera has to be chosen again; the choice must not
  // stick to the last one used.
  tagged.SetEnabled(true);
  second.gameObject().SetActive(true);
  EXPECT_EQ(Camera::main(), &tagged);

  // The handle is taken before the destruction, because the plain reference tagged must not be
  // used after the Step that frees the object.
  Ref<Camera> taggedRef(&tagged);
  // Destruction is put off until the frame runs, yet main() must pass over the camera at once.
  Destroy(tagged.gameObject());
  EXPECT_EQ(Camera::main(), &second) << "a camera being destroyed is skipped";
  Step();
  EXPECT_FALSE(taggedRef);
  EXPECT_EQ(Camera::main(), &second);

  Destroy(second.gameObject());
  Destroy(plain.gameObject());
  Step();
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, ScreenTurnsWithItsOrientationAndTheAspectFollows) {
  Camera& cam = MakeCamera("cam");
  EXPECT_FLOAT_EQ(cam.aspect(), 1080.0f / 1920.0f);
  // A safe area smaller than the screen is set first, so that the reset after the turn can be
  // seen.
  Screen::SetSafeArea({0, 100, 1080, 1700});
  Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
  EXPECT_EQ(Screen::width(), 1920);
  EXPECT_EQ(Screen::height(), 1080);
  EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 1920, 1080)) << "a turn resets the safe area";
  EXPECT_FLOAT_EQ(cam.aspect(), 1920.0f / 1080.0f);
  // The centre moves from (540, 960) to (960, 540) as width and height change places.
  EXPECT_EQ(cam.WorldToScreenPoint({0, 0, 10}), Vector3(960, 540, 10));

  Screen::SetOrientation(ScreenOrientation::LandscapeRight);
  EXPECT_EQ(Screen::width(), 1920) << "landscape to landscape keeps the size";
  // 720 x 1280 is taller than wide, so the orientation follows the new size back to portrait.
  Screen::SetResolution(720, 1280);
  EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
  // The left edge moves from -10 to 0 and the right edge from 1990 to 720. The top edge moves from
  // 5050 to 1280, which leaves a height of 1280 - 50 = 1230.
  Screen::SetSafeArea({-10, 50, 2000, 5000});
  EXPECT_EQ(Screen::safeArea(), Rect(0, 50, 720, 1230)) << "clipped to the screen";

  ExpectError("SetResolution");
  // A size with a zero side is refused as a whole: an error is logged and the width of 720 stays.
  Screen::SetResolution(0, 100);
  EXPECT_EQ(Screen::width(), 720);

  SystemInfo::SetDeviceModel("phone");
  // The reset must undo everything changed above, or the next test would start with this one's
  // screen. Only static values are read after it, not the camera.
  Engine::Reset();
  EXPECT_EQ(Screen::width(), 1080);
  EXPECT_EQ(Screen::height(), 1920);
  EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
  EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 1080, 1920));
  EXPECT_EQ(SystemInfo::deviceModel(), "headless");
}

}  // namespace
