#pragma once
// Internal: the state behind a Tween handle, the play-head machinery shared by
// single tweens and sequences, and the list of live tweens.
//
// Time is kept in the clock's integer ticks. A tween's play head is `pos`
// (ticks of play, loops included, delay not), split into `loop` and `local`
// (ticks into the current loop's timeline; yoyo loops run `local` backwards).

#include <any>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Object.h"
#include "engine/Tween.h"

namespace engine::detail {

using Ticks = std::int64_t;
inline constexpr Ticks kForever = std::numeric_limits<Ticks>::max() / 4;

/// Float seconds as ticks through their shortest decimal (0.3f is 0.3 s).
Ticks SecondsToTweenTicks(float seconds);
float TweenTicksToSeconds(Ticks ticks);

enum class TweenMode : std::uint8_t {
  Update,  ///< a frame's advance: every callback
  Goto,    ///< a jump: every callback except OnUpdate
  Silent,  ///< a rewind: no callback
};

class TweenCore : public std::enable_shared_from_this<TweenCore> {
 public:
  virtual ~TweenCore() = default;

  // settings
  std::string id;
  Ref<Object> target;
  InstanceId targetOwner = 0;  ///< the object of a component target (KillTarget of the object)
  bool hasTarget = false;
  Ticks duration = 0;  ///< one loop
  Ticks delay = 0;
  int loops = 1;  ///< -1: infinite
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  std::shared_ptr<const EaseCurve> curve;  ///< replaces `ease` when set
  bool autoKill = true;
  bool unscaled = false;
  bool relative = false;
  std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

  // state
  bool killed = false;
  bool playing = true;
  bool backwards = false;
  bool started = false;     ///< start values taken (kept by Restart)
  bool startFired = false;  ///< OnStart has fired since creation or the last Restart
  bool complete = false;
  bool nested = false;  ///< driven by a sequence
  bool locked = false;  ///< settings that shape its time are frozen
  int createdFrame = 0;
  Ticks delayElapsed = 0;
  Ticks pos = 0;
  int loop = 0;
  Ticks local = 0;
  std::uint64_t generation = 0;  ///< changes on every rewind and kill: running moves stop

  Ticks FullDuration() const;
  Ticks Span() const;  ///< delay plus every loop: its length inside a sequence
  Ticks SpanPos() const { return delayElapsed + pos; }
  bool TargetLost() const { return hasTarget && target.Get() == nullptr; }
  /// The eased progress at `localTicks` of a loop.
  float EaseAt(Ticks localTicks) const;

  // driving
  void Advance(Ticks delta);  ///< one frame of a top-level tween
  /// Moves the play head to `goal` (clamped), firing callbacks by `mode`.
  void MoveTo(Ticks goal, TweenMode mode);
  /// Inside a sequence: moves to `spanPos` ticks of its span (delay included).
  void SetSpanPos(Ticks spanPos, TweenMode mode);
  /// Back to the start values; `includeDelay` waits the delay again.
  void Rewind(bool includeDelay);
  /// Killed with OnKill when `withCallback`; nested tweens go with it, silently.
  void Kill(bool withCallback);
  void Fire(const std::function<void()>& callback);

  // what each kind does
  /// Takes the start values (the first time it advances).
  virtual void Startup() {}
  /// Applies the value at `localTicks` of loop `loop`.
  virtual void Render(Ticks localTicks) = 0;
  /// Moves inside the current loop from one local time to another.
  virtual void MoveLocal(Ticks from, Ticks to, TweenMode mode);
  /// A Restart loop begins again at its start.
  virtual void RestartLoop() {}
  /// Going backwards into the previous Restart loop: its end state.
  virtual void EndLoopState() {}
  /// Event times of its span (delay included), ascending: where a sequence must stop.
  virtual void CollectEvents(Ticks offset, std::vector<Ticks>& out) const;
  /// From(value): false when the value type does not fit this tween.
  virtual bool SetFrom(const std::any& /*value*/) { return false; }
  /// From(): runs from the end value to the current one.
  virtual bool FlipFrom() { return false; }
  /// Drops nested tweens of this target (sequences only).
  virtual void DropTarget(InstanceId /*targetId*/) {}
  virtual void RewindChildren() {}
  virtual void KillChildren() {}
  virtual void LockChildren() {}
  virtual bool IsSequence() const { return false; }
  virtual bool Contains(const TweenCore* /*other*/) const { return false; }

 protected:
  bool Interrupted(std::uint64_t gen) const { return killed || generation != gen; }
};

/// The live top-level tweens, advanced in step 6.
class TweenManager {
 public:
  static TweenManager& Get();
  void Add(const std::shared_ptr<TweenCore>& core);
  void AdvanceAll();
  void Clear();  ///< silently
  std::vector<std::shared_ptr<TweenCore>> Snapshot() const { return tweens_; }
  int ActiveCount() const;

  /// Files a tween under the object it now targets, for its teardown.
  void Track(const std::shared_ptr<TweenCore>& core, InstanceId targetId);
  /// The target's teardown point: its top-level tweens are killed silently,
  /// as their next advance would.
  void TargetGone(InstanceId targetId);

 private:
  struct Tracked {
    std::vector<std::weak_ptr<TweenCore>> tweens;
    std::size_t pruneAt = 4;  ///< the list drops its dead entries at this size: twice what was left
  };
  std::vector<std::shared_ptr<TweenCore>> tweens_;
  std::unordered_map<InstanceId, Tracked> byTarget_;
};

/// Creates and registers a core of kind C.
template <class C, class... Args>
std::shared_ptr<C> MakeCore(Args&&... args) {
  auto core = std::make_shared<C>(std::forward<Args>(args)...);
  TweenManager::Get().Add(core);
  return core;
}

/// A handle to a core (the handles' constructors are private to Tweens).
Tween MakeHandle(const std::shared_ptr<TweenCore>& core);
/// The core behind a handle, or nullptr.
std::shared_ptr<TweenCore> CoreOf(const Tween& tween);

}  // namespace engine::detail
