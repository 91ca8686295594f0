#pragma once
// The world's seeded random source. Same seed, same sequence, on every platform: no
// std:: distributions (their output differs between standard libraries).
#include <cstdint>

namespace engine {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { reseed(seed); }
  void reseed(std::uint64_t seed);
  std::uint32_t next();  // 32 random bits
  // Uniform float in the closed range [lo, hi].
  float range(float lo, float hi);
  // Uniform integer in the half-open range [lo, hi); returns lo when hi <= lo.
  int range(int lo, int hi);
  float value() { return range(0.0f, 1.0f); }

 private:
  std::uint64_t state_ = 0;
  std::uint64_t inc_ = 0;
};

}  // namespace engine
