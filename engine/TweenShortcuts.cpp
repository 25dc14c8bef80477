// The kinds of single tweens: values through a getter and setter, typing
// text, rotations, look-at, punches and shakes; and the transform shortcuts.
#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/TweenCore.h"

namespace engine {
namespace detail {
namespace {

// value arithmetic: exact at both ends (a at 0, b at 1)
float Mix(float a, float b, float e) { return a * (1.0f - e) + b * e; }
// The progress is widened to double before mixing, so a and b keep their full precision instead of
// being rounded to float.
double Mix(double a, double b, float e) {
  const double k = static_cast<double>(e);
  return a * (1.0 - k) + b * k;
}
// Mixes in double and rounds once at the end, with halves going to even in the default rounding
// mode: from 0 to 5 at progress 0.5 gives 2.5 and so 2, while 0 to 7 gives 3.5 and so 4. A plain
// cast would cut 4.9 down to 4 and reach the end value late.
int Mix(int a, int b, float e) {
  const double k = static_cast<double>(e);
  return static_cast<int>(std::nearbyint(static_cast<double>(a) * (1.0 - k) + static_cast<double>(b) * k));
}
// The compound types mix each component on its own through the float overload. None of the
// overloads clamps, so a progress outside 0 to 1 goes past the ends: 0 to 10 at 1.2 gives 12.
Vector2 Mix(Vector2 a, Vector2 b, float e) { return {Mix(a.x, b.x, e), Mix(a.y, b.y, e)}; }
Vector3 Mix(Vector3 a, Vector3 b, float e) { return {Mix(a.x, b.x, e), Mix(a.y, b.y, e), Mix(a.z, b.z, e)}; }
Color Mix(Color a, Color b, float e) {
  return {Mix(a.r, b.r, e), Mix(a.g, b.g, e), Mix(a.b, b.b, e), Mix(a.a, b.a, e)};
}

// Used for relative ends. Color is summed field by field, alpha included and without clamping,
// while the other types go through their own operator+.
template <class T>
T Add(const T& a, const T& b) {
  if constexpr (std::is_same_v<T, Color>) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
  } else {
    return a + b;
  }
}

/// A value moved through a getter and a setter.
template <class T>
class ValueCore final : public TweenCore {
 public:
  // The end is only stored here. What it means depends on the relative flag, which can still
  // change after construction, so Startup, SetFrom or FlipFrom works out end_ later.
  ValueCore(std::function<T()> getter, std::function<void(T)> setter, T end)
      : getter_(std::move(getter)), setter_(std::move(setter)), endSetting_(end) {}

  /// A fixed start value (Tweens::Value): no getter is read.
  void FixStart(T start) {
    start_ = start;
    fixedStart_ = true;
  }

  // Fills in only what is still open: a start set by FixStart, SetFrom or FlipFrom is kept, and so
  // is an end that one of the last two has resolved. A relative end is added to the start, so
  // reading 2 with an end setting of 5 runs from 2 to 7.
  void Startup() override {
    if (!fixedStart_) start_ = Current();
    if (!endResolved_) end_ = relative ? Add(start_, endSetting_) : endSetting_;
  }

  void Render(Ticks localTicks) override { setter_(Mix(start_, end_, EaseAt(localTicks))); }

  // Returns false when the std::any does not hold exactly T, since any_cast does no conversion: an
  // int passed to a float tween is refused. The start is written through the setter at once, so
  // the value jumps before the first Render.
  bool SetFrom(const std::any& value) override {
    const T* from = std::any_cast<T>(&value);
    if (from == nullptr) return false;
    // Checked before Current(), so neither the getter nor the setter runs for a target that is
    // gone. The call still counts as handled.
    if (TargetLost()) return true;
    // A relative end counts from the value the object has now, not from the given start, so it
    // must be resolved before the start is replaced. With a current value of 2, an offset of 5 and
    // a start of 10, the tween runs from 10 to 7.
    if (relative) {
      end_ = Add(Current(), endSetting_);
      endResolved_ = true;
    }
    FixStart(*from);
    setter_(start_);
    return true;
  }

  // Swaps the two ends: the present value becomes the end and the setting becomes the start. With
  // a current value of 2 and a setting of 5 it runs from 5 to 2, or from 7 to 2 when relative. The
  // current value must be read before the setter writes the new start.
  bool FlipFrom() override {
    if (TargetLost()) return true;
    const T current = Current();
    end_ = current;
    endResolved_ = true;
    FixStart(relative ? Add(current, endSetting_) : endSetting_);
    setter_(start_);
    return true;
  }

 private:
  // Without a getter, as Tweens::Value builds it, the start value stands in for the current one.
  T Current() const { return getter_ ? getter_() : start_; }

  // May be empty, which Current() allows for. The setter is called without a check, so whoever
  // builds the core must pass a callable one.
  std::function<T()> getter_;
  std::function<void(T)> setter_;
  T endSetting_;
  T start_{};
  T end_{};
  bool fixedStart_ = false;
  // Tells Startup that end_ is final. Without it, a relative offset would be added a second time,
  // on top of the new start.
  bool endResolved_ = false;
};

/// Typing text out character by character.
class TextCore final : public TweenCore {
 public:
  TextCore(std::function<void(const std::string&)> setter, std::string text)
      : setter_(std::move(setter)), text_(std::move(text)) {
    // byte offset after each character: a UTF-8 sequence whole, or a single invalid byte
    bounds_.push_back(0);
    // Walks the text once and records where each character ends, so Render can cut at any count
    // without splitting a sequence. "aé" is three bytes and gives the offsets 0, 1, 3.
    std::size_t i = 0;
    while (i < text_.size()) {
      const auto lead = static_cast<unsigned char>(text_[i]);
      std::size_t length = 1;
      // The top bits of the lead byte give the sequence length: 110 means two bytes, 1110 three
      // and 11110 four. Anything else stays at one byte.
      if ((lead >> 5) == 0x6) length = 2;
      if ((lead >> 4) == 0xE) length = 3;
      if ((lead >> 3) == 0x1E) length = 4;
      // A sequence cut off by the end of the text counts as a single byte, which also keeps the
      // loop below from reading past the end.
      if (i + length > text_.size()) length = 1;
      // Every following byte must have the form 10xxxxxx. The first that does not sets length to
      // 1, which also ends the loop.
      for (std::size_t k = 1; k < length; ++k)
        if ((static_cast<unsigned char>(text_[i + k]) & 0xC0) != 0x80) length = 1;
      i += length;
      bounds_.push_back(i);
    }
  }

  // Turns progress into a whole number of characters, rounded down, so the last one appears only
  // when progress reaches 1. With 10 characters, 0.39 shows 3. An ease that leaves the range 0 to
  // 1 is clamped to between none and all of them.
  void Render(Ticks localTicks) override {
    const auto count = static_cast<double>(bounds_.size() - 1);
    const double visible = std::floor(static_cast<double>(EaseAt(localTicks)) * count);
    const auto n = static_cast<std::size_t>(std::clamp(visible, 0.0, count));
    // The setter runs only when the count changes, not on every frame.
    if (n == shown_) return;
    shown_ = n;
    setter_(text_.substr(0, bounds_[n]));
  }

 private:
  std::function<void(const std::string&)> setter_;
  std::string text_;
  std::vector<std::size_t> bounds_;
  // A count that no text reaches, so the first Render calls the setter even when it has zero
  // characters to show.
  std::size_t shown_ = static_cast<std::size_t>(-1);
};

// Brings an angle into 0 up to 360, negative ones too, because floor rounds downwards: -90 gives
// -90 + 360 = 270.
float Wrap360(float degrees) { return degrees - 360.0f * std::floor(degrees / 360.0f); }

/// Euler angles of a transform, interpolated axis by axis.
class RotateCore final : public TweenCore {
 public:
  RotateCore(Transform& transform, bool world, Vector3 end, RotateMode mode)
      : transform_(&transform), world_(world), endSetting_(end), mode_(mode) {}

  // Works out a change per axis rather than an end, so a turn can be longer than a full circle. A
  // relative offset is used as given, Fast takes the short way round, and the other modes keep the
  // plain difference: 0 to 720 turns twice.
  void Startup() override {
    if (!fixedStart_) start_ = Current();
    if (relative) {
      change_ = endSetting_;
    } else if (mode_ == RotateMode::Fast) {
      change_ = {Shortest(start_.x, endSetting_.x), Shortest(start_.y, endSetting_.y),
                 Shortest(start_.z, endSetting_.z)};
    } else {
      change_ = endSetting_ - start_;
    }
  }

  void Render(Ticks localTicks) override { Apply(start_ + change_ * EaseAt(localTicks)); }

  // Accepts only a Vector3. The new start is applied to the transform at once and kept by Startup.
  bool SetFrom(const std::any& value) override {
    const Vector3* from = std::any_cast<Vector3>(&value);
    if (from == nullptr) return false;
    if (relative) {  // the offset counts from the rotation it has now
      endSetting_ = Current() + endSetting_;
      relative = false;
      // The end is now an absolute sum that must be reached as written. Fast would reduce it to
      // the shortest turn and lose whole circles of the offset.
      mode_ = RotateMode::FastBeyond360;
    }
    start_ = *from;
    fixedStart_ = true;
    Apply(start_);
    return true;
  }

  // The present rotation becomes the end, so it has to be read before Apply writes the new start.
  // Clearing relative makes Startup treat the stored rotation as an absolute end instead of an
  // offset.
  bool FlipFrom() override {
    const Vector3 current = Current();
    start_ = relative ? current + endSetting_ : endSetting_;
    endSetting_ = current;
    relative = false;
    fixedStart_ = true;
    Apply(start_);
    return true;
  }

 private:
  // The signed turn of at most 180 degrees between two angles. From 350 to 10 the difference is
  // -340, and adding 360 gives 20, so the turn crosses zero instead of going back almost a full
  // circle.
  static float Shortest(float from, float to) {
    float d = Wrap360(to) - Wrap360(from);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
  }
  // Gives zero angles when the transform can no longer be reached.
  Vector3 Current() const {
    Transform* t = transform_.Get();
    if (t == nullptr) return {};
    return world_ ? t->eulerAngles() : t->localEulerAngles();
  }
  void Apply(Vector3 euler) {
    Transform* t = transform_.Get();
    if (t == nullptr) return;
    if (world_) {
      t->SetEulerAngles(euler);
    } else {
      t->SetLocalEulerAngles(euler);
    }
  }

  Ref<Transform> transform_;
  bool world_;
  Vector3 endSetting_;
  RotateMode mode_;
  Vector3 start_;
  Vector3 change_;
  bool fixedStart_ = false;
};

// Turns a transform towards a fixed world point. Both rotations are taken at Startup, so movement
// of the transform during the tween does not change the rotation it ends at.
class LookAtCore final : public TweenCore {
 public:
  LookAtCore(Transform& transform, Vector3 point, Vector3 up) : transform_(&transform), point_(point), up_(up) {}

  void Startup() override {
    Transform* t = transform_.Get();
    if (t == nullptr) return;
    start_ = t->rotation();
    // The direction runs from the transform's position to the point, and up_ settles the roll
    // around it.
    end_ = Quaternion::LookRotation(point_ - t->position(), up_);
  }

  void Render(Ticks localTicks) override {
    if (Transform* t = transform_.Get()) t->SetRotation(Quaternion::Slerp(start_, end_, EaseAt(localTicks)));
  }

 private:
  Ref<Transform> transform_;
  Vector3 point_;
  Vector3 up_;
  Quaternion start_;
  Quaternion end_;
};

// Selects which property a punch or shake moves, so one core serves position, rotation and scale
// through ReadChannel and WriteChannel.
enum class Channel : std::uint8_t { Position, Rotation, Scale };  ///< all local

Vector3 ReadChannel(const Transform& t, Channel channel) {
  switch (channel) {
    case Channel::Position:
      return t.localPosition();
    case Channel::Rotation:
      return t.localEulerAngles();
    case Channel::Scale:
      return t.localScale();
  }
  // Reached only by a value outside the enumerators.
  return {};
}

void WriteChannel(Transform& t, Channel channel, Vector3 value) {
  switch (channel) {
    case Channel::Position:
      t.SetLocalPosition(value);
      break;
    case Channel::Rotation:
      t.SetLocalEulerAngles(value);
      break;
    case Channel::Scale:
      t.SetLocalScale(value);
      break;
  }
}

/// An offset from the start value that ends at zero: punches and shakes.
class OffsetCore : public TweenCore {
 public:
  // The ease belongs to the base class, so it is set in the body. Linear is the initial choice
  // because the offset curves bring their own fading.
  OffsetCore(Transform& transform, Channel channel) : transform_(&transform), channel_(channel) { ease = Ease::Linear; }

  // Reads the resting value first and then lets the subclass prepare. Prepare cannot run from the
  // constructor, since Configure sets the duration only after the core is built.
  void Startup() override {
    if (Transform* t = transform_.Get()) start_ = ReadChannel(*t, channel_);
    Prepare();
  }

  void Render(Ticks localTicks) override {
    Transform* t = transform_.Get();
    if (t == nullptr) return;
    const float k = EaseAt(localTicks);
    // At both ends the start value is written exactly, without an offset, so no rounding residue
    // from the curve is left behind.
    WriteChannel(*t, channel_, k >= 1.0f || k <= 0.0f ? start_ : start_ + Offset(k));
  }

 protected:
  // Hook for data that depends on the final settings. A punch needs none, while a shake builds its
  // points here.
  virtual void Prepare() {}
  virtual Vector3 Offset(float k) const = 0;

 private:
  Ref<Transform> transform_;
  Channel channel_;
  Vector3 start_;
};

// A sine swing that fades linearly. Vibrato is at least 1, since 0 would give no motion, and
// elasticity is kept within 0 to 1.
class PunchCore final : public OffsetCore {
 public:
  PunchCore(Transform& transform, Channel channel, Vector3 punch, int vibrato, float elasticity)
      : OffsetCore(transform, channel),
        punch_(punch),
        vibrato_(std::max(1, vibrato)),
        elasticity_(std::clamp(elasticity, 0.0f, 1.0f)) {}

 protected:
  Vector3 Offset(float k) const override {
    // Vibrato counts half swings over the whole tween, which alternate between the punch direction
    // and its opposite. Elasticity scales only the swings back. With vibrato 10, elasticity 0.5
    // and k 0.15, the sine is -1, becomes -0.5 and fades by 0.85 to -0.425 of the punch.
    float swing = std::sin(Mathf::PI * static_cast<float>(vibrato_) * k);
    if (swing < 0.0f) swing *= elasticity_;
    return punch_ * (swing * (1.0f - k));
  }

 private:
  Vector3 punch_;
  int vibrato_;
  float elasticity_;
};

// Moves along straight lines between random points chosen once per Startup, so rendering the same
// time again gives the same offset.
class ShakeCore final : public OffsetCore {
 public:
  ShakeCore(Transform& transform, Channel channel, Vector3 strength, int vibrato, float randomness, bool fadeOut)
      : OffsetCore(transform, channel),
        strength_(strength),
        vibrato_(std::max(0, vibrato)),
        randomness_(std::clamp(randomness, 0.0f, 180.0f)),
        fadeOut_(fadeOut) {}

 protected:
  void Prepare() override {
    const double seconds = static_cast<double>(TweenTicksToSeconds(duration));
    // Vibrato is a rate per second here: 10 over half a second gives 5 points. At least one point
    // remains for a vibrato of 0 or a very short tween.
    const int points = std::max(1, static_cast<int>(std::lround(static_cast<double>(vibrato_) * seconds)));
    // Replaces old points, so another Startup does not append to them. The list begins and ends
    // with zero, which makes the shake leave and rejoin the start value without a jump.
    points_.assign(1, Vector3::zero());
    // Half the randomness, at most 45 degrees, is how far a point may tilt out of the XY plane.
    // With randomness 0 the shake stays in that plane.
    const float tilt = std::min(randomness_, 90.0f) * 0.5f;
    float heading = Random::Range(0.0f, 360.0f);
    for (int i = 1; i <= points; ++i) {
      // Each further point lies roughly opposite the one before. Randomness widens the angle
      // around that half turn, and with 0 the shake goes back and forth along one line.
      if (i > 1) heading += 180.0f + Random::Range(-randomness_, randomness_);
      const float elevation = Random::Range(-tilt, tilt) * Mathf::Deg2Rad;
      const float a = heading * Mathf::Deg2Rad;
      const Vector3 direction(std::cos(a) * std::cos(elevation), std::sin(a) * std::cos(elevation),
                              std::sin(elevation));
      // With 5 points the fade runs 5/6, 4/6 and so on to 1/6, so even the last point still moves
      // a little.
      const float amplitude = fadeOut_ ? static_cast<float>(points + 1 - i) / static_cast<float>(points + 1) : 1.0f;
      points_.push_back(Vector3::Scale(direction, strength_) * amplitude);
    }
    points_.push_back(Vector3::zero());
  }

  Vector3 Offset(float k) const override {
    if (points_.size() < 2) return {};
    const float segments = static_cast<float>(points_.size() - 1);
    const float at = std::clamp(k, 0.0f, 1.0f) * segments;
    // The cap keeps index + 1 inside the list when k is 1. With 7 entries there are 6 segments, so
    // k 0.25 gives 1.5, halfway between entries 1 and 2.
    const auto index = std::min(static_cast<std::size_t>(at), points_.size() - 2);
    return Vector3::LerpUnclamped(points_[index], points_[index + 1], at - static_cast<float>(index));
  }

 private:
  Vector3 strength_;
  int vibrato_;
  float randomness_;
  bool fadeOut_;
  std::vector<Vector3> points_;
};

/// Gives a new core its duration and target and returns its handle.
Tween Configure(const std::shared_ptr<TweenCore>& core, float duration, Object* target) {
  core->duration = SecondsToTweenTicks(duration);
  Tween handle = MakeHandle(core);
  if (target != nullptr) handle.SetTarget(*target);
  return handle;
}

// Captures a Ref instead of a raw pointer, because the tween may outlive the transform. Once the
// Ref yields null, the read gives a zero vector.
std::function<Vector3()> Getter(Transform& transform, Vector3 (Transform::*read)() const) {
  return [ref = Ref<Transform>(&transform), read]() -> Vector3 {
    Transform* t = ref.Get();
    return t != nullptr ? (t->*read)() : Vector3{};
  };
}

// The counterpart of Getter: a write is dropped once the Ref yields null.
std::function<void(Vector3)> Setter(Transform& transform, void (Transform::*write)(Vector3)) {
  return [ref = Ref<Transform>(&transform), write](Vector3 v) {
    if (Transform* t = ref.Get()) (t->*write)(v);
  };
}

// The two member pointers choose the property, so position, local position and scale share one
// ValueCore. The transform is also passed as the tween's target.
Tween Move(Transform& t, Vector3 (Transform::*read)() const, void (Transform::*write)(Vector3), Vector3 end,
           float duration) {
  return Configure(MakeCore<ValueCore<Vector3>>(Getter(t, read), Setter(t, write), end), duration, &t);
}

}  // namespace
}  // namespace detail

// ---------------------------------------------------------------------------
// values

template <TweenValue T>
Tween Tweens::To(std::type_identity_t<std::function<T()>> getter, std::type_identity_t<std::function<void(T)>> setter,
                 T end, float duration) {
  if (!getter || !setter) {
    Log::Error("Tweens::To: a getter and a setter are needed");
    return Tween();
  }
  // No target is passed, as nothing here says which object the functions belong to. A caller who
  // wants one sets it on the handle.
  return detail::Configure(detail::MakeCore<detail::ValueCore<T>>(std::move(getter), std::move(setter), end), duration,
                           nullptr);
}

// T is deduced from the first argument alone. The end and the setter sit in type_identity_t, so
// they convert to it: Value(0.0f, 1, ...) is a float tween.
template <TweenValue T>
Tween Tweens::Value(T from, std::type_identity_t<T> to, float duration,
                    std::type_identity_t<std::function<void(T)>> setter) {
  if (!setter) {
    Log::Error("Tweens::Value: a setter is needed");
    return Tween();
  }
  auto core = detail::MakeCore<detail::ValueCore<T>>(nullptr, std::move(setter), to);
  // The getter is null, so the start must be fixed before Startup runs. Otherwise Current() would
  // return a default value.
  core->FixStart(from);
  return detail::Configure(core, duration, nullptr);
}

// The template bodies are in this source file, so other files can link only to the types
// instantiated here. A new value type needs a line below as well as a Mix overload.
#define ENGINE_TWEEN_VALUE_TYPE(T)                                                                                     \
  template Tween Tweens::To<T>(std::type_identity_t<std::function<T()>>, std::type_identity_t<std::function<void(T)>>, \
                               T, float);                                                                              \
  template Tween Tweens::Value<T>(T, std::type_identity_t<T>, float, std::type_identity_t<std::function<void(T)>>);
ENGINE_TWEEN_VALUE_TYPE(float)
ENGINE_TWEEN_VALUE_TYPE(double)
ENGINE_TWEEN_VALUE_TYPE(int)
ENGINE_TWEEN_VALUE_TYPE(Vector2)
ENGINE_TWEEN_VALUE_TYPE(Vector3)
ENGINE_TWEEN_VALUE_TYPE(Color)
#undef ENGINE_TWEEN_VALUE_TYPE

Tween Tweens::Typing(std::function<void(const std::string&)> setter, std::string text, float duration) {
  if (!setter) {
    Log::Error("Tweens::Typing: a setter is needed");
    return Tween();
  }
  return detail::Configure(detail::MakeCore<detail::TextCore>(std::move(setter), std::move(text)), duration, nullptr);
}

// ---------------------------------------------------------------------------
// transforms

Tween DOMove(Transform& transform, Vector3 end, float duration) {
  return detail::Move(transform, &Transform::position, &Transform::SetPosition, end, duration);
}

Tween DOLocalMove(Transform& transform, Vector3 end, float duration) {
  return detail::Move(transform, &Transform::localPosition, &Transform::SetLocalPosition, end, duration);
}

Tween DOScale(Transform& transform, Vector3 end, float duration) {
  return detail::Move(transform, &Transform::localScale, &Transform::SetLocalScale, end, duration);
}

// Uniform scale: 2 becomes (2, 2, 2).
Tween DOScale(Transform& transform, float end, float duration) {
  return DOScale(transform, Vector3(end, end, end), duration);
}

// Differs from DOLocalRotate only in the flag that makes the core read and write world angles.
Tween DORotate(Transform& transform, Vector3 endEuler, float duration, RotateMode mode) {
  return detail::Configure(detail::MakeCore<detail::RotateCore>(transform, true, endEuler, mode), duration, &transform);
}

Tween DOLocalRotate(Transform& transform, Vector3 endEuler, float duration, RotateMode mode) {
  return detail::Configure(detail::MakeCore<detail::RotateCore>(transform, false, endEuler, mode), duration,
                           &transform);
}

Tween DOLookAt(Transform& transform, Vector3 worldTarget, float duration, Vector3 up) {
  return detail::Configure(detail::MakeCore<detail::LookAtCore>(transform, worldTarget, up), duration, &transform);
}

namespace {

// Shared by the three punch shortcuts, which differ only in the channel.
Tween Punch(Transform& t, detail::Channel channel, Vector3 punch, float duration, int vibrato, float elasticity) {
  return detail::Configure(detail::MakeCore<detail::PunchCore>(t, channel, punch, vibrato, elasticity), duration, &t);
}

Tween Shake(Transform& t, detail::Channel channel, float duration, Vector3 strength, int vibrato, float randomness,
            bool fadeOut) {
  return detail::Configure(detail::MakeCore<detail::ShakeCore>(t, channel, strength, vibrato, randomness, fadeOut),
                           duration, &t);
}

}  // namespace

Tween DOPunchPosition(Transform& transform, Vector3 punch, float duration, int vibrato, float elasticity) {
  return Punch(transform, detail::Channel::Position, punch, duration, vibrato, elasticity);
}

Tween DOPunchRotation(Transform& transform, Vector3 punch, float duration, int vibrato, float elasticity) {
  return Punch(transform, detail::Channel::Rotation, punch, duration, vibrato, elasticity);
}

Tween DOPunchScale(Transform& transform, Vector3 punch, float duration, int vibrato, float elasticity) {
  return Punch(transform, detail::Channel::Scale, punch, duration, vibrato, elasticity);
}

Tween DOShakePosition(Transform& transform, float duration, Vector3 strength, int vibrato, float randomness,
                      bool fadeOut) {
  return Shake(transform, detail::Channel::Position, duration, strength, vibrato, randomness, fadeOut);
}

Tween DOShakeRotation(Transform& transform, float duration, Vector3 strength, int vibrato, float randomness,
                      bool fadeOut) {
  return Shake(transform, detail::Channel::Rotation, duration, strength, vibrato, randomness, fadeOut);
}

Tween DOShakeScale(Transform& transform, float duration, Vector3 strength, int vibrato, float randomness,
                   bool fadeOut) {
  return Shake(transform, detail::Channel::Scale, duration, strength, vibrato, randomness, fadeOut);
}

}  // namespace engine
