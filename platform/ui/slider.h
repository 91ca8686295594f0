#pragma once
// A value within [minValue, maxValue], optionally whole numbers only. The value is always
// kept valid: setting it clamps (then rounds to the nearest whole number, halves to even,
// when wholeNumbers is on), and changing the range or the flag re-applies the rule.
#include "platform/core/component.h"

namespace engine {

class Slider : public Component {
 public:
  float value() const { return value_; }
  float minValue() const { return minValue_; }
  float maxValue() const { return maxValue_; }
  bool wholeNumbers() const { return wholeNumbers_; }
  // 0..1 along the range (0 when the range is empty); what a drawn handle shows.
  float normalizedValue() const;

  void setValue(float v);
  void setMinValue(float v);
  void setMaxValue(float v);
  void setWholeNumbers(bool w);

 private:
  float constrain(float v) const;

  float value_ = 0;
  float minValue_ = 0;
  float maxValue_ = 1;
  bool wholeNumbers_ = false;
};

}  // namespace engine
