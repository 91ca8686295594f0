#pragma once
// Small value types shared by the whole engine: vectors, quaternions, colours.
// All arithmetic is single precision, like the game's own numbers.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace engine {

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr bool operator==(const Vec2&) const = default;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  constexpr Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  constexpr bool operator==(const Vec3&) const = default;
  constexpr float dot(Vec3 o) const { return x * o.x + y * o.y + z * o.z; }
  constexpr Vec3 cross(Vec3 o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
  constexpr Vec3 scaled(Vec3 o) const { return {x * o.x, y * o.y, z * o.z}; }
  float length() const { return std::sqrt(dot(*this)); }
  constexpr float sqrLength() const { return dot(*this); }
  Vec3 normalized() const {
    float l = length();
    return l > 1e-12f ? *this / l : Vec3{};
  }
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
};
constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  static constexpr Quat identity() { return {}; }
  // Euler angles in degrees, applied z, then x, then y (the usual game-engine order).
  static Quat euler(float xDeg, float yDeg, float zDeg);
  static Quat angleAxis(float deg, Vec3 axis);
  constexpr Quat operator*(Quat q) const {
    return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
            w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
  }
  constexpr Quat inverse() const { return {-x, -y, -z, w}; }  // unit quaternions only
  constexpr Vec3 rotate(Vec3 v) const {
    Vec3 u{x, y, z};
    Vec3 t = u.cross(v) * 2.0f;
    return v + t * w + u.cross(t);
  }
  constexpr bool operator==(const Quat&) const = default;
  Vec3 eulerDegrees() const;
};

// Whether two values are the same bits: -0 and 0 differ and a NaN matches itself, where ==
// says otherwise. Kept answers keyed on a value (a box's shape, a ray) compare so, and then
// hold exactly what the arithmetic would give again. Word by word, so a value just read is
// compared where it stands in registers rather than copied out to memory first.
inline bool sameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }
namespace math_detail {
template <class T>
bool sameWords(const T& a, const T& b) {
  static_assert(sizeof(T) == 12 || sizeof(T) == 16);  // a Vec3 or a Quat
  using Tail = std::conditional_t<sizeof(T) == 16, std::uint64_t, std::uint32_t>;
  std::uint64_t headA, headB;
  Tail tailA, tailB;
  std::memcpy(&headA, &a, 8);
  std::memcpy(&headB, &b, 8);
  std::memcpy(&tailA, reinterpret_cast<const unsigned char*>(&a) + 8, sizeof(Tail));
  std::memcpy(&tailB, reinterpret_cast<const unsigned char*>(&b) + 8, sizeof(Tail));
  return ((headA ^ headB) | (tailA ^ tailB)) == 0;
}
}  // namespace math_detail
inline bool sameBits(const Vec3& a, const Vec3& b) { return math_detail::sameWords(a, b); }
inline bool sameBits(const Quat& a, const Quat& b) { return math_detail::sameWords(a, b); }

inline Quat Quat::angleAxis(float deg, Vec3 axis) {
  float r = deg * 3.14159265358979f / 180.0f * 0.5f;
  Vec3 a = axis.normalized() * std::sin(r);
  return {a.x, a.y, a.z, std::cos(r)};
}
inline Quat Quat::euler(float xDeg, float yDeg, float zDeg) {
  return angleAxis(yDeg, {0, 1, 0}) * angleAxis(xDeg, {1, 0, 0}) * angleAxis(zDeg, {0, 0, 1});
}
inline Vec3 Quat::eulerDegrees() const {
  // Inverse of euler(): y * x * z order.
  const float rad = 180.0f / 3.14159265358979f;
  float sinx = 2.0f * (w * x - y * z);
  float ex = std::fabs(sinx) >= 1 ? std::copysign(90.0f, sinx) : std::asin(sinx) * rad;
  float ey = std::atan2(2.0f * (w * y + x * z), 1 - 2.0f * (x * x + y * y)) * rad;
  float ez = std::atan2(2.0f * (w * z + x * y), 1 - 2.0f * (x * x + z * z)) * rad;
  return {ex, ey, ez};
}

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;
};

constexpr float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
constexpr float clampf(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
// a + (b - a) * t, with t clamped to 0..1.
constexpr Color blend(Color a, Color b, float t) {
  t = clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
constexpr Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }

}  // namespace engine
