// Input latching: one change per control per frame, touch phases, the
// simulated mouse, axes, and what later hooks of step 3 and OnFrame read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// What a hook after the latch (where the UI router goes) saw in each frame.
std::vector<bool> gRouterSawDown;
// Runs in the same phase as the latch but at a higher order value, so it reads the state already
// latched for this frame. It is registered at namespace scope rather than by one test, so the
// vector is cleared before use.
ENGINE_FRAME_HOOK(FramePhase::Input, kInputLatchOrder + 100, "InputTest.router",
                  [] { gRouterSawDown.push_back(Input::GetMouseButtonDown(0)); })

class DownReader : public Component {
 public:
  std::vector<bool> downs;
  void OnFrame() override { downs.push_back(Input::GetMouseButtonDown(0)); }
};

// The three reads of one control in one frame; keys and mouse buttons share it.
struct KeyFrame {
  bool held, down, up;
};

void ExpectKey(KeyCode key, KeyFrame want, const std::string& when) {
  EXPECT_EQ(Input::GetKey(key), want.held) << when;
  EXPECT_EQ(Input::GetKeyDown(key), want.down) << when;
  EXPECT_EQ(Input::GetKeyUp(key), want.up) << when;
}

void ExpectButton(int button, KeyFrame want, const std::string& when) {
  EXPECT_EQ(Input::GetMouseButton(button), want.held) << when;
  EXPECT_EQ(Input::GetMouseButtonDown(button), want.down) << when;
  EXPECT_EQ(Input::GetMouseButtonUp(button), want.up) << when;
}

// The life of a press, one state per frame: pressed, held for as long as it lasts, released, idle.
// The press frame already counts as held, the release frame no longer does.
constexpr KeyFrame kIdle{false, false, false};
constexpr KeyFrame kPressed{true, true, false};
constexpr KeyFrame kHeld{true, false, false};
constexpr KeyFrame kReleased{false, false, true};

// The delta is the movement since the position reported in the previous frame, not since the touch
// began.
void ExpectTouch(const Touch& t, int finger, TouchPhase phase, Vector2 position, Vector2 delta,
                 const std::string& when) {
  EXPECT_EQ(t.fingerId, finger) << when;
  EXPECT_EQ(t.phase, phase) << when;
  EXPECT_EQ(t.position, position) << when << ": position " << t.position.x << "," << t.position.y;
  EXPECT_EQ(t.deltaPosition, delta) << when << ": delta " << t.deltaPosition.x << "," << t.deltaPosition.y;
}

class InputTest : public TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    // The vector is a global and outlives each test, so entries from an earlier one must go.
    gRouterSawDown.clear();
  }
};

TEST_F(InputTest, FedInputWaitsForTheNextFrameAndIsSeenByLaterHooksAndOnFrame) {
  auto& reader = Scene::Get().CreateObject("reader").AddComponent<DownReader>();
  // This frame also adds an entry to both vectors, which is why they are cleared before the frames
  // that count.
  Step(1);  // the reader starts
  InputFeed::MouseDown(0, {10, 20});
  // Feeding only queues the press; reads keep their old values until the next frame latches it.
  ExpectButton(0, kIdle, "before the latch");
  gRouterSawDown.clear();
  reader.downs.clear();
  Step(2);
  // The press reads as down in the first frame only. The hook and OnFrame must agree on both
  // frames.
  EXPECT_EQ(gRouterSawDown, (std::vector<bool>{true, false}));
  EXPECT_EQ(reader.downs, (std::vector<bool>{true, false}));
  ExpectButton(0, kHeld, "two frames after the press");
}

// Both changes are queued in the same frame, but a control takes one change per frame. The release
// is put off to frame 2, so a tap shorter than a frame is not lost.
TEST_F(InputTest, PressAndReleaseInOneFrameReadDownThenUp) {
  InputFeed::KeyDown(KeyCode::Space);
  InputFeed::KeyUp(KeyCode::Space);
  InputFeed::MouseDown(1, {5, 5});
  InputFeed::MouseUp(1, {5, 5});
  Step();
  ExpectKey(KeyCode::Space, kPressed, "frame 1");
  ExpectButton(1, kPressed, "frame 1");
  Step();
  ExpectKey(KeyCode::Space, kReleased, "frame 2");
  ExpectButton(1, kReleased, "frame 2");
  Step();
  ExpectKey(KeyCode::Space, kIdle, "frame 3");
  ExpectButton(1, kIdle, "frame 3");
}

TEST_F(InputTest, TwoTapsInOneFrameAreBothSeenAndOtherControlsDoNotWait) {
  for (int i = 0; i < 2; ++i) {
    InputFeed::MouseDown(0, {1.0f + i, 0});
    InputFeed::MouseUp(0, {1.0f + i, 0});
  }
  InputFeed::KeyDown(KeyCode::Escape);
  // Four queued changes of button 0 take frames 1 to 4: down, up, down, up. Escape has a queue
  // position behind them all and still latches in frame 1, because only changes of the same
  // control wait for each other.
  const KeyFrame want[] = {kPressed, kReleased, kPressed, kReleased, kIdle};
  // The pointer moves with the latched change, not with the newest one fed: x stays 1 through the
  // first tap and becomes 2 only with the second press in frame 3.
  const float wantX[] = {1, 1, 2, 2, 2};
  for (int frame = 0; frame < 5; ++frame) {
    Step();
    const std::string when = "frame " + std::to_string(frame + 1);
    ExpectButton(0, want[frame], when);
    EXPECT_EQ(Input::mousePosition(), Vector3(wantX[frame], 0, 0)) << when;
    ExpectKey(KeyCode::Escape, frame == 0 ? kPressed : kHeld, when);
  }
}

TEST_F(InputTest, ButtonDownAndUpHoldForTheirFrameOnly) {
  InputFeed::MouseMove({3, 4});
  Step();
  EXPECT_EQ(Input::mousePosition(), Vector3(3, 4, 0));
  ExpectButton(0, kIdle, "after a move");
  InputFeed::MouseDown(0, {7, 8});
  Step();
  ExpectButton(0, kPressed, "press frame");
  EXPECT_EQ(Input::mousePosition(), Vector3(7, 8, 0));
  Step(3);
  ExpectButton(0, kHeld, "held");
  InputFeed::MouseDown(0, {7, 8});  // already down: dropped
  InputFeed::MouseUp(0, {9, 9});
  // The release shows in the very next frame, so the dropped second press did not use up a frame
  // of its own.
  Step();
  ExpectButton(0, kReleased, "release frame");
  Step();
  ExpectButton(0, kIdle, "after release");
}

TEST_F(InputTest, TouchPhasesAcrossFrames) {
  // Switched off so that the touch alone is tested; the last check confirms that button 0 never
  // followed the finger.
  InputFeed::SetSimulateMouseWithTouches(false);
  InputFeed::TouchDown(4, {100, 100});
  Step();
  ASSERT_EQ(Input::touchCount(), 1);
  ExpectTouch(Input::GetTouch(0), 4, TouchPhase::Began, {100, 100}, {0, 0}, "down");
  InputFeed::TouchMove(4, {110, 100});
  InputFeed::TouchMove(4, {120, 90});
  Step();
  // Only the last position counts, and the delta spans both moves: from (100, 100) to (120, 90)
  // gives (20, -10).
  ExpectTouch(Input::GetTouch(0), 4, TouchPhase::Moved, {120, 90}, {20, -10}, "two moves coalesce");
  Step();
  ExpectTouch(Input::GetTouch(0), 4, TouchPhase::Stationary, {120, 90}, {0, 0}, "no move");
  InputFeed::TouchUp(4, {125, 90});
  Step();
  ASSERT_EQ(Input::touchCount(), 1);
  // Lifting at a new position still reports the movement: 125 - 120 = 5. The ended touch stays
  // listed for this one frame and is gone in the next.
  ExpectTouch(Input::GetTouch(0), 4, TouchPhase::Ended, {125, 90}, {5, 0}, "up");
  Step();
  EXPECT_EQ(Input::touchCount(), 0);
  ExpectButton(0, kIdle, "no simulated mouse");
}

// Began needs a frame to itself, so the move and the lift fold into frame 2 with the whole delta
// of 50. The second touch of the same finger starts in frame 3, with no delta left over from the
// first.
TEST_F(InputTest, QuickSwipeInOneFrameBeganThenEndedWithItsDelta) {
  InputFeed::TouchDown(0, {0, 0});
  InputFeed::TouchMove(0, {30, 0});
  InputFeed::TouchUp(0, {50, 0});
  InputFeed::TouchDown(0, {200, 200});  // the same finger again: waits for its own frame
  Step();
  ExpectTouch(Input::GetTouch(0), 0, TouchPhase::Began, {0, 0}, {0, 0}, "frame 1");
  Step();
  ExpectTouch(Input::GetTouch(0), 0, TouchPhase::Ended, {50, 0}, {50, 0}, "frame 2");
  Step();
  ASSERT_EQ(Input::touchCount(), 1);
  ExpectTouch(Input::GetTouch(0), 0, TouchPhase::Began, {200, 200}, {0, 0}, "frame 3");
}

TEST_F(InputTest, PrimaryFingerDrivesTheMouseAndLaterFingersDoNot) {
  InputFeed::TouchDown(1, {10, 10});
  InputFeed::TouchDown(2, {500, 500});
  Step();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
  ExpectButton(0, kPressed, "primary down");
  EXPECT_EQ(Input::mousePosition(), Vector3(10, 10, 0));

  // Finger 2 is moved first on purpose: the mouse must follow the primary finger, whichever move
  // was fed first.
  InputFeed::TouchMove(2, {600, 600});
  InputFeed::TouchMove(1, {20, 10});
  Step();
  EXPECT_EQ(Input::mousePosition(), Vector3(20, 10, 0));

  InputFeed::TouchUp(1, {20, 10});
  Step();
  ExpectButton(0, kReleased, "primary up");
  InputFeed::TouchDown(3, {1, 1});  // finger 2 is still down: 3 does not become primary
  InputFeed::TouchUp(2, {600, 600});
  // Two frames leave room for changes that had to wait, so a mouse press wrongly caused by finger
  // 3 would still show as held.
  Step(2);
  ExpectButton(0, kIdle, "a later finger");
  EXPECT_EQ(Input::mousePosition(), Vector3(20, 10, 0));
}

// A cancel ends the touch as a lift does, and the simulated button must come up with it or it
// would stay held.
TEST_F(InputTest, CanceledTouchEndsAndReleasesTheMouse) {
  InputFeed::TouchDown(7, {40, 40});
  Step();
  InputFeed::TouchCancel(7);
  InputFeed::TouchMove(7, {50, 50});  // no longer down: dropped
  Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  ExpectButton(0, kReleased, "cancel");
  Step();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, AxesFromArrowsAndLetters) {
  struct Case {
    const char* name;
    std::vector<KeyCode> keys;
    float horizontal, vertical;
  };
  // Opposite keys add up to 0, while an arrow together with its letter still gives 1, not 2.
  const Case cases[] = {
      {"nothing", {}, 0, 0},
      {"right arrow", {KeyCode::RightArrow}, 1, 0},
      {"A", {KeyCode::A}, -1, 0},
      {"left and D cancel", {KeyCode::LeftArrow, KeyCode::D}, 0, 0},
      {"arrow and its letter", {KeyCode::RightArrow, KeyCode::D}, 1, 0},
      {"W", {KeyCode::W}, 0, 1},
      {"down arrow and left arrow", {KeyCode::DownArrow, KeyCode::LeftArrow}, -1, -1},
      {"S and up cancel", {KeyCode::S, KeyCode::UpArrow}, 0, 0},
  };
  for (const Case& c : cases) {
    // The keys are different controls, so they all latch in the one frame stepped below.
    for (KeyCode k : c.keys) InputFeed::KeyDown(k);
    Step();
    EXPECT_EQ(Input::GetAxis("Horizontal"), c.horizontal) << c.name;
    EXPECT_EQ(Input::GetAxis("Vertical"), c.vertical) << c.name;
    // Releases everything and steps once more, so no held key carries over into the next case.
    for (KeyCode k : c.keys) InputFeed::KeyUp(k);
    Step();
  }
}

TEST_F(InputTest, EveryKeyNameRoundTrips) {
  // Starts at 1, leaving out value 0, and stops before Count. A key added to the enum without a
  // name fails here.
  for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k) {
    const auto key = static_cast<KeyCode>(k);
    const std::string_view name = KeyName(key);
    EXPECT_FALSE(name.empty()) << "key " << k;
    // The round trip also catches two keys sharing a name, since the lookup can return only one of
    // them.
    EXPECT_EQ(KeyFromName(name), key) << "key " << k << " \"" << name << "\"";
  }
  EXPECT_EQ(KeyFromName("F12"), KeyCode::F12);
  InputFeed::KeyDown(KeyCode::Alpha7);
  Step();
  // The digit key goes by the plain name "7", unlike its enumerator.
  EXPECT_TRUE(Input::GetKeyDown("7"));
  EXPECT_FALSE(Input::GetKey("8"));
}

TEST_F(InputTest, MisuseLogsAndReadsNeutral) {
  ExpectError("mouse button 3");
  ExpectError("unknown axis");
  ExpectError("GetTouch: index 0");
  ExpectError("unknown key name");
  InputFeed::MouseDown(3, {0, 0});
  Step();
  // The press of the invalid button 3 must be dropped, not land on button 0.
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::GetAxis("Jump"), 0.0f);
  // A bad index yields a touch with finger id -1 instead of reading outside the list.
  EXPECT_EQ(Input::GetTouch(0).fingerId, -1);
  EXPECT_FALSE(Input::GetKey("hyper"));
}

TEST_F(InputTest, ResetDropsLatchedAndQueuedInput) {
  InputFeed::KeyDown(KeyCode::F1);
  InputFeed::TouchDown(0, {1, 1});
  Step();
  // Fed but not stepped: at the reset the presses are latched while these two changes are still
  // queued, so both stores must be emptied.
  InputFeed::KeyUp(KeyCode::F1);
  InputFeed::TouchMove(0, {2, 2});
  Engine::Reset();
  // The reset dropped the test world's log receiver: keep failing on errors.
  Log::AddReceiver([](const std::string& text, const std::string&, LogType type) {
    // Plain messages and warnings pass; any other log type fails the test.
    if (type != LogType::Log && type != LogType::Warning) ADD_FAILURE() << text;
  });
  // Checked before any step, so the reset itself clears the latched state and does not leave it to
  // the next frame.
  ExpectKey(KeyCode::F1, kIdle, "after reset");
  EXPECT_EQ(Input::touchCount(), 0);
  Step();
  // Idle, not released: the queued KeyUp must not come through after the reset.
  ExpectKey(KeyCode::F1, kIdle, "frame after reset");
  EXPECT_EQ(Input::touchCount(), 0);
  InputFeed::KeyDown(KeyCode::F1);  // the feed forgot it was held
  Step();
  ExpectKey(KeyCode::F1, kPressed, "pressed again");
}

}  // namespace
