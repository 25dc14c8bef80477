#pragma once
// Player input as game code reads it during a frame (Input), and the one way
// tests and front-ends put it in (InputFeed).
//
// Positions are screen pixels from the bottom-left corner, as Camera expects.
//
// Latching: fed events wait in a queue and are latched at step 3 of the next
// frame, before the UI router (see kInputLatchOrder). Each key, each finger and
// the mouse is a stream of its own, and a change (down, up, began, ended,
// canceled) is the last event of its stream latched in a frame: what follows it
// waits, in order, for the next frames. So a press and release fed between two
// frames read as down in the first frame and up in the next, no tap is lost,
// and the frame of a press reads the position where it was pressed. Moves
// before a change coalesce into the frame's position.
//
// Touches simulate the mouse: the first finger to go down while no other is
// down drives mouse button 0 and the mouse position until it lifts (later
// fingers do not take over). The mouse never makes touches. Tests may switch the
// simulation off with InputFeed::SetSimulateMouseWithTouches(false).

#include <cstdint>
#include <string_view>

#include "engine/Math.h"

namespace engine {

/// The Input hook's order in FramePhase::Input; the UI router registers above it.
inline constexpr int kInputLatchOrder = 0;

enum class KeyCode : std::uint16_t {
  None = 0,
  // letters
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  // digits of the main row
  Alpha0,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  // controls
  Escape,
  Space,
  Return,
  UpArrow,
  DownArrow,
  LeftArrow,
  RightArrow,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Count,  ///< not a key: the size of the key table
};

/// A key's name for GetKey(name): "a".."z", "0".."9", "escape", "space",
/// "return", "up", "down", "left", "right", "f1".."f12"; "" for None.
std::string_view KeyName(KeyCode key);
/// The key of a name (case-insensitive), or None.
KeyCode KeyFromName(std::string_view name);

enum class TouchPhase : std::uint8_t {
  Began,       ///< the finger went down this frame
  Moved,       ///< it moved this frame
  Stationary,  ///< down, and no move this frame
  Ended,       ///< lifted this frame; gone in the next
  Canceled,    ///< the system took the touch away this frame; gone in the next
};

struct Touch {
  int fingerId = -1;
  Vector2 position;       ///< pixels from the bottom-left
  Vector2 deltaPosition;  ///< pixels moved since the last frame
  TouchPhase phase = TouchPhase::Ended;
};

/// The latched state of this frame. Reads are valid from step 3 on and keep
/// their values until the next frame's latch.
class Input {
 public:
  static constexpr int kMouseButtons = 3;  ///< 0 left (or the primary finger), 1 right, 2 middle

  // touches, in the order their fingers went down
  static int touchCount();
  /// Touch `index` (0..touchCount-1); out of range logs an error and gives a default Touch.
  static Touch GetTouch(int index);

  // mouse
  static bool GetMouseButton(int button);      ///< held
  static bool GetMouseButtonDown(int button);  ///< went down in this frame's latch
  static bool GetMouseButtonUp(int button);    ///< went up in this frame's latch
  static Vector3 mousePosition();              ///< pixels from the bottom-left, z 0

  // keys
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  /// By KeyName; an unknown name logs an error and reads false.
  static bool GetKey(std::string_view name);
  static bool GetKeyDown(std::string_view name);
  static bool GetKeyUp(std::string_view name);

  /// "Horizontal" (right arrow or D +1, left arrow or A -1) and "Vertical"
  /// (up arrow or W +1, down arrow or S -1): -1, 0 or 1, no smoothing; opposite
  /// keys held together cancel. An unknown axis logs an error and reads 0.
  static float GetAxis(std::string_view axisName);
  static float GetAxisRaw(std::string_view axisName) { return GetAxis(axisName); }
};

/// Input from tests and front-ends, queued until the next latch. A down for a
/// control that is already down (as fed so far), or an up for one that is not,
/// is dropped, as is a move or cancel of a finger that is not down. A bad
/// button, key or finger id logs an error and is dropped.
class InputFeed {
 public:
  // touches
  static void TouchDown(int fingerId, Vector2 position);
  static void TouchMove(int fingerId, Vector2 position);
  static void TouchUp(int fingerId, Vector2 position);
  static void TouchCancel(int fingerId);

  // mouse
  static void MouseDown(int button, Vector2 position);
  static void MouseUp(int button, Vector2 position);
  static void MouseMove(Vector2 position);

  // keys
  static void KeyDown(KeyCode key);
  static void KeyUp(KeyCode key);

  /// Whether the primary finger drives mouse button 0 (on by default and after a
  /// reset); a change applies from the next finger that goes down.
  static void SetSimulateMouseWithTouches(bool simulate);
};

}  // namespace engine
