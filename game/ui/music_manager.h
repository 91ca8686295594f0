#pragma once
// MusicManager: the level music of a level scene, on the object tagged "MusicManager". The
// music is held while the game is paused (from the level's start until its start dialog
// closes, while the pause menu is open, and for good once a result screen shows) and plays
// otherwise, carrying on from where it was held.
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

class MusicManager : public engine::Component {
 public:
  engine::ComponentRef<engine::AudioSource> levelMusicSource;  // set in the scene

  // The pause menu clears it on resume and when the start dialog closes, and sets it on
  // pause; the result screens set it.
  void SetGamePaused(bool paused) { gamePaused = paused; }
  bool isGamePaused() const { return gamePaused; }

  // Held: pause the music, every frame. Free: start it whenever it is not playing, so it
  // comes back from where it was held and starts over when it has run out.
  void onTick() override;

 private:
  bool gamePaused = true;  // silent until the level's start dialog lets it go
};
