/*
 * Looks the object up by name on every call, so no reference is held across scene changes.
 */
#include "game/ui/scene_sounds.h"

#include "platform/audio/audio_source.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"

void PlayNamedSound(engine::World& world, std::string_view objectName) {
  if (engine::SceneObject* o = world.find(objectName))
    if (auto* source = o->getComponent<engine::AudioSource>()) source->play();
}
