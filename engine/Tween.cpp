// The play head shared by tweens and sequences, the live list advanced in
// step 6, and the handles.
#include "engine/Tween.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <system_error>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/TweenCore.h"

namespace engine {
namespace detail {

Ticks SecondsToTweenTicks(float seconds) {
  if (!(seconds > 0.0f)) return 0;  // negative and NaN alike
  if (std::isinf(seconds)) return kForever;
  // through the shortest decimal, so that 0.3f means 0.3 s and not 0.30000001 s
  char text[32];
  // The shortest text that reads back as the same float: 0.3f is written "0.3" and gives
  // 90'000'000 ticks, where widening it directly would give 90'000'004.
  const auto written = std::to_chars(text, text + sizeof(text), seconds);
  double exact = static_cast<double>(seconds);
  if (written.ec == std::errc()) std::from_chars(text, written.ptr, exact);
  const double ticks = exact * static_cast<double>(Time::kTicksPerSecond);
  // Compared before rounding, because llround has no defined result for a value beyond its range.
  return ticks >= static_cast<double>(kForever) ? kForever : static_cast<Ticks>(std::llround(ticks));
}

float TweenTicksToSeconds(Ticks ticks) {
  if (ticks >= kForever) return std::numeric_limits<float>::infinity();
  return static_cast<float>(Time::TicksToSeconds(ticks));
}

// ---------------------------------------------------------------------------
// the play head

Ticks TweenCore::FullDuration() const {
  if (duration <= 0) return 0;
  if (loops < 0) return kForever;
  // Divides instead of multiplying, so the overflow test cannot overflow itself. SetLoops turns 0
  // into 1, which keeps the divisor from being zero.
  return duration > kForever / loops ? kForever : duration * loops;
}

Ticks TweenCore::Span() const {
  const Ticks full = FullDuration();
  return full >= kForever - delay ? kForever : delay + full;
}

// A curve takes precedence over the named ease. With no duration there is nothing to divide by,
// and the tween counts as being at its end.
float TweenCore::EaseAt(Ticks localTicks) const {
  if (duration <= 0) return 1.0f;
  const float t = static_cast<float>(static_cast<double>(localTicks) / static_cast<double>(duration));
  return curve ? curve->Evaluate(t) : EaseValue(ease, t);
}

// Exceptions stop here: they are logged, and the play head carries on as if the callback had
// returned.
void TweenCore::Fire(const std::function<void()>& callback) {
  if (!callback) return;
  const std::function<void()> call = callback;  // a copy: the callback may replace itself
  try {
    call();
  } catch (const std::exception& ex) {
    Log::Exception(std::string("tween callback threw: ") + ex.what());
  } catch (...) {
    Log::Exception("tween callback threw an unknown exception");
  }
}

// Moves the head by one frame's ticks, paying off the delay first. With a delay of 10, of which 6
// have elapsed, a delta of 16 spends 4 on the delay and moves the head by 12.
void TweenCore::Advance(Ticks delta) {
  if (killed || !playing || nested) return;
  if (TargetLost()) {
    Kill(false);
    return;
  }
  if (backwards) {
    if (pos <= 0) {
      playing = false;
      return;
    }
    // May go below zero; MoveTo clamps it. The delay is not run through backwards.
    MoveTo(pos - delta, TweenMode::Update);
    if (!killed && pos <= 0) playing = false;
    return;
  }
  if (delayElapsed < delay) {
    const Ticks rest = delay - delayElapsed;
    if (delta < rest) {
      delayElapsed += delta;
      return;
    }
    delayElapsed = delay;
    delta -= rest;
  }
  if (complete) {
    playing = false;
    return;
  }
  // A saturating add, so a huge delta or an endless loop cannot overflow the position.
  MoveTo(pos >= kForever - delta ? kForever : pos + delta, TweenMode::Update);
}

namespace {

/// Completion at the end of the last loop: callbacks, then auto-kill.
void Finish(TweenCore& core, TweenMode mode, std::uint64_t gen) {
  // Set before the callbacks, so they already see a completed tween and can restart it.
  core.complete = true;
  core.playing = false;
  if (mode != TweenMode::Silent) {
    core.Fire(core.onStepComplete);
    // Kill and Rewind both raise the generation. If a callback restarted the tween, stopping here
    // keeps the auto-kill below from ending the new run.
    if (core.killed || core.generation != gen) return;
    core.Fire(core.onComplete);
    if (core.killed || core.generation != gen) return;
  }
  if (core.autoKill && !core.nested && mode != TweenMode::Silent) core.Kill(true);
}

/// A tween of no duration: every loop at once, landing on its end value.
void Instant(TweenCore& core, TweenMode mode, std::uint64_t gen) {
  // Position stays 0 without a duration, so this flag is what keeps later calls from replaying
  // every callback.
  if (core.complete) return;
  if (!core.startFired) {
    core.startFired = true;
    if (mode != TweenMode::Silent) core.Fire(core.onStart);
    if (core.killed || core.generation != gen) return;
  }
  // An endless tween of no duration would never leave the loop below, so it runs once.
  const int loops = core.loops < 0 ? 1 : core.loops;
  for (int i = 0; i < loops; ++i) {
    core.loop = i;
    if (i > 0) core.RestartLoop();
    core.MoveLocal(0, 0, mode);
    if (core.killed || core.generation != gen) return;
    // The last loop is left to Finish: three loops fire onStepComplete twice here and once there.
    if (i + 1 < loops && mode != TweenMode::Silent) {
      core.Fire(core.onStepComplete);
      if (core.killed || core.generation != gen) return;
    }
  }
  if (mode == TweenMode::Update) {
    core.Fire(core.onUpdate);
    if (core.killed || core.generation != gen) return;
  }
  Finish(core, mode, gen);
}

}  // namespace

// Walks the head to the goal one loop at a time, so each boundary crossed forwards gets its
// callback. pos counts ticks over all loops, local the place inside the current one. With duration
// 100 and three Yoyo loops, going from 0 to 250 moves local 0 to 100, 100 to 0, then 0 to 50,
// ending in loop 2.
void TweenCore::MoveTo(Ticks goal, TweenMode mode) {
  if (killed) return;
  const auto self = shared_from_this();  // a callback may drop the last other owner
  // Compared after each step that can run outside code: a different value means the tween was
  // rewound or killed meanwhile, and this call must not touch its state again.
  const std::uint64_t gen = generation;
  if (TargetLost()) {
    Kill(false);
    return;
  }
  goal = std::clamp<Ticks>(goal, 0, FullDuration());
  const bool zeroLength = duration <= 0;
  // Without a duration goal and pos are both 0, so such a tween has to get past this test to run
  // at all.
  if (goal == pos && !zeroLength) return;
  if (goal > pos || zeroLength) {
    // Done once in a tween's life, on its first move forward; Rewind leaves the flag set. From
    // here on ForShape refuses changes to delay, loops and start value.
    if (!started) {
      started = true;
      locked = true;
      LockChildren();
      Startup();
      if (Interrupted(gen)) return;
    }
    if (zeroLength) {
      Instant(*this, mode, gen);
      return;
    }
    // Unlike started, this flag is cleared by Rewind, so onStart fires again on each new run.
    if (!startFired) {
      startFired = true;
      if (mode != TweenMode::Silent) Fire(onStart);
      if (Interrupted(gen)) return;
    }
  }

  bool moved = false;
  bool finished = false;
  while (goal != pos) {
    const bool legForward = loopType != LoopType::Yoyo || loop % 2 == 0;
    const bool lastLoop = loops >= 0 && loop + 1 >= loops;
    if (goal > pos) {
      const Ticks legEnd = legForward ? duration : 0;
      // The next loop is entered only when there is further to go. A goal exactly on a boundary
      // rests on the finished loop's end value, not on the start of the next.
      if (local == legEnd) {  // this loop is done: into the next one
        if (lastLoop) break;
        ++loop;
        if (loopType == LoopType::Restart) {
          local = 0;
          RestartLoop();
          if (Interrupted(gen)) return;
        }
        continue;
      }
      const Ticks room = legForward ? duration - local : local;
      const Ticks step = std::min(room, goal - pos);
      const Ticks from = local;
      // A full step lands on the boundary itself, the value the test above looks for on the next
      // pass.
      local = step == room ? legEnd : (legForward ? local + step : local - step);
      pos += step;
      moved = true;
      MoveLocal(from, local, mode);
      if (Interrupted(gen)) return;
      if (step == room) {
        if (lastLoop) {
          // Only noted here. Finish runs after onUpdate, so the last move fires onUpdate,
          // onStepComplete and onComplete in that order.
          finished = true;
          break;
        }
        if (mode != TweenMode::Silent) Fire(onStepComplete);
        if (Interrupted(gen)) return;
      }
    } else {
      // The mirror of the forward case, but without onStepComplete: loops crossed backwards are
      // not reported.
      const Ticks legStart = legForward ? 0 : duration;
      if (local == legStart) {  // back into the previous loop
        if (loop == 0) break;
        --loop;
        if (loopType == LoopType::Restart) {
          // A Restart loop is entered from its end when going back. A Yoyo loop needs no jump,
          // since neighbouring legs meet at the same place.
          local = duration;
          EndLoopState();
          if (Interrupted(gen)) return;
        }
        continue;
      }
      const Ticks room = legForward ? local : duration - local;
      const Ticks step = std::min(room, pos - goal);
      const Ticks from = local;
      local = step == room ? legStart : (legForward ? local - step : local + step);
      pos -= step;
      // One step back is enough to make a finished tween playable again.
      complete = false;
      moved = true;
      MoveLocal(from, local, mode);
      if (Interrupted(gen)) return;
    }
  }
  // Once per call, however many loops were crossed; jumps in Goto or Silent mode do not fire it.
  if (moved && mode == TweenMode::Update) {
    Fire(onUpdate);
    if (Interrupted(gen)) return;
  }
  if (finished) Finish(*this, mode, gen);
}

void TweenCore::MoveLocal(Ticks /*from*/, Ticks to, TweenMode /*mode*/) {
  if (TargetLost()) {  // gone during this move (an immediate destroy from a callback)
    Kill(false);
    return;
  }
  Render(to);
}

// Places the tween on a time line that includes its delay. With a delay of 20, position 50 puts
// the head at 30, while position 5 puts it at the start with 5 ticks of delay elapsed.
void TweenCore::SetSpanPos(Ticks spanPos, TweenMode mode) {
  if (spanPos < delay) {  // back into its delay: at its start
    if (pos > 0) MoveTo(0, mode);
    if (killed) return;
    delayElapsed = std::max<Ticks>(spanPos, 0);
    // Such a tween has no position to move back from, so the flags are cleared by hand; otherwise
    // Instant would do nothing the next time it is reached.
    if (duration <= 0) {
      complete = false;
      startFired = false;
    }
    return;
  }
  delayElapsed = delay;
  MoveTo(spanPos - delay, mode);
}

void TweenCore::Rewind(bool includeDelay) {
  if (killed) return;
  // Raised first, so a MoveTo further up the call stack, whose callback asked for this, gives up
  // its remaining work.
  ++generation;
  if (TargetLost()) {
    Kill(false);
    return;
  }
  RewindChildren();
  loop = 0;
  // A tween that has not started has rendered nothing, so there is nothing to put back.
  if (started && !IsSequence()) Render(0);
  pos = 0;
  local = 0;
  complete = false;
  startFired = false;
  // Without the delay, it counts as already served and the next Advance moves the head at once.
  delayElapsed = includeDelay ? 0 : delay;
}

void TweenCore::Kill(bool withCallback) {
  if (killed) return;
  // Set before any callback, so a Kill from inside onKill returns at once and onKill fires at most
  // once.
  killed = true;
  playing = false;
  ++generation;
  KillChildren();
  // Moved out before the members are cleared, so it can still be called last.
  const std::function<void()> last = std::move(onKill);
  onStart = onUpdate = onStepComplete = onComplete = onKill = nullptr;  // let captures go now
  if (withCallback) Fire(last);
}

// Lists the moments when a loop starts or ends. Offset 100, delay 10, duration 50 and two loops
// give 110, 160 and 210. An endless tween is listed as a single loop.
void TweenCore::CollectEvents(Ticks offset, std::vector<Ticks>& out) const {
  out.push_back(offset + delay);
  if (duration <= 0) return;
  const int loopCount = loops < 0 ? 1 : loops;
  for (int k = 1; k <= loopCount; ++k) out.push_back(offset + delay + duration * k);
}

// ---------------------------------------------------------------------------
// the live list

TweenManager& TweenManager::Get() {
  static TweenManager manager;
  return manager;
}

void TweenManager::Add(const std::shared_ptr<TweenCore>& core) {
  core->createdFrame = Time::frameCount();
  tweens_.push_back(core);
}

void TweenManager::AdvanceAll() {
  const int frame = Time::frameCount();
  const Ticks scaled = Time::deltaTicks();
  // The seconds pass through a float, and rounding recovers the whole ticks: a 1/60 s frame comes
  // back as 5'000'000.
  const Ticks unscaled = Time::SecondsToTicks(Time::unscaledDeltaTime());
  const auto snapshot = tweens_;  // a copy: callbacks create and kill tweens
  for (const auto& core : snapshot) {
    // created in this frame: first advanced in the next one
    if (core->killed || core->nested || core->createdFrame >= frame) continue;
    core->Advance(core->unscaled ? unscaled : scaled);
  }
  // Removed after the walk. A nested tween leaves the list for good here, as its sequence drives
  // it from then on.
  std::erase_if(tweens_, [](const std::shared_ptr<TweenCore>& c) { return c->killed || c->nested; });
}

// Holds weak references, so being tracked keeps no tween alive.
void TweenManager::Track(const std::shared_ptr<TweenCore>& core, InstanceId targetId) {
  Tracked& tracked = byTarget_[targetId];
  if (tracked.tweens.size() >= tracked.pruneAt) {
    // A target that outlives many tweens keeps only the live ones.
    std::erase_if(tracked.tweens, [](const std::weak_ptr<TweenCore>& w) {
      const auto c = w.lock();
      return c == nullptr || c->killed;
    });
    // Twice the survivors, so pruning stays rare compared with adding: 10 live tweens put the next
    // sweep at 20 entries.
    tracked.pruneAt = std::max<std::size_t>(4, 2 * tracked.tweens.size());
  }
  tracked.tweens.push_back(core);
}

void TweenManager::TargetGone(InstanceId targetId) {
  auto it = byTarget_.find(targetId);
  if (it == byTarget_.end()) return;
  // Taken out of the map before the kills, so nothing they set off can disturb the list being
  // walked.
  const std::vector<std::weak_ptr<TweenCore>> tracked = std::move(it->second.tweens);
  byTarget_.erase(it);
  for (const auto& w : tracked) {
    const auto core = w.lock();
    // Retargeted since, or driven by a sequence (which drops a lost child itself): not this one's.
    if (core == nullptr || core->killed || core->nested || core->target.id() != targetId) continue;
    // No onKill here: a tween that loses its target ends silently, as in Advance and MoveTo.
    core->Kill(false);
  }
}

void TweenManager::Clear() {
  byTarget_.clear();
  const auto all = std::move(tweens_);
  tweens_.clear();
  for (const auto& core : all) {
    // Marked dead directly instead of through Kill, so that no onKill callback runs during a
    // reset.
    core->killed = true;
    ++core->generation;
    core->KillChildren();
  }
}

int TweenManager::ActiveCount() const {
  return static_cast<int>(
      std::count_if(tweens_.begin(), tweens_.end(), [](const auto& c) { return !c->killed && !c->nested; }));
}

Tween MakeHandle(const std::shared_ptr<TweenCore>& core) { return Tween(core); }
std::shared_ptr<TweenCore> CoreOf(const Tween& tween) { return tween.core_.lock(); }

namespace {

void AdvanceTweens() { TweenManager::Get().AdvanceAll(); }
void ResetTweens() { TweenManager::Get().Clear(); }

/// Jumps to the end of the last loop (infinite loops have none).
void CompleteCore(TweenCore& core) {
  if (core.killed || core.loops < 0) return;
  core.delayElapsed = core.delay;
  // Goto mode skips onUpdate but still fires the start, step and completion callbacks. With
  // auto-kill on, the tween may be dead on return, hence the check below.
  core.MoveTo(core.FullDuration(), TweenMode::Goto);
  if (!core.killed) core.playing = false;
}

}  // namespace

// navigation 10, animators 20, tweens 30, audio 40
ENGINE_FRAME_HOOK(FramePhase::Advance, 30, "Tweens", &AdvanceTweens)
ENGINE_FRAME_HOOK(FramePhase::Reset, 30, "Tweens.Reset", &ResetTweens)

}  // namespace detail

// ---------------------------------------------------------------------------
// handles

using detail::TweenCore;
using detail::TweenMode;

// The gate for playback controls. An expired or killed tween gives null quietly, so calls on it do
// nothing; a nested one also logs a warning naming the refused call.
std::shared_ptr<TweenCore> Tween::Lock(const char* what) const {
  auto core = core_.lock();
  if (core == nullptr || core->killed) return nullptr;
  if (core->nested) {
    Log::Warning(std::string("Tween::") + what + ": a tween inside a sequence is driven by its sequence");
    return nullptr;
  }
  return core;
}

namespace {

/// The core for a setting that shapes the tween's time: refused once it started or was nested.
std::shared_ptr<TweenCore> ForShape(const std::weak_ptr<TweenCore>& weak, const char* what) {
  auto core = weak.lock();
  if (core == nullptr || core->killed) return nullptr;
  // Set by the first move forward in MoveTo, because the walk relies on duration, loops and loop
  // type staying the same.
  if (core->locked) {
    Log::Error(std::string("Tween::") + what + ": refused once the tween has started or joined a sequence");
    return nullptr;
  }
  return core;
}

/// The core for a setting that may change at any time.
std::shared_ptr<TweenCore> Alive(const std::weak_ptr<TweenCore>& weak) {
  auto core = weak.lock();
  return core != nullptr && !core->killed ? core : nullptr;
}

}  // namespace

bool Tween::IsActive() const { return Alive(core_) != nullptr; }

// Also true while the delay is still running, since playing is set then.
bool Tween::IsPlaying() const {
  auto core = Alive(core_);
  return core != nullptr && core->playing && !core->complete;
}

bool Tween::IsComplete() const {
  auto core = Alive(core_);
  return core != nullptr && core->complete;
}

bool Tween::IsBackwards() const {
  auto core = Alive(core_);
  return core != nullptr && core->backwards;
}

bool Tween::IsNested() const {
  auto core = Alive(core_);
  return core != nullptr && core->nested;
}

// Counts from the end of the delay and across all loops.
float Tween::Elapsed() const {
  auto core = Alive(core_);
  return core != nullptr ? detail::TweenTicksToSeconds(core->pos) : 0.0f;
}

// Gives infinity for an endless tween when loops are included.
float Tween::Duration(bool includeLoops) const {
  auto core = Alive(core_);
  if (core == nullptr) return 0.0f;
  return detail::TweenTicksToSeconds(includeLoops ? core->FullDuration() : core->duration);
}

int Tween::CompletedLoops() const {
  auto core = Alive(core_);
  if (core == nullptr) return 0;
  // Asked first because a finished tween of no duration has position 0, from which no loops could
  // be counted.
  if (core->complete) return core->loops < 0 ? 0 : core->loops;
  if (core->duration <= 0) return 0;
  // With duration 100 and position 250, two loops are complete.
  return static_cast<int>(core->pos / core->duration);
}

void Tween::Play() {
  // A completed tween is not resumed; it has to be restarted or moved back first.
  if (auto core = Lock("Play"); core != nullptr && !core->complete) core->playing = true;
}

void Tween::Pause() {
  if (auto core = Lock("Pause")) core->playing = false;
}

void Tween::PlayForward() {
  if (auto core = Lock("PlayForward")) {
    core->backwards = false;
    if (!core->complete) core->playing = true;
  }
}

void Tween::PlayBackwards() {
  if (auto core = Lock("PlayBackwards")) {
    core->backwards = true;
    // At position 0 there is nothing to play back, so the tween stays stopped.
    core->playing = core->pos > 0;
  }
}

void Tween::Restart(bool includeDelay) {
  if (auto core = Lock("Restart")) {
    core->Rewind(includeDelay);
    // Rewind kills a tween whose target is gone; a dead one must not be set playing.
    if (core->killed) return;
    core->backwards = false;
    core->playing = true;
  }
}

void Tween::Rewind() {
  if (auto core = Lock("Rewind")) {
    core->Rewind(true);
    core->playing = false;
  }
}

void Tween::Complete() {
  if (auto core = Lock("Complete")) detail::CompleteCore(*core);
}

void Tween::Goto(float seconds, bool andPlay) {
  if (auto core = Lock("Goto")) {
    // The delay is skipped, so the given seconds count from its end.
    core->delayElapsed = core->delay;
    core->MoveTo(detail::SecondsToTweenTicks(seconds), TweenMode::Goto);
    // At the very end there is nothing left to play, whatever the caller asked for.
    if (!core->killed) core->playing = andPlay && !core->complete;
  }
}

void Tween::Kill(bool complete) {
  if (auto core = Lock("Kill")) {
    if (complete) detail::CompleteCore(*core);
    // Completing may already have auto-killed the tween; this call then returns at once, and
    // onKill is not fired twice.
    core->Kill(true);
  }
}

Tween& Tween::SetEase(Ease ease) {
  if (auto core = Alive(core_)) {
    core->ease = ease;
    // EaseAt prefers a curve, so an old one would hide the new ease.
    core->curve.reset();
  }
  return *this;
}

Tween& Tween::SetEase(const EaseCurve& curve) {
  if (auto core = Alive(core_)) core->curve = std::make_shared<const EaseCurve>(curve);
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  if (auto core = ForShape(core_, "SetDelay")) core->delay = detail::SecondsToTweenTicks(seconds);
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  if (auto core = ForShape(core_, "SetLoops")) {
    // Zero means one loop, and any negative count is stored as -1 for endless.
    core->loops = loops == 0 ? 1 : (loops < 0 ? -1 : loops);
    core->loopType = type;
  }
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  if (auto core = ForShape(core_, "SetRelative")) core->relative = relative;
  return *this;
}

Tween& Tween::SetUpdate(bool unscaled) {
  if (auto core = Alive(core_)) core->unscaled = unscaled;
  return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
  if (auto core = Alive(core_)) core->autoKill = autoKill;
  return *this;
}

Tween& Tween::SetId(std::string id) {
  if (auto core = Alive(core_)) core->id = std::move(id);
  return *this;
}

Tween& Tween::SetTarget(Object& target) {
  if (auto core = Alive(core_)) {
    core->target = Ref<Object>(&target);
    const auto* component = dynamic_cast<const Component*>(&target);
    // Remembering the owning object's id lets KillTarget on a GameObject also find tweens aimed at
    // its components.
    core->targetOwner = component != nullptr ? component->gameObject().GetInstanceID() : 0;
    core->hasTarget = true;
    // An entry under an earlier target is left in place; TargetGone skips it because the ids no
    // longer match.
    detail::TweenManager::Get().Track(core, target.GetInstanceID());
  }
  return *this;
}

Tween& Tween::From() {
  if (auto core = ForShape(core_, "From"); core != nullptr && !core->FlipFrom())
    Log::Error("Tween::From: this tween has no value to start from");
  return *this;
}

Tween& Tween::FromValue(const std::any& value) {
  if (auto core = ForShape(core_, "From"); core != nullptr && !core->SetFrom(value))
    Log::Error("Tween::From: the value's type does not fit this tween");
  return *this;
}

Tween& Tween::OnStart(std::function<void()> callback) {
  if (auto core = Alive(core_)) core->onStart = std::move(callback);
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
  if (auto core = Alive(core_)) core->onUpdate = std::move(callback);
  return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> callback) {
  if (auto core = Alive(core_)) core->onStepComplete = std::move(callback);
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  if (auto core = Alive(core_)) core->onComplete = std::move(callback);
  return *this;
}

Tween& Tween::OnKill(std::function<void()> callback) {
  if (auto core = Alive(core_)) core->onKill = std::move(callback);
  return *this;
}

// Compares ownership, not pointers, so handles still compare properly after their tween has
// expired. Two empty handles are equal.
bool operator==(const Tween& a, const Tween& b) {
  return !a.core_.owner_before(b.core_) && !b.core_.owner_before(a.core_);
}

// ---------------------------------------------------------------------------
// all tweens

int Tweens::Kill(std::string_view id, bool complete) {
  int n = 0;
  for (const auto& core : detail::TweenManager::Get().Snapshot()) {
    // Nested tweens are passed over; killing their sequence reaches them through KillChildren.
    if (core->killed || core->nested || core->id != id) continue;
    if (complete) detail::CompleteCore(*core);
    core->Kill(true);
    ++n;
  }
  return n;
}

int Tweens::KillTarget(const Object& target, bool complete) {
  const InstanceId targetId = target.GetInstanceID();
  int n = 0;
  for (const auto& core : detail::TweenManager::Get().Snapshot()) {
    if (core->killed || core->nested) continue;
    // Matches the target itself or the object owning it.
    if (core->hasTarget && (core->target.id() == targetId || core->targetOwner == targetId)) {
      if (complete) detail::CompleteCore(*core);
      core->Kill(true);
      ++n;
    } else {
      // Not a match itself, so it stays out of the count, but it is still told to let go of this
      // target.
      core->DropTarget(targetId);
    }
  }
  return n;
}

void Tweens::KillAll(bool complete) {
  for (const auto& core : detail::TweenManager::Get().Snapshot()) {
    if (core->killed || core->nested) continue;
    if (complete) detail::CompleteCore(*core);
    core->Kill(true);
  }
}

int Tweens::ActiveCount() { return detail::TweenManager::Get().ActiveCount(); }

}  // namespace engine
