/*
 * Registers Image with its sprite, color and fillAmount fields bound to the setters, so fillAmount
 * gets clamped there.
 */
#include "platform/ui/image.h"

#include "platform/assets/registry.h"

namespace engine {

namespace {
const auto reg = registerType<Image>("Image")
                     .field<const Sprite*>("sprite", &Image::setSprite)
                     .field<Color>("color", &Image::setColor)
                     .field<float>("fillAmount", &Image::setFillAmount);
}

}  // namespace engine
