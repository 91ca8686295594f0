#pragma once
// The menus' shared sound objects ("Menu tap sound", "Win Screen", ...) are plain audio
// sources that the scene names; screens play them by name at the moment of use, so a level
// without one of them is simply quieter.
#include <string_view>

namespace engine {
class World;
}

// Starts the audio source on the active object of that name from its beginning; nothing
// when there is no such object or it has no source.
void PlayNamedSound(engine::World& world, std::string_view objectName);
