#include "platform/render/particle_effect.h"

#include "platform/assets/registry.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"

namespace engine {

namespace {
const auto reg = registerType<ParticleEffect>("ParticleEffect")
                     .field<float>("lifetime", &ParticleEffect::setLifetime);
}

// The world's delayed destroy runs on game time, which is exactly the clock an effect
// should live by; a lifetime of 0 or less goes at the end of this frame.
void ParticleEffect::onFirstTick() { world().destroy(&object(), lifetime_ > 0 ? lifetime_ : 0); }

}  // namespace engine
