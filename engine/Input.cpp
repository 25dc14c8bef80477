/*
 * Turns a queue of fed input events into one stable snapshot per frame. InputFeed methods check
 * each call against what has been fed so far, drop the redundant ones and queue the rest. The
 * latch, hooked into the frame's input phase, applies queued events to the snapshot and puts back
 * those that must wait for a later frame. The Input reads look only at the snapshot, so a press
 * fed in the middle of a frame stays invisible until the next latch. Both sides share one state
 * object, which the reset hook replaces whole.
 */
#include "engine/Input.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {
namespace {

constexpr std::size_t kKeyCount = static_cast<std::size_t>(KeyCode::Count);

enum class EventKind : std::uint8_t {
  TouchDown,
  TouchMove,
  TouchUp,
  TouchCancel,
  MouseDown,
  MouseUp,
  MouseMove,
  KeyDown,
  KeyUp,
};

struct Event {
  EventKind kind;
  int code;  ///< finger id, mouse button or key
  Vector2 position;
};

// A touch plus its starting point for the frame. The start lives outside Touch so that game code,
// which gets a copy of Touch alone, does not see it.
struct TouchSlot {
  Touch touch;
  Vector2 frameStart;  ///< position at the start of this latch, for deltaPosition
};

// What this frame's latch made of the queue.
struct Latched {
  std::vector<TouchSlot> touches;  ///< in the order the fingers went down
  // Held flags carry over from frame to frame, while the down and up flags are cleared at the
  // start of each latch.
  std::array<bool, Input::kMouseButtons> mouseHeld{}, mouseDown{}, mouseUp{};
  Vector2 mousePosition;
  std::array<bool, kKeyCount> keyHeld{}, keyDown{}, keyUp{};
};

// What the feed has said so far, ahead of the latch: used to drop redundant
// events and to simulate the mouse with the primary finger.
struct Fed {
  // Finger ids that are down as fed. This can run ahead of the latched touches, because a finger's
  // up may still be waiting in the queue.
  std::vector<int> fingers;
  int primaryFinger = -1;  ///< the finger driving mouse button 0; -1 none
  std::array<bool, Input::kMouseButtons> mouseHeld{};
  Vector2 mousePosition;
  std::array<bool, kKeyCount> keyHeld{};
  bool simulateMouse = true;
};

// The two views must stay separate: a key pressed and released between frames is already up in fed
// while now has yet to show it down. Checking a new event against now would wrongly drop it as
// redundant.
struct InputState {
  Latched now;
  Fed fed;
  std::vector<Event> queue;
};

InputState& state() {
  static InputState s;
  return s;
}

// Moves are not changes, so several can be applied in one latch, whereas a down, up or cancel
// closes its stream for the frame.
bool IsChange(EventKind kind) { return kind != EventKind::TouchMove && kind != EventKind::MouseMove; }

TouchSlot* FindSlot(std::vector<TouchSlot>& touches, int fingerId) {
  for (auto& slot : touches)
    if (slot.touch.fingerId == fingerId) return &slot;
  return nullptr;
}

// Applies one finger event to the snapshot. The delta is recomputed from frameStart each time
// instead of being summed: with a start of (10, 10), moves to (12, 10) and then (15, 10) leave
// position (15, 10) and delta (5, 0).
void ApplyTouch(Latched& now, const Event& e) {
  if (e.kind == EventKind::TouchDown) {
    now.touches.push_back({{e.code, e.position, Vector2::zero(), TouchPhase::Began}, e.position});
    return;
  }
  TouchSlot* slot = FindSlot(now.touches, e.code);
  if (slot == nullptr) return;  // the feed keeps each finger's events in order, so this does not happen
  Touch& t = slot->touch;
  switch (e.kind) {
    case EventKind::TouchMove:
      t.position = e.position;
      // Only a stationary touch becomes Moved, so a move cannot overwrite a Began, Ended or
      // Canceled phase that game code has yet to read.
      if (t.phase == TouchPhase::Stationary) t.phase = TouchPhase::Moved;
      break;
    case EventKind::TouchUp:
      t.position = e.position;
      t.phase = TouchPhase::Ended;
      break;
    case EventKind::TouchCancel:
      // The position is left alone because a cancel carries none; the event holds a zero
      // placeholder. The touch stays where its last move put it.
      t.phase = TouchPhase::Canceled;
      break;
    default:
      break;
  }
  t.deltaPosition = t.position - slot->frameStart;
}

void Apply(Latched& now, const Event& e) {
  switch (e.kind) {
    case EventKind::TouchDown:
    case EventKind::TouchMove:
    case EventKind::TouchUp:
    case EventKind::TouchCancel:
      ApplyTouch(now, e);
      break;
    case EventKind::MouseDown:
      // Event codes index these arrays unchecked. The feed validates buttons and keys before
      // queueing, so any new source of events must do the same.
      now.mouseHeld[e.code] = now.mouseDown[e.code] = true;
      now.mousePosition = e.position;
      break;
    case EventKind::MouseUp:
      now.mouseHeld[e.code] = false;
      now.mouseUp[e.code] = true;
      now.mousePosition = e.position;
      break;
    case EventKind::MouseMove:
      now.mousePosition = e.position;
      break;
    case EventKind::KeyDown:
      now.keyHeld[e.code] = now.keyDown[e.code] = true;
      break;
    case EventKind::KeyUp:
      now.keyHeld[e.code] = false;
      now.keyUp[e.code] = true;
      break;
  }
}

// Step 3: one change per stream per frame; the rest of a changed stream waits.
void Latch() {
  auto& s = state();
  Latched& now = s.now;
  // Finished touches are removed here, one latch after they ended, which gives game code a full
  // frame to see Ended or Canceled. It also clears the old slot before the same finger id can go
  // down again, so FindSlot has one match per id.
  std::erase_if(now.touches, [](const TouchSlot& slot) {
    return slot.touch.phase == TouchPhase::Ended || slot.touch.phase == TouchPhase::Canceled;
  });
  for (auto& slot : now.touches) {
    slot.touch.phase = TouchPhase::Stationary;
    slot.touch.deltaPosition = Vector2::zero();
    // Must follow the erase and come before any event is applied, so that deltaPosition covers
    // this latch's moves alone.
    slot.frameStart = slot.touch.position;
  }
  now.mouseDown.fill(false);
  now.mouseUp.fill(false);
  now.keyDown.fill(false);
  now.keyUp.fill(false);

  // One flag serves all buttons and the position, as the mouse is a single stream. Left down and
  // right down fed together therefore show in two successive frames, while two different keys can
  // both go down in one.
  bool mouseDone = false;
  std::array<bool, kKeyCount> keyDone{};
  std::vector<int> fingersDone;
  std::vector<Event> waiting;
  // Down, up, down of one key fed between two frames is spread over three latches: the first
  // applies the down and keeps the other two, the second applies the up, the third the last down.
  for (const Event& e : s.queue) {
    // A null pointer marks a finger event. Finger ids have no upper bound, so their finished
    // streams are kept in a list instead of a flag array.
    bool* done = nullptr;
    bool fingerDone = false;
    switch (e.kind) {
      case EventKind::MouseDown:
      case EventKind::MouseUp:
      case EventKind::MouseMove:
        done = &mouseDone;
        break;
      case EventKind::KeyDown:
      case EventKind::KeyUp:
        done = &keyDone[e.code];
        break;
      default:
        fingerDone = std::find(fingersDone.begin(), fingersDone.end(), e.code) != fingersDone.end();
        break;
    }
    if (done != nullptr ? *done : fingerDone) {
      waiting.push_back(e);
      continue;
    }
    Apply(now, e);
    if (!IsChange(e.kind)) continue;
    if (done != nullptr)
      *done = true;
    else
      fingersDone.push_back(e.code);
  }
  // Events were appended in queue order, so each stream keeps its order across frames. Newly fed
  // events go in behind them.
  s.queue = std::move(waiting);
}

// Also forgets what is held and turns mouse simulation back on. An up fed after the reset for a
// key pressed before it is dropped, since that key no longer counts as down.
void ResetInput() { state() = InputState{}; }

bool ValidButton(int button, const char* call) {
  if (button >= 0 && button < Input::kMouseButtons) return true;
  Log::Error(std::string(call) + ": mouse button " + std::to_string(button) + " is not 0..2");
  return false;
}

bool ValidKey(KeyCode key, const char* call) {
  if (key > KeyCode::None && key < KeyCode::Count) return true;
  Log::Error(std::string(call) + ": not a key (" + std::to_string(static_cast<int>(key)) + ")");
  return false;
}

// The key table's index of a key name, or None with an error naming the call.
KeyCode NamedKey(std::string_view name, const char* call) {
  KeyCode key = KeyFromName(name);
  if (key == KeyCode::None) Log::Error(std::string(call) + ": unknown key name \"" + std::string(name) + "\"");
  return key;
}

std::size_t Index(KeyCode key) { return static_cast<std::size_t>(key); }

void Push(EventKind kind, int code, Vector2 position) { state().queue.push_back({kind, code, position}); }

}  // namespace

ENGINE_FRAME_HOOK(FramePhase::Input, kInputLatchOrder, "Input", Latch)
ENGINE_FRAME_HOOK(FramePhase::Reset, 0, "Input", ResetInput)

// ---- key names

namespace {
constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz";
constexpr std::string_view kDigits = "0123456789";
// Must list the names in the order of KeyCode::Escape to KeyCode::RightArrow, because KeyName
// finds them by offset. The function names follow F1 to F12 in the same way.
constexpr std::array<std::string_view, 7> kControlNames = {"escape", "space", "return", "up", "down", "left", "right"};
constexpr std::array<std::string_view, 12> kFunctionNames = {"f1", "f2", "f3", "f4",  "f5",  "f6",
                                                             "f7", "f8", "f9", "f10", "f11", "f12"};
}  // namespace

// Subtracts the first code of the key's group to get a table index. LeftArrow is 42 and Escape 37,
// so index 5 gives "left". The views point at string literals and remain valid for the whole run.
std::string_view KeyName(KeyCode key) {
  auto k = static_cast<int>(key);
  if (key >= KeyCode::A && key <= KeyCode::Z) return kLetters.substr(k - static_cast<int>(KeyCode::A), 1);
  if (key >= KeyCode::Alpha0 && key <= KeyCode::Alpha9) return kDigits.substr(k - static_cast<int>(KeyCode::Alpha0), 1);
  if (key >= KeyCode::Escape && key <= KeyCode::RightArrow) return kControlNames[k - static_cast<int>(KeyCode::Escape)];
  if (key >= KeyCode::F1 && key <= KeyCode::F12) return kFunctionNames[k - static_cast<int>(KeyCode::F1)];
  return {};
}

KeyCode KeyFromName(std::string_view name) {
  if (name.empty()) return KeyCode::None;
  std::string lower(name);
  // Lowers ASCII letters only, without depending on the locale, so "F10" and "f10" find the same
  // key.
  for (char& ch : lower)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  for (std::size_t k = 1; k < kKeyCount; ++k)
    if (KeyName(static_cast<KeyCode>(k)) == lower) return static_cast<KeyCode>(k);
  return KeyCode::None;
}

// ---- reads

int Input::touchCount() { return static_cast<int>(state().now.touches.size()); }

Touch Input::GetTouch(int index) {
  const auto& touches = state().now.touches;
  if (index < 0 || index >= static_cast<int>(touches.size())) {
    Log::Error("Input::GetTouch: index " + std::to_string(index) + " out of range (" + std::to_string(touches.size()) +
               " touches)");
    return {};
  }
  return touches[static_cast<std::size_t>(index)].touch;
}

bool Input::GetMouseButton(int button) {
  // The check must come first: && then keeps a bad button from indexing the array. The key reads
  // rely on the same order.
  return ValidButton(button, "Input::GetMouseButton") && state().now.mouseHeld[button];
}
bool Input::GetMouseButtonDown(int button) {
  return ValidButton(button, "Input::GetMouseButtonDown") && state().now.mouseDown[button];
}
bool Input::GetMouseButtonUp(int button) {
  return ValidButton(button, "Input::GetMouseButtonUp") && state().now.mouseUp[button];
}
Vector3 Input::mousePosition() { return Vector3(state().now.mousePosition); }

bool Input::GetKey(KeyCode key) { return ValidKey(key, "Input::GetKey") && state().now.keyHeld[Index(key)]; }
bool Input::GetKeyDown(KeyCode key) { return ValidKey(key, "Input::GetKeyDown") && state().now.keyDown[Index(key)]; }
bool Input::GetKeyUp(KeyCode key) { return ValidKey(key, "Input::GetKeyUp") && state().now.keyUp[Index(key)]; }

bool Input::GetKey(std::string_view name) {
  KeyCode key = NamedKey(name, "Input::GetKey");
  return key != KeyCode::None && state().now.keyHeld[Index(key)];
}
bool Input::GetKeyDown(std::string_view name) {
  KeyCode key = NamedKey(name, "Input::GetKeyDown");
  return key != KeyCode::None && state().now.keyDown[Index(key)];
}
bool Input::GetKeyUp(std::string_view name) {
  KeyCode key = NamedKey(name, "Input::GetKeyUp");
  return key != KeyCode::None && state().now.keyUp[Index(key)];
}

float Input::GetAxis(std::string_view axisName) {
  const auto& held = state().now.keyHeld;
  // Folds two keys into 0 or 1, so holding both the right arrow and D still gives 1, not 2.
  auto either = [&](KeyCode a, KeyCode b) { return held[Index(a)] || held[Index(b)] ? 1.0f : 0.0f; };
  if (axisName == "Horizontal") return either(KeyCode::RightArrow, KeyCode::D) - either(KeyCode::LeftArrow, KeyCode::A);
  if (axisName == "Vertical") return either(KeyCode::UpArrow, KeyCode::W) - either(KeyCode::DownArrow, KeyCode::S);
  Log::Error("Input::GetAxis: unknown axis \"" + std::string(axisName) + "\"");
  return 0.0f;
}

// ---- feed

void InputFeed::TouchDown(int fingerId, Vector2 position) {
  if (fingerId < 0) {
    Log::Error("InputFeed::TouchDown: finger id " + std::to_string(fingerId) + " is negative");
    return;
  }
  Fed& fed = state().fed;
  if (std::find(fed.fingers.begin(), fed.fingers.end(), fingerId) != fed.fingers.end()) return;
  const bool first = fed.fingers.empty();
  fed.fingers.push_back(fingerId);
  Push(EventKind::TouchDown, fingerId, position);
  // A finger takes the mouse only if no other finger is down and button 0 is free. If the real
  // button is held, the finger stays a plain touch. The simulated press joins the mouse stream, so
  // behind a queued right-button press it latches one frame after the touch itself.
  if (first && fed.simulateMouse && !fed.mouseHeld[0]) {
    fed.primaryFinger = fingerId;
    MouseDown(0, position);
  }
}

void InputFeed::TouchMove(int fingerId, Vector2 position) {
  Fed& fed = state().fed;
  if (std::find(fed.fingers.begin(), fed.fingers.end(), fingerId) == fed.fingers.end()) return;
  Push(EventKind::TouchMove, fingerId, position);
  if (fingerId == fed.primaryFinger) MouseMove(position);
}

void InputFeed::TouchUp(int fingerId, Vector2 position) {
  Fed& fed = state().fed;
  if (std::erase(fed.fingers, fingerId) == 0) return;
  Push(EventKind::TouchUp, fingerId, position);
  if (fingerId == fed.primaryFinger) {
    // Cleared so that a later finger reusing this id does not move the mouse unless it is chosen
    // as primary again.
    fed.primaryFinger = -1;
    MouseUp(0, position);
  }
}

void InputFeed::TouchCancel(int fingerId) {
  Fed& fed = state().fed;
  if (std::erase(fed.fingers, fingerId) == 0) return;
  Push(EventKind::TouchCancel, fingerId, Vector2::zero());
  if (fingerId == fed.primaryFinger) {
    fed.primaryFinger = -1;
    // A cancel has no position, so the button is released at the last fed mouse position.
    MouseUp(0, fed.mousePosition);
  }
}

void InputFeed::MouseDown(int button, Vector2 position) {
  if (!ValidButton(button, "InputFeed::MouseDown")) return;
  Fed& fed = state().fed;
  if (fed.mouseHeld[button]) return;
  fed.mouseHeld[button] = true;
  fed.mousePosition = position;
  Push(EventKind::MouseDown, button, position);
}

void InputFeed::MouseUp(int button, Vector2 position) {
  if (!ValidButton(button, "InputFeed::MouseUp")) return;
  Fed& fed = state().fed;
  if (!fed.mouseHeld[button]) return;
  fed.mouseHeld[button] = false;
  fed.mousePosition = position;
  Push(EventKind::MouseUp, button, position);
}

void InputFeed::MouseMove(Vector2 position) {
  state().fed.mousePosition = position;
  Push(EventKind::MouseMove, 0, position);
}

void InputFeed::KeyDown(KeyCode key) {
  if (!ValidKey(key, "InputFeed::KeyDown")) return;
  // A reference into the fed state, so the assignment below records the press at once and a
  // repeated down is dropped even before the next latch.
  bool& held = state().fed.keyHeld[Index(key)];
  if (held) return;
  held = true;
  Push(EventKind::KeyDown, static_cast<int>(key), Vector2::zero());
}

void InputFeed::KeyUp(KeyCode key) {
  if (!ValidKey(key, "InputFeed::KeyUp")) return;
  bool& held = state().fed.keyHeld[Index(key)];
  if (!held) return;
  held = false;
  Push(EventKind::KeyUp, static_cast<int>(key), Vector2::zero());
}

void InputFeed::SetSimulateMouseWithTouches(bool simulate) { state().fed.simulateMouse = simulate; }

}  // namespace engine
