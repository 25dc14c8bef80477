#pragma once
// The frame loop. One call of Frame() runs one frame in this order:
//   1. fixed steps (0..n, from scaled time): OnFixedStep, then the FixedStep hooks
//      (physics integrates bodies and delivers contacts, trigger owner first)
//   2. OnStarted of every component that has not started and was created before this frame
//   3. the Input hooks (input latched, UI pointer events routed)
//   4. OnFrame, in creation order
//   5. the Completions hooks (HTTP, ads, asynchronous loads), then due routines, then due delayed calls
//   6. the Advance hooks (navigation, animators, tweens, audio)
//   7. OnLateFrame, then OnImmediateGui between the GuiBegin and GuiEnd hooks
//   8. end-of-frame waits resume, deferred destroys run, then the EndOfFrame hooks
//      and the preference store commits
// OnAppPause and quit come between frames.

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

enum class FramePhase : std::uint8_t {
  FixedStep,    ///< after OnFixedStep, inside each fixed step
  Input,        ///< step 3
  Completions,  ///< start of step 5
  Advance,      ///< step 6
  GuiBegin,     ///< after OnLateFrame, before OnImmediateGui
  GuiEnd,       ///< after OnImmediateGui
  EndOfFrame,   ///< step 8, after the destroys, before the preference commit
  Reset,        ///< the test world's reset: services drop their state
};

class Engine {
 public:
  /// Runs one frame of `unscaledSeconds` of real time (1/60 s headless).
  static void Frame(double unscaledSeconds);

  /// A service's place in the frame; `order` sorts hooks of one phase. Services
  /// register once per process (see ENGINE_FRAME_HOOK).
  static bool AddHook(FramePhase phase, int order, std::string name, std::function<void()> hook);

  /// The real-time front-end caps how many fixed steps one long frame may run.
  static void SetMaxFixedStepsPerFrame(int steps);

  // application events between frames
  static void SetPaused(bool paused);  ///< OnAppPause to every active component
  static bool paused();
  static void RequestQuit();
  static bool quitRequested();

  /// Whether a frame is running, and its current step (1..8; 0 between frames).
  static int currentStep();

  /// Clears the scene, routines, delayed calls, time, log receivers and every
  /// service (the Reset hooks): the test world's reset and the app's shutdown.
  static void Reset();
};

}  // namespace engine

/// Registers a frame hook at start-up, at namespace scope in a service's .cpp.
#define ENGINE_FRAME_HOOK(phase, order, name, fn) \
  static const bool ENGINE_CONCAT(kHook_, __LINE__) = ::engine::Engine::AddHook(phase, order, name, fn);

#ifndef ENGINE_CONCAT
#define ENGINE_CONCAT_INNER(a, b) a##b
#define ENGINE_CONCAT(a, b) ENGINE_CONCAT_INNER(a, b)
#endif
