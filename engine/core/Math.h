/*
 * Supplies the vectors, quaternions, colours and easing helpers, all plain values. Angles are
 * passed in and out in degrees and turn into radians only around the trigonometric calls.
 * Quat::Euler and EulerAngles are a matched pair built on the same axis order, so a change to one
 * needs the same change in the other. Rotating a vector and Inverse() both rely on a quaternion of
 * unit length, and nothing here normalises one.
 */
#pragma once

#include <cmath>

namespace eng {

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kDeg2Rad = kPi / 180.f;
inline constexpr float kRad2Deg = 180.f / kPi;

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  // Exact comparison with no tolerance, so results of different calculations may differ by
  // rounding.
  constexpr bool operator==(const Vec2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
  // A length of 1e-6 or less gives the zero vector instead of dividing by almost nothing, so
  // callers can't count on unit length. (3, 4) gives (0.6, 0.8).
  Vec2 Normalized() const { float l = Length(); return l > 1e-6f ? *this / l : Vec2{}; }
};

inline float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
inline float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  // Not explicit, so a Vec2 can be passed where a Vec3 is wanted; going back takes xy().
  constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  constexpr bool operator==(const Vec3&) const = default;
  constexpr Vec2 xy() const { return {x, y}; }
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  Vec3 Normalized() const { float l = Length(); return l > 1e-6f ? *this / l : Vec3{}; }
};

inline constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 Cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
// t is not clamped: Lerp(2, 4, 1.5) gives 5.
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
// Needs lo <= hi. A NaN fails both tests and is returned as it is.
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.f, 1.f); }

// Eases `current` towards `target` by the share `factor` of the way that is left, where the
// factor is a rate times the frame time: an exponential approach that never snaps. The share
// is held to 0..1, so a long frame lands on the target instead of swinging past it; unheld, a
// factor above 2 would swing wider every frame.
inline float Approach(float current, float target, float factor) {
  // From 0 towards 10 with a factor of 0.25, the first call gives 2.5 and the next 4.375.
  return Lerp(current, target, Clamp01(factor));
}
inline Vec3 Approach(Vec3 current, Vec3 target, float factor) {
  return Lerp(current, target, Clamp01(factor));
}

// Moves `current` towards `target` by at most `maxDelta`, never past it.
inline Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
  Vec3 d = target - current;
  float len = d.Length();
  // The second test keeps the division below away from zero when maxDelta is negative or smaller
  // still than a tiny distance. Otherwise (0, 0, 0) towards (3, 4, 0) by 2 has length 5 and gives
  // (1.2, 1.6, 0).
  if (len <= maxDelta || len < 1e-9f) return target;
  return current + d / len * maxDelta;
}

// The default is no rotation. A quaternion and its negation are the same turn, yet compare
// unequal.
struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr bool operator==(const Quat&) const = default;

  static Quat Euler(float xDeg, float yDeg, float zDeg);
  static Quat AngleZ(float deg) { return Euler(0, 0, deg); }
  // In a * b, b is applied first and then a.
  Quat operator*(Quat o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
  }
  // Gives the same result as q * v * inverse(q) for a unit quaternion, using two cross products.
  Vec3 operator*(Vec3 v) const {
    Vec3 q{x, y, z};
    Vec3 t = Cross(q, v) * 2.f;
    return v + t * w + Cross(q, t);
  }
  // Flipping the vector part is the inverse only at unit length.
  Quat Inverse() const { return {-x, -y, -z, w}; }
  Vec3 EulerAngles() const;  // degrees, each in [0, 360)
};

inline Quat Quat::Euler(float xDeg, float yDeg, float zDeg) {
  // Applied z, then x, then y, so that a 2D piece turned about z reads back its angle.
  float cx = std::cos(xDeg * kDeg2Rad * .5f), sx = std::sin(xDeg * kDeg2Rad * .5f);
  float cy = std::cos(yDeg * kDeg2Rad * .5f), sy = std::sin(yDeg * kDeg2Rad * .5f);
  float cz = std::cos(zDeg * kDeg2Rad * .5f), sz = std::sin(zDeg * kDeg2Rad * .5f);
  // Each holds the sine and cosine of half its angle: 90 degrees about z gives z and w of about
  // 0.7071.
  Quat qx{sx, 0, 0, cx}, qy{0, sy, 0, cy}, qz{0, 0, sz, cz};
  return qy * qx * qz;
}

// fmod keeps the sign, so -90 stays -90 and then becomes 270; 725 becomes 5.
inline float WrapDegrees(float d) {
  d = std::fmod(d, 360.f);
  if (d < 0) d += 360.f;
  // A tiny negative angle plus 360 can round to exactly 360, which belongs at 0.
  if (d >= 360.f) d -= 360.f;
  return d;
}

// x comes from an arcsine and so lies within 90 degrees of zero before wrapping. The same turn can
// therefore read back as other angles: Euler(120, 0, 0) gives about (60, 180, 180).
inline Vec3 Quat::EulerAngles() const {
  float sinx = 2.f * (w * x - y * z);
  // Rounding can push the sine just past 1, where asin would return NaN.
  sinx = Clamp(sinx, -1.f, 1.f);
  float ex = std::asin(sinx);
  float ey, ez;
  // Close to 90 degrees of x, the y and z turns share one axis and can't be told apart. The other
  // branch then puts the whole turn into y: Euler(90, 50, 20) reads back as about (90, 30, 0).
  if (std::fabs(sinx) < 0.9999f) {
    ey = std::atan2(2.f * (w * y + x * z), 1.f - 2.f * (x * x + y * y));
    ez = std::atan2(2.f * (w * z + x * y), 1.f - 2.f * (x * x + z * z));
  } else {
    ey = std::atan2(-2.f * (x * z - w * y), 1.f - 2.f * (y * y + z * z));
    ez = 0;
  }
  return {WrapDegrees(ex * kRad2Deg), WrapDegrees(ey * kRad2Deg), WrapDegrees(ez * kRad2Deg)};
}

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  // Transparent black, so halfway from here to White() is a half-transparent grey.
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

inline Color Lerp(Color a, Color b, float t) {
  return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

}  // namespace eng
