/*
 * Polls one flag each frame and drives the level's audio source from it, so a changed flag takes
 * effect at the next tick.
 */
#include "game/ui/music_manager.h"

#include "platform/assets/registry.h"

namespace {
const auto reg = engine::registerType<MusicManager>("MusicManager").field("levelMusicSource", &MusicManager::levelMusicSource);
}  // namespace

void MusicManager::onTick() {
  engine::AudioSource* music = levelMusicSource.get();
  if (!music) return;
  if (gamePaused)
    music->pause();
  else if (!music->isPlaying())
    music->resumeOrPlay();
}
