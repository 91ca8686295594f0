#pragma once
// The level music is held by the music manager on the object tagged "MusicManager"; the
// pause menu, the start dialog and the result screens hold or release it through here, at
// the moment of use. A level without a music manager simply has no music to hold.
namespace engine {
class World;
}

// True holds the level music, false lets it play again.
void SetLevelMusicPaused(engine::World& world, bool paused);
