#pragma once
// Tests of the player's data: each test gets a fresh store, its own empty data directory and
// a world that points at it, so save files never leave the test or meet another test's.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "game/player/user_data.h"
#include "tests/support/test_world.h"

namespace player_test {

namespace fs = std::filesystem;

inline std::string readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A snapshot of every value of the store, to show that something left them all alone.
struct Values {
  int gems, teleports, manaGens, progress;
  bool arcane, fire, ice, lightning;
  static Values now() {
    return {UserData::getGems(),        UserData::getTeleports(), UserData::getManaGens(),
            UserData::getDungeon1Progress(), UserData::IsUsableArcane(), UserData::IsUsableFire(),
            UserData::IsUsableIce(),     UserData::IsUsableLightning()};
  }
  bool operator==(const Values&) const = default;
};

class PlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UserData::ResetForTests();
    std::string pattern = (fs::temp_directory_path() / "wardline-player-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    tw_ = std::make_unique<testing_support::TestWorld>(1, WARDLINE_ASSET_DIR, dir_.string());
  }
  void TearDown() override {
    tw_.reset();
    UserData::ResetForTests();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  testing_support::TestWorld& tw() { return *tw_; }
  const fs::path& dir() const { return dir_; }
  fs::path savePath() const { return dir_ / "player.save"; }
  // A new run of the app on the same data directory: the store starts over and finds its
  // location again.
  void relaunch() {
    tw_.reset();
    UserData::ResetForTests();
    tw_ = std::make_unique<testing_support::TestWorld>(1, WARDLINE_ASSET_DIR, dir_.string());
  }

 private:
  fs::path dir_;
  std::unique_ptr<testing_support::TestWorld> tw_;
};

}  // namespace player_test
