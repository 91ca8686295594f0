#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/registry.h"
#include "platform/core/math.h"

namespace engine {

namespace {
const auto reg = registerType<Slider>("Slider")
                     .field<float>("minValue", &Slider::setMinValue)
                     .field<float>("maxValue", &Slider::setMaxValue)
                     .field<bool>("wholeNumbers", &Slider::setWholeNumbers)
                     .field<float>("value", &Slider::setValue);

// Ties go to the even neighbour, so stepping through halves does not drift upwards; written
// out rather than left to the floating-point rounding mode.
float roundHalfEven(float v) {
  float down = std::floor(v);
  float diff = v - down;
  if (diff < 0.5f) return down;
  if (diff > 0.5f) return down + 1;
  return std::fmod(down, 2.0f) == 0 ? down : down + 1;
}
}  // namespace

// Clamp first, then round, as a dragged handle would snap; a reversed range is read as
// its two ends in order.
float Slider::constrain(float v) const {
  float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
  v = std::clamp(v, lo, hi);
  return wholeNumbers_ ? roundHalfEven(v) : v;
}

float Slider::normalizedValue() const {
  float span = maxValue_ - minValue_;
  return span == 0 ? 0 : clamp01((value_ - minValue_) / span);
}

void Slider::setValue(float v) { value_ = constrain(v); }

void Slider::setMinValue(float v) {
  minValue_ = v;
  value_ = constrain(value_);
}

void Slider::setMaxValue(float v) {
  maxValue_ = v;
  value_ = constrain(value_);
}

void Slider::setWholeNumbers(bool w) {
  wholeNumbers_ = w;
  value_ = constrain(value_);
}

}  // namespace engine
