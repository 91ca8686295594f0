#pragma once
// Sprites and audio clips as the engine knows them: a resource path and the file behind it.
// Pixels and samples are read by the backend that draws or plays them.
#include <string>

namespace engine {

struct Sprite {
  std::string path;  // resource path, "OmbrelAssets/UI/Music_button"
  std::string file;  // the PNG on disk
  int width = 0, height = 0;  // from the PNG header
};

struct AudioClip {
  std::string path;
  std::string file;  // the WAV on disk
  float length = 0;  // seconds, from the WAV header
  int sampleRate = 0;
  int channels = 0;
};

}  // namespace engine
