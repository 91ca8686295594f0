/*
 * Searches the world by name on every call, so a caller such as PlayerAvatar keeps the reference
 * from its first tick.
 */
#include "game/units/sound_source.h"

#include "platform/audio/audio_source.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"

engine::ComponentRef<engine::AudioSource> findSoundSource(engine::World& world, std::string_view objectName) {
  engine::SceneObject* holder = world.find(objectName);
  return engine::ComponentRef<engine::AudioSource>(holder ? holder->getComponent<engine::AudioSource>() : nullptr);
}
