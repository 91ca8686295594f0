#pragma once
// Tests of the menu scene and the sound components: each test starts from a first launch
// (fresh player store, both sound switches on, no menu singleton yet) in a world with its own
// empty data folder, which lasts the whole test so that a relaunch finds the same files.
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "game/player/user_data.h"
#include "game/ui/menu_singleton.h"
#include "game/ui/sound_option_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene_object.h"
#include "platform/ui/canvas.h"
#include "tests/support/test_world.h"

namespace menu_test {

using testing_support::TestWorld;

class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetStatics();
    std::string pattern = (std::filesystem::temp_directory_path() / "wardline-menu-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    tw_ = std::make_unique<TestWorld>(1, WARDLINE_ASSET_DIR, dir_.string());
  }
  void TearDown() override {
    tw_.reset();
    resetStatics();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  // A new run of the app on the same data folder: the old world goes, and the process-wide
  // values start over as a new process would have them. The menu singleton's handle is left
  // alone on purpose: the old one went with its world, so the handle reads empty.
  void relaunch() {
    tw_.reset();
    UserData::ResetForTests();
    SoundOptionManager::ResetForTests();
    tw_ = std::make_unique<TestWorld>(1, WARDLINE_ASSET_DIR, dir_.string());
  }
  const std::filesystem::path& dataDir() const { return dir_; }
  static void resetStatics() {
    UserData::ResetForTests();
    SoundOptionManager::ResetForTests();
    MenuSingleton::ResetForTests();
  }

  TestWorld& tw() { return *tw_; }

  // The real menu scene, after its first frame (every first tick has run).
  void openMenu() {
    tw().loadScene("Menu");
    tw().step();
  }
  // A scene change the way the game asks for one: it takes effect at the end of the frame.
  void changeScene(std::string_view name) {
    tw()->requestScene(name);
    tw().step();
    ASSERT_EQ(tw()->activeSceneName(), name);
    tw().step();  // the new scene's first ticks
  }

  engine::SceneObject* any(std::string_view name) { return tw().findAny(name); }
  engine::AudioSource* menuTap() { return tw().component<engine::AudioSource>("Menu tap sound"); }
  // Every object, active or not, that carries a T.
  template <class T>
  std::vector<T*> all() {
    std::vector<T*> out;
    tw()->visit([&](engine::SceneObject& o) {
      if (T* c = o.getComponent<T>()) out.push_back(c);
      return false;
    });
    return out;
  }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<TestWorld> tw_;
};

// Whether the panel on this object is drawn: active, and its own canvas enabled.
inline bool canvasShown(const engine::SceneObject* o) {
  if (!o) return false;
  const auto* c = o->getComponent<engine::Canvas>();
  return c && c->enabled() && o->activeInHierarchy();
}

}  // namespace menu_test
