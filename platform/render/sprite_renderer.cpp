/*
 * Registers SpriteRenderer under its type name and ties the keys `sprite`, `color` and `flipX` to
 * its setters.
 */
#include "platform/render/sprite_renderer.h"

#include "platform/assets/registry.h"

namespace engine {

namespace {
const auto reg = registerType<SpriteRenderer>("SpriteRenderer")
                     .field<const Sprite*>("sprite", &SpriteRenderer::setSprite)
                     .field<Color>("color", &SpriteRenderer::setColor)
                     .field<bool>("flipX", &SpriteRenderer::setFlipX);
}

}  // namespace engine
