#include "platform/backend/sdl/particle_burst.h"

#include <cmath>

namespace engine {

namespace {

constexpr int kPieces = 8;
constexpr float kPi = 3.14159265f;
// The ring starts a little way out, so even the first frame leaves the centre (often a
// unit's own sprite) visible through it.
constexpr float kStartRadius = 0.2f;
constexpr float kSpread = 0.6f;
constexpr float kHalfSize = 0.08f;

}  // namespace

std::vector<BurstPiece> burstPieces(float age, float lifetime, float scale, int turn) {
  std::vector<BurstPiece> out;
  if (lifetime <= 0 || age >= lifetime) return out;
  const float u = age < 0 ? 0 : age / lifetime;
  const float eased = 1 - (1 - u) * (1 - u);  // quick at first, settling outward
  const float radius = (kStartRadius + kSpread * eased) * scale;
  const float start = static_cast<float>(turn % 16) * (kPi / 37);
  out.reserve(kPieces);
  for (int i = 0; i < kPieces; ++i) {
    const float a = start + 2 * kPi * static_cast<float>(i) / kPieces;
    out.push_back({Vec2{std::cos(a) * radius, std::sin(a) * radius}, kHalfSize * scale * (1 - 0.5f * u), 1 - u});
  }
  return out;
}

}  // namespace engine
