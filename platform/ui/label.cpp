/*
 * Registers Label with its text, fontSize and color fields bound to setters that store values as
 * given.
 */
#include "platform/ui/label.h"

#include "platform/assets/registry.h"

namespace engine {

namespace {
const auto reg = registerType<Label>("Label")
                     .field<std::string>("text", &Label::setText)
                     .field<float>("fontSize", &Label::setFontSize)
                     .field<Color>("color", &Label::setColor);
}

}  // namespace engine
