#pragma once
// Units find their hurt and death sources by the name of a shared scene object ("Slime Hurt
// Sound"), so every unit of a kind plays through the same source; that sharing is what keeps a
// crowd from drowning the mix.
#include <string_view>

#include "platform/core/ref.h"

namespace engine {
class AudioSource;
class World;
}  // namespace engine

// The audio source of the active object with that name; empty when there is none (the unit
// then stays silent for that sound).
engine::ComponentRef<engine::AudioSource> findSoundSource(engine::World& world, std::string_view objectName);
