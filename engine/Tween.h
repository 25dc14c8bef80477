#pragma once
// Tweens: values, transforms and (through the generic To) UI properties moved
// over time with an ease, a delay, loops and callbacks, alone or in sequences.
//
//   DOMove(camera.transform(), goal, 2.0f).SetEase(Ease::InOutSine).OnComplete([] { ... });
//   Sequence s = Tweens::NewSequence();
//   s.Append(DOScale(icon, 1.0f, 0.3f)).AppendInterval(0.5f).AppendCallback([] { ... });
//
// Time. Tweens advance in step 6 of the frame (FramePhase::Advance) by the
// frame's scaled time, or its unscaled time after SetUpdate(true). A tween
// created during a frame (or between frames) first advances in the next
// frame's step 6; nothing is applied before then except by From, which jumps
// to the start value at once. Time is counted in the clock's integer ticks and
// float durations are read as their shortest decimal (0.3f is 0.3 s), so 60
// headless frames are exactly one second of tween time.
//
// Defaults: ease OutQuad (linear for punches and shakes), no delay, one loop,
// scaled time, auto-kill on completion.
//
// Start values are taken when a tween first advances (a tween inside a
// sequence: when the sequence first reaches it) and are kept by Restart.
//
// Callbacks, in the order they fire within one frame: OnStart (when it begins
// after its delay: the first time and again after each Restart), then
// OnStepComplete for each loop finished in the frame, then OnUpdate (after the
// frame's value is applied), then OnComplete. Goto and Complete fire the same
// ones except OnUpdate; Restart and Rewind fire none. An exception thrown from a
// callback is logged and the tweens go on.
//
// Lifetime. A tween is alive until it completes (auto-kill, the default) or is
// killed; handles to it then read inactive and every call on them is ignored.
// OnKill fires on Kill, Kill by id or target, and auto-kill. A tween whose
// target (SetTarget; the transform of a shortcut) has been destroyed is killed
// without any callback before it would touch it, so a getter or setter may use
// its target's raw pointer when SetTarget names that very object. The test
// world's reset (FramePhase::Reset) kills every tween silently.
//
// Sequences. Append, Join, Insert and the callbacks place tweens and calls on a
// timeline; a tween placed in a sequence is driven by it alone (its own
// controls are refused), occupies its delay plus all its loops (infinite loops
// are refused), and may itself be a sequence. Callbacks and nested tweens fire
// in time order, also when one long frame crosses several of them; at equal
// times, what was placed earlier on the timeline first, then by order of
// addition (a tween ending at 1 s before a call at 1 s). A sequence callback fires whenever the
// play head passes its time, in either direction (yoyo loops, PlayBackwards);
// nested tweens fire their OnComplete only when they reach their end going
// forwards. A sequence takes no ease of its own (linear time).
//
// Playing backwards (PlayBackwards) runs the tween towards its start, without
// step or completion callbacks, and pauses it there; PlayForward turns it
// round again. Yoyo loops run every other loop from the end back to the start
// with the same ease curve reversed.

#include <any>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Fields.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

class Transform;
class Tween;

namespace detail {
class TweenCore;
Tween MakeHandle(const std::shared_ptr<TweenCore>& core);
std::shared_ptr<TweenCore> CoreOf(const Tween& tween);
}  // namespace detail

// eases

enum class Ease : std::uint8_t {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

/// The eased value of progress `t` (0..1; exactly 0 and 1 at the ends).
/// Back and elastic eases leave 0..1 in between.
float EaseValue(Ease ease, float t);
/// "OutQuad" and the like.
std::string_view EaseName(Ease ease);
/// By name, case-sensitive ("InOutSine"); false when unknown.
bool ParseEase(std::string_view name, Ease& out);

/// One key of an ease curve. A tangent left out (NaN, the default) is the slope
/// of the straight line to the neighbouring key, so a curve without tangents
/// is linear between its keys; with tangents, a cubic Hermite segment.
struct EaseKey {
  float time = 0;                                              ///< progress 0..1
  float value = 0;                                             ///< eased value at that progress
  float inTangent = std::numeric_limits<float>::quiet_NaN();   ///< slope arriving at the key
  float outTangent = std::numeric_limits<float>::quiet_NaN();  ///< slope leaving the key
  ENGINE_FIELDS(EaseKey, time, value, inTangent, outTangent)
};

/// An ease given as keys (templates set them). Before the first key it holds
/// the first value, after the last the last one; an empty curve is linear.
class EaseCurve {
 public:
  EaseCurve() = default;
  explicit EaseCurve(std::vector<EaseKey> keys);  ///< sorted by time here
  float Evaluate(float t) const;
  bool empty() const { return keys_.empty(); }
  const std::vector<EaseKey>& keys() const { return keys_; }

 private:
  std::vector<EaseKey> keys_;
};

// options

enum class LoopType : std::uint8_t {
  Restart,  ///< every loop runs from the start to the end
  Yoyo,     ///< every other loop runs from the end back to the start
};
bool ParseLoopType(std::string_view name, LoopType& out);  ///< "Restart", "Yoyo"

/// How a rotation tween turns from its start angles to its end angles (Euler
/// degrees, interpolated axis by axis).
enum class RotateMode : std::uint8_t {
  Fast,           ///< end angles taken modulo 360; each axis turns the shorter way (at most 180)
  FastBeyond360,  ///< each axis turns by end minus start, whole turns included
};
bool ParseRotateMode(std::string_view name, RotateMode& out);  ///< "Fast", "FastBeyond360"

/// The value types of To and Value.
template <class T>
concept TweenValue = std::is_same_v<T, float> || std::is_same_v<T, double> || std::is_same_v<T, int> ||
    std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> || std::is_same_v<T, Color>;

// handles

/// A handle to a tween or sequence. Cheap to copy; reads inactive once the
/// tween is killed or completed with auto-kill. Settings return the handle for
/// chaining and are refused (logged) once the tween has started, except ease
/// and callbacks.
class Tween {
 public:
  Tween() = default;

  // state
  bool IsActive() const;    ///< alive: not killed, not auto-killed
  bool IsPlaying() const;   ///< alive, not paused, not complete, not rewound after playing backwards
  bool IsComplete() const;  ///< reached its end (kept alive with SetAutoKill(false))
  bool IsBackwards() const;
  bool IsNested() const;                            ///< placed in a sequence
  float Elapsed() const;                            ///< seconds played, loops included, delay not (0 when inactive)
  float Duration(bool includeLoops = false) const;  ///< seconds; infinity for infinite loops
  int CompletedLoops() const;

  // control (ignored when inactive; refused with a warning for nested tweens)
  void Play();  ///< resumes in its current direction; nothing once complete
  void Pause();
  void PlayForward();
  void PlayBackwards();                    ///< towards its start, where it pauses
  void Restart(bool includeDelay = true);  ///< back to its start values, then plays forwards
  void Rewind();                           ///< back to its start values, paused
  void Complete();                         ///< jumps to the end (not for infinite loops)
  /// Jumps to `seconds` of play (loops included, delay skipped); plays on only with `andPlay`.
  void Goto(float seconds, bool andPlay = false);
  /// Kills it; with `complete` it first jumps to its end (OnComplete fires). OnKill fires.
  void Kill(bool complete = false);

  // settings
  Tween& SetEase(Ease ease);
  Tween& SetEase(const EaseCurve& curve);  ///< an empty curve is linear
  Tween& SetDelay(float seconds);
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);  ///< -1: infinite
  Tween& SetRelative(bool relative = true);                       ///< the end value is an offset from the start value
  Tween& SetUpdate(bool unscaled);                                ///< true: unscaled time (ignores the time scale)
  Tween& SetAutoKill(bool autoKill);  ///< false: kept alive (and restartable) after completing
  Tween& SetId(std::string id);
  Tween& SetTarget(Object& target);  ///< killed with it; Tweens::KillTarget finds it
  /// Runs from the end value to the current one instead, jumping to the end value at once.
  Tween& From();
  /// Runs from `value` to the end value, jumping to `value` at once (value and transform tweens).
  template <class T>
  Tween& From(const T& value) {
    return FromValue(std::any(value));
  }

  // callbacks (replace the previous one of the same kind)
  Tween& OnStart(std::function<void()> callback);
  Tween& OnUpdate(std::function<void()> callback);
  Tween& OnStepComplete(std::function<void()> callback);
  Tween& OnComplete(std::function<void()> callback);
  Tween& OnKill(std::function<void()> callback);

  friend bool operator==(const Tween& a, const Tween& b);

 protected:
  friend class Tweens;
  friend class Sequence;
  friend Tween detail::MakeHandle(const std::shared_ptr<detail::TweenCore>& core);
  friend std::shared_ptr<detail::TweenCore> detail::CoreOf(const Tween& tween);
  explicit Tween(std::weak_ptr<detail::TweenCore> core) : core_(std::move(core)) {}
  Tween& FromValue(const std::any& value);
  std::shared_ptr<detail::TweenCore> Lock(const char* what) const;

  std::weak_ptr<detail::TweenCore> core_;
};

/// A timeline of tweens and calls. Built before it starts; additions after its
/// first advance, to a nested sequence, of an inactive, started, nested or
/// infinitely looping tween are refused with an error.
class Sequence : public Tween {
 public:
  Sequence() = default;

  Sequence& Append(const Tween& tween);  ///< at the current end
  Sequence& Join(const Tween& tween);    ///< at the start of the last addition
  Sequence& Insert(float atSeconds, const Tween& tween);
  Sequence& AppendInterval(float seconds);
  Sequence& PrependInterval(float seconds);  ///< moves everything later
  Sequence& AppendCallback(std::function<void()> callback);
  Sequence& InsertCallback(float atSeconds, std::function<void()> callback);

 private:
  friend class Tweens;
  explicit Sequence(std::weak_ptr<detail::TweenCore> core) : Tween(std::move(core)) {}
};

// creation and control of all tweens

class Tweens {
 public:
  /// Tweens a value through a getter and a setter (the generic form that the
  /// UI properties use); add SetTarget so that it dies with the value's owner.
  template <TweenValue T>
  static Tween To(std::type_identity_t<std::function<T()>> getter, std::type_identity_t<std::function<void(T)>> setter,
                  T end, float duration);
  /// Tweens from `from` to `to`, handing each value to `setter`.
  template <TweenValue T>
  static Tween Value(T from, std::type_identity_t<T> to, float duration,
                     std::type_identity_t<std::function<void(T)>> setter);
  /// Types `text` out: `setter` receives its first n characters (UTF-8 code
  /// points, never cut inside one; an invalid byte counts as one), n being the
  /// eased progress times the character count, rounded down. "" at the start.
  static Tween Typing(std::function<void(const std::string&)> setter, std::string text, float duration);
  static Sequence NewSequence();

  /// Kills the live tweens of this id; how many. Sequences count, nested tweens do not.
  static int Kill(std::string_view id, bool complete = false);
  /// Kills the live tweens whose target is `target` or, for an object, one of its
  /// components; nested ones are dropped from their sequence silently. How many top-level ones.
  static int KillTarget(const Object& target, bool complete = false);
  static void KillAll(bool complete = false);
  /// Live top-level tweens and sequences.
  static int ActiveCount();
};

// transform shortcuts (targets: the transform)

Tween DOMove(Transform& transform, Vector3 end, float duration);  ///< world position
Tween DOLocalMove(Transform& transform, Vector3 end, float duration);
Tween DORotate(Transform& transform, Vector3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(Transform& transform, Vector3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
/// Turns the world rotation so that forward points at `worldTarget` (spherical, clamped).
Tween DOLookAt(Transform& transform, Vector3 worldTarget, float duration, Vector3 up = Vector3::up());
Tween DOScale(Transform& transform, Vector3 end, float duration);  ///< local scale
Tween DOScale(Transform& transform, float end, float duration);

/// Punches (local position, local Euler angles, local scale) towards `punch`
/// and springs back: `vibrato` half-swings over the duration, the amplitude
/// shrinking linearly to zero; `elasticity` (0..1) scales the swings past the
/// start. Ends exactly at the start value. Linear ease unless set.
Tween DOPunchPosition(Transform& transform, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween DOPunchRotation(Transform& transform, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween DOPunchScale(Transform& transform, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);

/// Shakes (local position, local Euler angles, local scale) through
/// vibrato x duration random points (at least one), drawn from engine::Random
/// when the shake starts: each point turns from the opposite of the previous
/// direction by up to `randomness` degrees (0..180), is scaled axis by axis by
/// `strength` and, with `fadeOut`, shrinks towards the end. Ends exactly at
/// the start value. Linear ease unless set. A camera shakes its transform.
Tween DOShakePosition(Transform& transform, float duration, Vector3 strength, int vibrato = 10, float randomness = 90,
                      bool fadeOut = true);
Tween DOShakeRotation(Transform& transform, float duration, Vector3 strength, int vibrato = 10, float randomness = 90,
                      bool fadeOut = true);
Tween DOShakeScale(Transform& transform, float duration, Vector3 strength, int vibrato = 10, float randomness = 90,
                   bool fadeOut = true);

}  // namespace engine
