/*
 * Passes a pause request to the tagged music manager, doing nothing when object or component is
 * absent.
 */
#include "game/ui/level_music.h"

#include "game/ui/music_manager.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"

void SetLevelMusicPaused(engine::World& world, bool paused) {
  if (engine::SceneObject* o = world.findWithTag("MusicManager"))
    if (auto* music = o->getComponent<MusicManager>()) music->SetGamePaused(paused);
}
