#include "engine/Engine.h"

#include <algorithm>
#include <vector>

#include "engine/Hooks.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/Time.h"

namespace engine {
namespace {

struct Hook {
  FramePhase phase;
  int order;
  std::string name;
  std::function<void()> fn;
};

struct EngineState {
  std::int64_t fixedAccumulator = 0;
  int maxFixedSteps = 0;  ///< 0: no cap (headless)
  bool paused = false;
  bool quit = false;
  int step = 0;
};

EngineState& state() {
  static EngineState s;
  return s;
}

std::vector<Hook>& hooks() {
  static std::vector<Hook> h;
  return h;
}

void RunHooks(FramePhase phase) {
  // The list is sorted by phase: only this phase's stretch is walked.
  const std::vector<Hook>& all = hooks();
  const auto first =
      std::lower_bound(all.begin(), all.end(), phase, [](const Hook& h, FramePhase p) { return h.phase < p; });
  for (auto it = first; it != all.end() && it->phase == phase; ++it) {
    const Hook& h = *it;
    try {
      h.fn();
    } catch (const std::exception& ex) {
      Log::Exception(h.name + " threw: " + ex.what());
    }
  }
}

bool Runs(const Component* c) {
  return c != nullptr && c->hasStarted() && c->isActiveAndEnabled() && !c->IsDestroying();
}

// Calls `hook` on every started, active component that existed when the pass
// began, in creation order. By index: the lists may grow during the pass, and
// never shrink inside one (FlushDestroys is refused until step 8).
// Only the components whose class overrides the hook are visited.
template <class F>
void ForEachRunning(const char* name, std::uint8_t bit, F&& hook) {
  const auto& all = Scene::Get().AllComponents();
  const auto& slots = Scene::Get().SlotsWithHook(bit);
  const std::size_t n = slots.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = all[slots[i]];
    if (Runs(c)) detail::GuardHook(name, *c, [&] { hook(*c); });
  }
}

// The store reports through the engine log once the engine is linked in.
const bool kPrefsReportToLog = [] {
  Prefs::SetErrorSink([](const std::string& line) { Log::Error(line); });
  return true;
}();

}  // namespace

bool Engine::AddHook(FramePhase phase, int order, std::string name, std::function<void()> hook) {
  auto& h = hooks();
  h.push_back({phase, order, std::move(name), std::move(hook)});
  std::stable_sort(h.begin(), h.end(), [](const Hook& a, const Hook& b) {
    return a.phase != b.phase ? a.phase < b.phase : a.order < b.order;
  });
  return true;
}

void Engine::SetMaxFixedStepsPerFrame(int steps) { state().maxFixedSteps = std::max(0, steps); }

void Engine::Frame(double unscaledSeconds) {
  auto& s = state();
  Time::BeginFrame(Time::SecondsToTicks(std::max(0.0, unscaledSeconds)));

  // 1. fixed steps
  s.step = 1;
  s.fixedAccumulator += Time::deltaTicks();
  const std::int64_t fixedTicks = Time::SecondsToTicks(Time::fixedDeltaTime());
  int steps = 0;
  while (s.fixedAccumulator >= fixedTicks) {
    if (s.maxFixedSteps > 0 && steps >= s.maxFixedSteps) {
      s.fixedAccumulator %= fixedTicks;  // a long frame drops the steps it cannot catch up
      break;
    }
    s.fixedAccumulator -= fixedTicks;
    ++steps;
    Time::EnterFixedStep(true);
    ForEachRunning("OnFixedStep", detail::kHookFixedStep, [](Component& c) { c.OnFixedStep(); });
    RunHooks(FramePhase::FixedStep);
    Time::EnterFixedStep(false);
  }

  // 2. start
  s.step = 2;
  {
    // Over the slots not yet started, ascending; those that start or are gone
    // leave the list, the rest wait. Components created by OnStarted are
    // appended past `n` and start next frame.
    const int frame = Time::frameCount();
    Scene& scene = Scene::Get();
    const auto& all = scene.AllComponents();
    auto& waiting = scene.unstarted_;
    const std::size_t n = waiting.size();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const std::size_t slot = waiting[i];
      Component* c = all[slot];
      if (c == nullptr || c->started_) continue;
      if (c->createdFrame_ >= frame || !c->isActiveAndEnabled() || c->IsDestroying()) {
        waiting[kept++] = slot;
        continue;
      }
      c->started_ = true;
      scene.NoteStarted(*c);
      detail::GuardHook("OnStarted", *c, [c] { c->OnStarted(); });
    }
    waiting.erase(waiting.begin() + static_cast<std::ptrdiff_t>(kept),
                  waiting.begin() + static_cast<std::ptrdiff_t>(n));
  }

  // 3. input
  s.step = 3;
  RunHooks(FramePhase::Input);

  // 4. frame
  s.step = 4;
  ForEachRunning("OnFrame", detail::kHookFrame, [](Component& c) { c.OnFrame(); });

  // 5. completions, routines, delayed calls
  s.step = 5;
  RunHooks(FramePhase::Completions);
  detail::Scheduler::Get().ResumeDue();
  detail::Scheduler::Get().RunDueInvokes();

  // 6. advance world services
  s.step = 6;
  RunHooks(FramePhase::Advance);

  // 7. late frame and the immediate-mode GUI
  s.step = 7;
  ForEachRunning("OnLateFrame", detail::kHookLateFrame, [](Component& c) { c.OnLateFrame(); });
  RunHooks(FramePhase::GuiBegin);
  ForEachRunning("OnImmediateGui", detail::kHookImmediateGui, [](Component& c) { c.OnImmediateGui(); });
  RunHooks(FramePhase::GuiEnd);

  // 8. end of frame
  s.step = 8;
  detail::Scheduler::Get().ResumeEndOfFrame();
  Scene::Get().FlushDestroys();
  RunHooks(FramePhase::EndOfFrame);
  Prefs::CommitFrame();  // one transaction a frame, however many fixed steps ran
  s.step = 0;
}

void Engine::SetPaused(bool paused) {
  auto& s = state();
  if (s.paused == paused) return;
  s.paused = paused;
  const auto all = Scene::Get().AllComponents();  // a copy: a handler may add components
  std::vector<Ref<Component>> refs(all.begin(), all.end());
  for (auto& ref : refs)
    if (Component* c = ref.Get(); c != nullptr && c->isActiveAndEnabled())
      detail::GuardHook("OnAppPause", *c, [c, paused] { c->OnAppPause(paused); });
}

bool Engine::paused() { return state().paused; }
void Engine::RequestQuit() { state().quit = true; }
bool Engine::quitRequested() { return state().quit; }
int Engine::currentStep() { return state().step; }

void Engine::Reset() {
  Scene::Get().Clear();
  detail::Scheduler::Get().Clear();
  RunHooks(FramePhase::Reset);
  Scene::Get().Clear();
  Time::Reset();
  Log::Reset();
  state() = EngineState{};
}

}  // namespace engine
