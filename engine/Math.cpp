/*
 * Computes the scalar, vector, quaternion and colour results as functions of their arguments
 * alone, with no shared mutable state. Clamped interpolations limit t and then use the same blend
 * as their unclamped forms, while angle measurements go through atan2 in double and narrow to
 * float at the end. Where input has no usable direction, the vector code falls back to zero or a
 * straight-line move and the quaternion code to identity, so callers need not test for it first.
 */
#include "engine/Math.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// Below this magnitude a vector has no usable direction.
constexpr float kNormalizeMin = 1e-5f;
// Below this product of magnitudes an angle between vectors is meaningless.
constexpr double kAngleMin = 1e-15;
// Quaternions this close (1 - |dot|) are the same rotation within float noise.
constexpr float kSameRotation = 1e-6f;
constexpr double kDeg2RadD = 3.14159265358979323846 / 180.0;
constexpr double kRad2DegD = 180.0 / 3.14159265358979323846;

// Saturating float-to-int: a plain cast of NaN or an out-of-range value is undefined.
int toIntSaturated(double value) {
  // Must come first: every comparison with NaN is false, so NaN would slip past both range checks
  // to the cast.
  if (std::isnan(value)) return 0;
  if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  return static_cast<int>(value);
}

// Keeps an angle in [0, 360); fmod of a tiny negative value would round up to 360.
float wrapDegrees(double degrees) {
  // fmod keeps the sign of its input: -450 gives -90, which the next step lifts to 270.
  double wrapped = std::fmod(degrees, 360.0);
  if (wrapped < 0) wrapped += 360.0;
  auto result = static_cast<float>(wrapped);
  return result >= 360.0f ? 0.0f : result;
}

// Any unit vector perpendicular to `v` (itself unit length).
Vector3 anyPerpendicular(Vector3 v) {
  // The cross product vanishes when `v` lies along x; y is then well clear of `v` and serves
  // instead.
  Vector3 axis = Vector3::Cross(v, Vector3::right());
  if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(v, Vector3::up());
  return axis.normalized();
}

// Rotates the unit vector `v` by `radians` about the unit `axis` (Rodrigues).
Vector3 rotateAbout(Vector3 v, Vector3 axis, float radians) {
  float c = std::cos(radians);
  float s = std::sin(radians);
  // The last term keeps the part of `v` along the axis. Turning (1,0,0) by 90 degrees about +y
  // leaves only the cross term and gives (0,0,-1).
  return v * c + Vector3::Cross(axis, v) * s + axis * (Vector3::Dot(axis, v) * (1 - c));
}

// Accepts t outside 0..1 and then extrapolates; callers limit t as they need. Inputs are
// normalised first because the dot product is the cosine of the half angle only for unit
// quaternions.
Quaternion slerpUnclamped(Quaternion a, Quaternion b, float t) {
  a = a.normalized();
  b = b.normalized();
  float cosHalf = Quaternion::Dot(a, b);
  // q and -q are the same rotation: take the short way round.
  if (cosHalf < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    cosHalf = -cosHalf;
  }
  float wa = 1 - t;
  float wb = t;
  // Nearly equal: sin(half) is too small to divide by, and a lerp is exact enough.
  if (cosHalf < 0.9995f) {
    float half = std::acos(std::min(cosHalf, 1.0f));
    float sinHalf = std::sin(half);
    // The weights follow the arc, not the chord: with half = 90 degrees and t = 0.5 both are about
    // 0.707, where a lerp would use 0.5.
    wa = std::sin((1 - t) * half) / sinHalf;
    wb = std::sin(t * half) / sinHalf;
  }
  return Quaternion(a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb).normalized();
}

// Rotation whose columns are the orthonormal basis (right, up, forward).
Quaternion fromBasis(Vector3 r, Vector3 u, Vector3 f) {
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  // The trace equals 4w² - 1, so its sign tells whether w is large enough to divide by. A half
  // turn about y has trace -1 and w = 0; it takes the m11 branch, where s = 4 and y = 1.
  float trace = m00 + m11 + m22;
  Quaternion q;
  // Divide by the largest of the four candidates to stay clear of cancellation.
  if (trace > 0) {
    float s = std::sqrt(trace + 1) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1 + m00 - m11 - m22) * 2;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1 + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1 + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.normalized();
}

// Returns -1 for a character that is not a hex digit, which FromHtml uses to reject the text.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// ---- scalar helpers

namespace Mathf {

// NaN fails both comparisons and is returned unchanged, so callers can't count on a result within
// the range for it.
float Clamp(float value, float min, float max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}

int Clamp(int value, int min, int max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}

float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Also works on a falling range: InverseLerp(10, 0, 2.5) is -7.5 / -10 = 0.75.
float InverseLerp(float a, float b, float value) { return a != b ? Clamp01((value - a) / (b - a)) : 0.0f; }

float MoveTowards(float current, float target, float maxDelta) {
  // Returning the target itself prevents overshoot and makes repeated calls settle on it exactly.
  // A negative maxDelta never gets here and moves away from the target instead.
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

float Repeat(float t, float length) {
  // Written as a negation so that a NaN length is caught along with zero and negative ones.
  if (!(length > 0)) return 0;  // no interval to wrap into
  // floor rounds down, so negative input wraps upwards: Repeat(-1, 5) is -1 + 5 = 4.
  float wrapped = t - std::floor(t / length) * length;
  // Rounding can land a hair outside [0, length).
  if (wrapped < 0) wrapped = 0;
  return wrapped >= length ? 0.0f : wrapped;
}

float PingPong(float t, float length) {
  // One full bounce spans twice the length. For t = 4 and length = 3, wrapped is 4 and the result
  // is 3 - |4 - 3| = 2.
  float wrapped = Repeat(t, length * 2);
  return length - std::fabs(wrapped - length);
}

float DeltaAngle(float current, float target) {
  // From 350 to 10 the difference -340 wraps to 20; from 10 to 350 it wraps to 340 and becomes
  // -20. An exact half turn stays +180.
  float delta = Repeat(target - current, 360.0f);
  return delta > 180.0f ? delta - 360.0f : delta;
}

// The result is not wrapped: halfway from 350 to 10 is 360, not 0.
float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float MoveTowardsAngle(float current, float target, float maxDelta) {
  float delta = DeltaAngle(current, target);
  if (-maxDelta < delta && delta < maxDelta) return target;
  // Aims at current + delta, the equivalent of the target nearest to current, so the step crosses
  // 0/360 the short way: 350 towards 10 by 5 gives 355, and by way of 370 rather than back through
  // 180.
  return MoveTowards(current, current + delta, maxDelta);
}

float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  // 3t² - 2t³ has zero slope at both ends, which eases in and out. At t = 0.25 it gives 0.15625.
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1 - t);
}

bool Approximately(float a, float b) {
  // The tolerance scales with the larger operand, about 0.001 at 1000. Near zero only the tiny
  // absolute floor remains, so comparing 1e-7 with 0 is false.
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8);
}

int RoundToInt(float f) {
  double lower = std::floor(static_cast<double>(f));
  double fraction = static_cast<double>(f) - lower;
  if (fraction > 0.5) return toIntSaturated(lower + 1);
  if (fraction < 0.5) return toIntSaturated(lower);
  // An exact half goes to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 (lower = -3) gives
  // -2. NaN also ends up here, having failed both comparisons, and saturates to 0.
  return toIntSaturated(std::fmod(lower, 2.0) == 0 ? lower : lower + 1);
}

int FloorToInt(float f) { return toIntSaturated(std::floor(static_cast<double>(f))); }
int CeilToInt(float f) { return toIntSaturated(std::ceil(static_cast<double>(f))); }
float Sign(float f) { return f >= 0 ? 1.0f : -1.0f; }

}  // namespace Mathf

// ---- Vector2

float Vector2::magnitude() const { return std::sqrt(sqrMagnitude()); }

Vector2 Vector2::normalized() const {
  float length = magnitude();
  return length > kNormalizeMin ? *this / length : zero();
}

float Vector2::Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
Vector2 Vector2::LerpUnclamped(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDelta) {
  Vector2 delta = target - current;
  float distance = delta.magnitude();
  // The zero test matters only for a negative maxDelta, which passes the first check and would
  // otherwise divide by zero.
  if (distance <= maxDelta || distance == 0) return target;
  return current + delta / distance * maxDelta;
}

float Vector2::Angle(Vector2 from, Vector2 to) {
  // The product is taken in double because two squared lengths of 1e20 would already overflow a
  // float.
  double lengths = std::sqrt(static_cast<double>(from.sqrMagnitude()) * to.sqrMagnitude());
  if (lengths < kAngleMin) return 0;
  // atan2 of cross and dot keeps precision near 0 and 180 degrees, where acos loses it.
  double cross = static_cast<double>(from.x) * to.y - static_cast<double>(from.y) * to.x;
  double dot = static_cast<double>(from.x) * to.x + static_cast<double>(from.y) * to.y;
  return static_cast<float>(std::atan2(std::fabs(cross), dot) * kRad2DegD);
}

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
  // The 2D cross product is positive when `to` lies counter-clockwise of `from`: (1,0) to (0,1)
  // gives +90. Where it is zero, as for exact opposites, Sign returns 1 and the angle stays
  // positive.
  return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
}

// ---- Vector3

float Vector3::magnitude() const { return std::sqrt(sqrMagnitude()); }

Vector3 Vector3::normalized() const {
  float length = magnitude();
  return length > kNormalizeMin ? *this / length : zero();
}

Vector3 Vector3::Cross(Vector3 a, Vector3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Vector3::Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
Vector3 Vector3::LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }

// Direction and length are interpolated separately. Halfway from (1,0,0) to (0,3,0) the direction
// has turned 45 degrees and the length is 2, giving about (1.41, 1.41, 0).
Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) {
  t = Mathf::Clamp01(t);
  float lengthA = a.magnitude();
  float lengthB = b.magnitude();
  if (lengthA <= kNormalizeMin || lengthB <= kNormalizeMin) return LerpUnclamped(a, b, t);
  Vector3 dirA = a / lengthA;
  Vector3 dirB = b / lengthB;
  float length = Mathf::LerpUnclamped(lengthA, lengthB, t);
  float angle = Angle(dirA, dirB) * Mathf::Deg2Rad;
  // Directions this close have a cross product too short to supply a rotation axis.
  if (angle < 1e-6f) return dirA * length;
  Vector3 axis = Cross(dirA, dirB);
  // Opposite directions: every perpendicular axis is a shortest path; pick one.
  axis = axis.sqrMagnitude() < 1e-12f ? anyPerpendicular(dirA) : axis.normalized();
  return rotateAbout(dirA, axis, angle * t) * length;
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
  Vector3 delta = target - current;
  float distance = delta.magnitude();
  if (distance <= maxDelta || distance == 0) return target;
  return current + delta / distance * maxDelta;
}

// Turn and length change have separate limits. From (2,0,0) towards (0,5,0) with pi/4 and 1, the
// direction turns 45 degrees and the length becomes 3. If either vector is too short to have a
// direction, maxRadians is ignored and the move is a straight line.
Vector3 Vector3::RotateTowards(Vector3 current, Vector3 target, float maxRadians, float maxMagnitude) {
  float lengthC = current.magnitude();
  float lengthT = target.magnitude();
  if (lengthC <= kNormalizeMin || lengthT <= kNormalizeMin) return MoveTowards(current, target, maxMagnitude);
  Vector3 dirC = current / lengthC;
  Vector3 dirT = target / lengthT;
  float length = Mathf::MoveTowards(lengthC, lengthT, maxMagnitude);
  float angle = Angle(dirC, dirT) * Mathf::Deg2Rad;
  if (angle <= maxRadians) return dirT * length;
  Vector3 axis = Cross(dirC, dirT);
  axis = axis.sqrMagnitude() < 1e-12f ? anyPerpendicular(dirC) : axis.normalized();
  return rotateAbout(dirC, axis, maxRadians) * length;
}

Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
  float sqrLength = onNormal.sqrMagnitude();
  if (sqrLength < Mathf::Epsilon) return zero();
  // Dividing by the squared length means the normal need not be unit: projecting (3,4,0) on
  // (0,2,0) scales it by 8 / 4 and gives (0,4,0).
  return onNormal * (Dot(v, onNormal) / sqrLength);
}

// A zero normal projects to zero, so `v` comes back unchanged.
Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) { return v - Project(v, planeNormal); }

float Vector3::Angle(Vector3 from, Vector3 to) {
  double lengths = std::sqrt(static_cast<double>(from.sqrMagnitude()) * to.sqrMagnitude());
  if (lengths < kAngleMin) return 0;
  double cx = static_cast<double>(from.y) * to.z - static_cast<double>(from.z) * to.y;
  double cy = static_cast<double>(from.z) * to.x - static_cast<double>(from.x) * to.z;
  double cz = static_cast<double>(from.x) * to.y - static_cast<double>(from.y) * to.x;
  double dot =
      static_cast<double>(from.x) * to.x + static_cast<double>(from.y) * to.y + static_cast<double>(from.z) * to.z;
  // The length of the cross product stands for the sine, so the result carries no sign;
  // SignedAngle adds it.
  return static_cast<float>(std::atan2(std::sqrt(cx * cx + cy * cy + cz * cz), dot) * kRad2DegD);
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
  // The axis only chooses the sign: right to up is +90 about forward and -90 about back. An axis
  // within the plane of both vectors gives a zero dot product and a positive angle.
  return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
  if (v.sqrMagnitude() <= maxLength * maxLength) return v;
  return v.normalized() * maxLength;
}

Vector3 Vector3::Min(Vector3 a, Vector3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
Vector3 Vector3::Max(Vector3 a, Vector3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }

// ---- Quaternion

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
  // Half angles in double so that round trips through eulerAngles stay tight.
  double hx = xDeg * kDeg2RadD * 0.5, hy = yDeg * kDeg2RadD * 0.5, hz = zDeg * kDeg2RadD * 0.5;
  double sx = std::sin(hx), cx = std::cos(hx);
  double sy = std::sin(hy), cy = std::cos(hy);
  double sz = std::sin(hz), cz = std::cos(hz);
  // qy * qx * qz: z is applied first, then x, then y.
  return {static_cast<float>(cy * sx * cz + sy * cx * sz), static_cast<float>(sy * cx * cz - cy * sx * sz),
          static_cast<float>(cy * cx * sz - sy * sx * cz), static_cast<float>(cy * cx * cz + sy * sx * sz)};
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  // Normalising here lets callers pass an axis of any usable length; the sine and cosine below
  // form a unit quaternion only with a unit axis.
  Vector3 unit = axis.normalized();
  if (unit == Vector3::zero()) return identity();
  double half = degrees * kDeg2RadD * 0.5;
  auto s = static_cast<float>(std::sin(half));
  return {unit.x * s, unit.y * s, unit.z * s, static_cast<float>(std::cos(half))};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  Vector3 f = forward.normalized();
  if (f == Vector3::zero()) return identity();
  Vector3 r = Vector3::Cross(up, f).normalized();
  // Up along forward (or zero) leaves the roll open: take the shortest turn from +z.
  if (r == Vector3::zero()) return FromToRotation(Vector3::forward(), f);
  // Up is rebuilt from the other two because the one passed in need not be perpendicular to
  // forward, and fromBasis requires an orthonormal basis. The operand order matters: swapping it
  // would mirror the basis.
  Vector3 u = Vector3::Cross(f, r);
  return fromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  Vector3 a = from.normalized();
  Vector3 b = to.normalized();
  if (a == Vector3::zero() || b == Vector3::zero()) return identity();
  float cosAngle = Vector3::Dot(a, b);
  if (cosAngle >= 1 - 1e-6f) return identity();
  if (cosAngle <= -1 + 1e-6f) {
    Vector3 axis = anyPerpendicular(a);
    // For a half turn the cosine of the half angle is 0, and the sine is 1, so the axis itself is
    // the vector part.
    return {axis.x, axis.y, axis.z, 0};
  }
  Vector3 c = Vector3::Cross(a, b);
  // (cross, 1 + cos) is a multiple of the half-angle quaternion, so normalising it avoids any
  // trigonometry. Right to up gives (0,0,1,1), then about (0, 0, 0.707, 0.707): 90 degrees about
  // z.
  return Quaternion(c.x, c.y, c.z, 1 + cosAngle).normalized();
}

Quaternion Quaternion::Inverse(Quaternion q) {
  float norm = Dot(q, q);
  if (norm <= 0) return identity();
  // Dividing the conjugate by the squared length keeps this a true inverse for non-unit input: w =
  // 2 alone gives w = 0.5.
  return {-q.x / norm, -q.y / norm, -q.z / norm, q.w / norm};
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) { return slerpUnclamped(a, b, Mathf::Clamp01(t)); }

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
  t = Mathf::Clamp01(t);
  // Blend towards the nearer of b and -b, or the result turns the long way.
  float sign = Dot(a, b) < 0 ? -1.0f : 1.0f;
  float wa = 1 - t, wb = t * sign;
  return Quaternion(a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb).normalized();
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle == 0) return to;
  // Turns the fraction of the whole angle that fits: with 100 degrees to go and 25 allowed, t is
  // 0.25. The cap at 1 stops it at `to`.
  return slerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  Quaternion delta = Inverse(a.normalized()) * b.normalized();
  double vector = std::sqrt(static_cast<double>(delta.x) * delta.x + static_cast<double>(delta.y) * delta.y +
                            static_cast<double>(delta.z) * delta.z);
  // The vector length and w are the sine and cosine of the half angle. Dropping the sign of w
  // picks the shorter way round, so a 270 degree difference reads as 90.
  return static_cast<float>(2 * std::atan2(vector, std::fabs(static_cast<double>(delta.w))) * kRad2DegD);
}

Vector3 Quaternion::eulerAngles() const {
  Quaternion q = normalized();
  double x = q.x, y = q.y, z = q.z, w = q.w;
  // Terms of the rotation matrix R = Ry * Rx * Rz.
  double m00 = 1 - 2 * (y * y + z * z);
  double m01 = 2 * (x * y - w * z);
  double m10 = 2 * (x * y + w * z);
  double m11 = 1 - 2 * (x * x + z * z);
  double m12 = 2 * (y * z - w * x);
  double m20 = 2 * (x * z - w * y);
  double m21 = 2 * (y * z + w * x);
  double cosX = std::sqrt(m10 * m10 + m11 * m11);
  // cosX is never negative, so x lands within 90 degrees of level before wrapping. The angles can
  // thus differ from those given to Euler while the rotation is the same: (100, 0, 0) reads back
  // as (80, 180, 180).
  double ax = std::atan2(-m12, cosX);
  // Looking straight up or down, y and z turn about the same axis: z takes none of it.
  double az = cosX > 1e-6 ? std::atan2(m10, m11) : 0.0;
  // y from the columns that stay well away from zero once x and z are known. Near
  // the poles the z above is mostly noise, and this y absorbs it.
  double sx = std::sin(ax), cz = std::cos(az), sz = std::sin(az);
  // (p0, q0) and (p1, q1) are the x and z entries of the first two columns of Rx * Rz. Turning
  // them by y gives the matching entries of R, so the sums below are cosY and sinY times 1 + sx².
  // That factor is at least 1, and atan2 cancels it.
  double p0 = cz, q0 = sx * sz, p1 = -sz, q1 = sx * cz;
  double cosY = p0 * m00 + q0 * m20 + p1 * m01 + q1 * m21;
  double sinY = q0 * m00 - p0 * m20 + q1 * m01 - p1 * m21;
  double ay = std::atan2(sinY, cosY);
  return {wrapDegrees(ax * kRad2DegD), wrapDegrees(ay * kRad2DegD), wrapDegrees(az * kRad2DegD)};
}

Quaternion Quaternion::normalized() const {
  float length = std::sqrt(Dot(*this, *this));
  // The negated test sends a NaN length to identity as well as a zero one.
  if (!(length > Mathf::Epsilon)) return identity();
  return {x / length, y / length, z / length, w / length};
}

// The product applies `b` first and then `a`; swapping the operands generally gives another
// rotation.
Quaternion operator*(Quaternion a, Quaternion b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
          a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Vector3 operator*(Quaternion q, Vector3 v) {
  // v + 2w(u x v) + 2u x (u x v), with u the vector part.
  Vector3 u(q.x, q.y, q.z);
  Vector3 t = Vector3::Cross(u, v) * 2.0f;
  // Holds only for a unit `q`, which is not normalised here. Turning (0,0,1) by 90 degrees about
  // y: t is about (1.41, 0, 0), and the sum (0,0,1) + (1,0,0) + (0,0,-1) is (1,0,0).
  return v + t * q.w + Vector3::Cross(u, t);
}

bool operator==(Quaternion a, Quaternion b) {
  // The dot product is the cosine of half the angle between them, so rotations up to roughly 0.16
  // degrees apart compare equal.
  return std::fabs(Quaternion::Dot(a.normalized(), b.normalized())) > 1 - kSameRotation;
}

// ---- Color

Color Color::Lerp(Color a, Color b, float t) {
  t = Mathf::Clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

std::optional<Color> Color::FromHtml(std::string_view text) {
  if (text.empty() || text[0] != '#') return std::nullopt;
  std::string_view digits = text.substr(1);
  if (digits.size() != 6 && digits.size() != 8) return std::nullopt;
  // Alpha starts at 1 and keeps it when only six digits are given.
  float channels[4] = {1, 1, 1, 1};
  // The length check guarantees whole pairs, so i + 1 stays in range. The pair "80" gives 8 * 16 +
  // 0 = 128, or about 0.502.
  for (std::size_t i = 0; i < digits.size(); i += 2) {
    int high = hexDigit(digits[i]);
    int low = hexDigit(digits[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    channels[i / 2] = static_cast<float>(high * 16 + low) / 255.0f;
  }
  return Color(channels[0], channels[1], channels[2], channels[3]);
}

std::string Color::ToHtmlRGB() const {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text;
  for (float channel : {r, g, b}) {
    // Clamping first keeps the byte in 0..255 and both lookups inside kHex. A channel of 0.5 gives
    // 127.5, which rounds to the even 128 and prints as "80".
    int byte = Mathf::RoundToInt(Mathf::Clamp01(channel) * 255.0f);
    text += kHex[byte / 16];
    text += kHex[byte % 16];
  }
  return text;
}

bool operator==(Color a, Color b) {
  // Less than half of a 1/255 step, so colours one byte value apart still compare unequal.
  constexpr float kTolerance = 1.0f / 512.0f;
  return std::fabs(a.r - b.r) <= kTolerance && std::fabs(a.g - b.g) <= kTolerance &&
         std::fabs(a.b - b.b) <= kTolerance && std::fabs(a.a - b.a) <= kTolerance;
}

}  // namespace engine
