// Ease functions (the usual polynomial, sine, exponential, circular, back,
// elastic and bounce families), ease curves from keys, and option names.
#include <algorithm>
#include <array>
#include <cmath>

#include "engine/Tween.h"

namespace engine {
namespace {

// Turns the linear progress of a loop into eased progress, either by formula or along a curve of
// keys. EaseValue picks the formula; most Out forms mirror the matching In form as 1 - In(1 - t),
// and InOut joins two scaled halves. EaseCurve sorts its keys once on construction and then
// searches them on each Evaluate. The parsers turn option names into enum values and leave the
// caller's value untouched when a name is unknown.
constexpr float kPi = 3.14159265358979323846f;
constexpr float kBack = 1.70158f;  // overshoot of the back eases
constexpr float kBackInOut = kBack * 1.525f;
// The sine is fed t * 10, so a step of a third of a turn gives a swing every 0.3 of the loop.
constexpr float kElastic = 2.0f * kPi / 3.0f;  // angular step of the elastic eases
constexpr float kElasticInOut = 2.0f * kPi / 4.5f;

// Four arcs of one parabola, each meeting the next at height 1. The added constants are the low
// points of the rebounds: at t = 2 / 2.75 the second arc gives 0.25 + 0.75 = 1, where the third
// takes over.
float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// The second half is the first turned about (0.5, 0.5), so the halves meet at 0.5 when in(1) is 1.
// With InQuad, t = 0.75 gives 1 - 0.25 / 2 = 0.875.
float InOut(float t, float (*in)(float)) { return t < 0.5f ? in(2.0f * t) / 2.0f : 1.0f - in(2.0f - 2.0f * t) / 2.0f; }

float InQuad(float t) { return t * t; }
float InCubic(float t) { return t * t * t; }
float InQuart(float t) { return t * t * t * t; }
float InQuint(float t) { return t * t * t * t * t; }
// Gives 2^-10, not 0, at t = 0; the end checks in EaseValue hide that small step.
float InExpo(float t) { return std::pow(2.0f, 10.0f * t - 10.0f); }
float InCirc(float t) { return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t)); }
float InBounce(float t) { return 1.0f - OutBounce(1.0f - t); }

// Indexed by the numeric value of Ease in both directions, so the order here must follow the enum.
constexpr std::array<std::string_view, kEaseCount> kEaseNames = {
    "Linear",    "InSine",     "OutSine",    "InOutSine",    "InQuad",     "OutQuad",   "InOutQuad",   "InCubic",
    "OutCubic",  "InOutCubic", "InQuart",    "OutQuart",     "InOutQuart", "InQuint",   "OutQuint",    "InOutQuint",
    "InExpo",    "OutExpo",    "InOutExpo",  "InCirc",       "OutCirc",    "InOutCirc", "InBack",      "OutBack",
    "InOutBack", "InElastic",  "OutElastic", "InOutElastic", "InBounce",   "OutBounce", "InOutBounce",
};

}  // namespace

float EaseValue(Ease ease, float t) {
  // Written as a negated test so that NaN also gives 0. The two end checks make every ease start
  // at exactly 0 and finish at exactly 1.
  if (!(t > 0.0f)) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1.0f - std::cos(t * kPi / 2.0f);
    case Ease::OutSine:
      return std::sin(t * kPi / 2.0f);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1.0f) / 2.0f;
    case Ease::InQuad:
      return InQuad(t);
    case Ease::OutQuad:
      return 1.0f - InQuad(1.0f - t);
    case Ease::InOutQuad:
      return InOut(t, InQuad);
    case Ease::InCubic:
      return InCubic(t);
    case Ease::OutCubic:
      return 1.0f - InCubic(1.0f - t);
    case Ease::InOutCubic:
      return InOut(t, InCubic);
    case Ease::InQuart:
      return InQuart(t);
    case Ease::OutQuart:
      return 1.0f - InQuart(1.0f - t);
    case Ease::InOutQuart:
      return InOut(t, InQuart);
    case Ease::InQuint:
      return InQuint(t);
    case Ease::OutQuint:
      return 1.0f - InQuint(1.0f - t);
    case Ease::InOutQuint:
      return InOut(t, InQuint);
    case Ease::InExpo:
      return InExpo(t);
    case Ease::OutExpo:
      return 1.0f - InExpo(1.0f - t);
    case Ease::InOutExpo:
      return InOut(t, InExpo);
    case Ease::InCirc:
      return InCirc(t);
    case Ease::OutCirc:
      return 1.0f - InCirc(1.0f - t);
    case Ease::InOutCirc:
      return InOut(t, InCirc);
    case Ease::InBack:
      return (kBack + 1.0f) * t * t * t - kBack * t * t;
    // Passes the end value and comes back, so results are not limited to 0..1: t = 0.5 gives about
    // 1.088.
    case Ease::OutBack: {
      const float u = t - 1.0f;
      return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack: {
      if (t < 0.5f) return (2.0f * t) * (2.0f * t) * ((kBackInOut + 1.0f) * 2.0f * t - kBackInOut) / 2.0f;
      const float u = 2.0f * t - 2.0f;
      return (u * u * ((kBackInOut + 1.0f) * u + kBackInOut) + 2.0f) / 2.0f;
    }
    case Ease::InElastic:
      return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * kElastic);
    case Ease::OutElastic:
      return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * kElastic) + 1.0f;
    case Ease::InOutElastic:
      if (t < 0.5f)
        return -(std::pow(2.0f, 20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * kElasticInOut)) / 2.0f;
      return std::pow(2.0f, -20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * kElasticInOut) / 2.0f + 1.0f;
    case Ease::InBounce:
      return InBounce(t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      return InOut(t, InBounce);
  }
  return t;
}

std::string_view EaseName(Ease ease) {
  const auto index = static_cast<std::size_t>(ease);
  // A value outside the enum is named Linear, matching EaseValue, which returns t for it.
  return index < kEaseNames.size() ? kEaseNames[index] : std::string_view("Linear");
}

bool ParseEase(std::string_view name, Ease& out) {
  for (std::size_t i = 0; i < kEaseNames.size(); ++i) {
    if (kEaseNames[i] != name) continue;
    out = static_cast<Ease>(i);
    return true;
  }
  return false;
}

bool ParseLoopType(std::string_view name, LoopType& out) {
  if (name == "Restart") {
    out = LoopType::Restart;
  } else if (name == "Yoyo") {
    out = LoopType::Yoyo;
  } else {
    return false;
  }
  return true;
}

bool ParseRotateMode(std::string_view name, RotateMode& out) {
  if (name == "Fast") {
    out = RotateMode::Fast;
  } else if (name == "FastBeyond360") {
    out = RotateMode::FastBeyond360;
  } else {
    return false;
  }
  return true;
}

// ---------------------------------------------------------------------------
// curves

EaseCurve::EaseCurve(std::vector<EaseKey> keys) : keys_(std::move(keys)) {
  // The sort is stable so that keys sharing a time keep their given order, which lets two of them
  // form a jump.
  std::stable_sort(keys_.begin(), keys_.end(), [](const EaseKey& a, const EaseKey& b) { return a.time < b.time; });
}

float EaseCurve::Evaluate(float t) const {
  if (keys_.empty()) return t;
  // Outside the keys the curve holds its end values; a NaN time also lands here.
  if (!(t > keys_.front().time)) return keys_.front().value;
  if (t >= keys_.back().time) return keys_.back().value;
  // The two checks above ensure a key on either side of t. At a time shared by several keys, the
  // last of them becomes the left one, so its value holds from that instant.
  const auto after =
      std::upper_bound(keys_.begin(), keys_.end(), t, [](float time, const EaseKey& k) { return time < k.time; });
  const EaseKey& a = *(after - 1);
  const EaseKey& b = *after;
  const float span = b.time - a.time;
  if (!(span > 0.0f)) return b.value;
  const float s = (t - a.time) / span;
  const bool straight = std::isnan(a.outTangent) && std::isnan(b.inTangent);
  if (straight) return a.value * (1.0f - s) + b.value * s;
  // cubic Hermite; a missing tangent is the slope of the chord
  const float chord = (b.value - a.value) / span;
  // Tangents are slopes per unit of time, hence the factor span below. From (0, 0) with out
  // tangent 0 to (1, 1) with none, the missing slope is 1 and s = 0.5 gives 0.5 - 0.125 = 0.375.
  const float m0 = std::isnan(a.outTangent) ? chord : a.outTangent;
  const float m1 = std::isnan(b.inTangent) ? chord : b.inTangent;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  const float h10 = s3 - 2.0f * s2 + s;
  const float h01 = -2.0f * s3 + 3.0f * s2;
  const float h11 = s3 - s2;
  return h00 * a.value + h10 * span * m0 + h01 * b.value + h11 * span * m1;
}

}  // namespace engine
