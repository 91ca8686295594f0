#pragma once
// Text in a UI rect. The font is the game's one UI font; a backend picks it.
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {

class Label : public Component {
 public:
  const std::string& text() const { return text_; }
  float fontSize() const { return fontSize_; }  // canvas units
  Color color() const { return color_; }
  void setText(std::string t) { text_ = std::move(t); }
  void setFontSize(float s) { fontSize_ = s; }
  void setColor(Color c) { color_ = c; }

 private:
  std::string text_;
  float fontSize_ = 36;
  Color color_;
};

}  // namespace engine
