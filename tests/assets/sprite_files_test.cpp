// The pictures on disk: the ones the game asks for by name are there at the size they are
// drawn for, and every picture a scene or template names is a PNG that decodes in full (the
// asset check reads only headers, so a file cut short or badly compressed would pass it and
// then show as a magenta box).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/assets/media.h"
#include "platform/assets/resources.h"
#include "tests/support/test_world.h"

#ifdef WARDLINE_HAVE_SDL
#include <SDL_image.h>
#endif

namespace fs = std::filesystem;

namespace {

const fs::path kAssets = WARDLINE_ASSET_DIR;

struct Expected {
  const char* path;
  int width, height;
};

// Loaded by name in code: the sound switches of the options pages (each pair the same size,
// so a switch does not jump when it flips) and the generator the tutorial's tile shows.
// Then the floor pieces, whose proportions the level relies on: a 2 x 2 block of cells, and
// the Summoner's row two cells wide and one deep.
constexpr Expected kNamed[] = {
    {"OmbrelAssets/UI/Sounds_button", 192, 192},
    {"OmbrelAssets/UI/Sounds_button_pressed", 192, 192},
    {"OmbrelAssets/UI/Music_button", 192, 192},
    {"OmbrelAssets/UI/Music_button_pressed", 192, 192},
    {"OmbrelAssets/Wizards/Managenerator_sprite", 128, 128},
    {"OmbrelAssets/Field/Floor_a", 256, 256},
    {"OmbrelAssets/Field/Floor_b", 256, 256},
    {"OmbrelAssets/Field/Floor_home", 256, 128},
};

// Every {"sprite": "path"} in a JSON value.
void collectSprites(const nlohmann::json& j, std::set<std::string>& out) {
  if (j.is_object()) {
    if (auto it = j.find("sprite"); it != j.end() && it->is_string()) out.insert(it->get<std::string>());
    for (const auto& [key, value] : j.items()) collectSprites(value, out);
  } else if (j.is_array()) {
    for (const auto& value : j) collectSprites(value, out);
  }
}

std::set<std::string> spritesNamedByAssets() {
  std::set<std::string> paths;
  for (const char* folder : {"Scenes", "Prefabs"})
    for (const auto& entry : fs::recursive_directory_iterator(kAssets / folder))
      if (entry.path().extension() == ".json") {
        std::ifstream in(entry.path());
        collectSprites(nlohmann::json::parse(in), paths);
      }
  return paths;
}

// Decodes the whole file; false with a reason when it does not decode or the size differs.
::testing::AssertionResult decodes(const engine::Sprite& s) {
#ifdef WARDLINE_HAVE_SDL
  SDL_Surface* surface = IMG_Load(s.file.c_str());
  if (!surface) return ::testing::AssertionFailure() << s.file << ": " << IMG_GetError();
  const int w = surface->w, h = surface->h;
  SDL_FreeSurface(surface);
  if (w != s.width || h != s.height)
    return ::testing::AssertionFailure() << s.file << " decodes at " << w << " x " << h << ", its header says "
                                         << s.width << " x " << s.height;
#else
  (void)s;
#endif
  return ::testing::AssertionSuccess();
}

TEST(SpriteFilesTest, PicturesLoadedByNameAreThereAtTheirSize) {
  testing_support::TestWorld tw;
  for (const Expected& e : kNamed) {
    const engine::Sprite* s = tw.world().resources().sprite(e.path);
    ASSERT_NE(s, nullptr) << e.path;
    EXPECT_EQ(s->width, e.width) << e.path;
    EXPECT_EQ(s->height, e.height) << e.path;
    EXPECT_TRUE(decodes(*s));
  }
}

TEST(SpriteFilesTest, EveryPictureTheScenesAndTemplatesNameDecodes) {
  testing_support::TestWorld tw;
  const std::set<std::string> paths = spritesNamedByAssets();
  ASSERT_FALSE(paths.empty());
  for (const std::string& path : paths) {
    const engine::Sprite* s = tw.world().resources().sprite(path);
    ASSERT_NE(s, nullptr) << path;
    EXPECT_TRUE(decodes(*s));
  }
}

}  // namespace
