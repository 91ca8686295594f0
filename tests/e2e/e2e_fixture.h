#pragma once
// Whole-game runs on the real scenes, in this process: a headless world with a data folder
// of its own, driven by the same script commands the binary takes (tools/scripts), so a test
// can walk the menus and levels as a player does and then look at the game's memory, its
// labels and its save file.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/headless_runner.h"
#include "app/script.h"
#include "game/player/user_data.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/ui/label.h"
#include "tests/support/game_state.h"
#include "tests/support/test_world.h"

namespace e2e {

// What the save file holds, read from its bytes at their fixed places (the file is always
// 233 bytes; the values come last).
struct SavedValues {
  int gems = 0, teleports = 0, manaGens = 0, progress = 0;
  bool fire = false, ice = false, lightning = false;
};

inline constexpr std::size_t kSaveFileSize = 233;

inline std::optional<SavedValues> readSaveFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  const std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (b.size() != kSaveFileSize) return std::nullopt;
  auto int32 = [&](std::size_t at) {
    return static_cast<int>(static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
                            static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24);
  };
  SavedValues v;
  v.gems = int32(213);
  v.teleports = int32(217);
  v.manaGens = int32(221);
  v.progress = int32(225);
  v.fire = b[229] != 0;
  v.ice = b[230] != 0;
  v.lightning = b[231] != 0;
  return v;
}

inline std::string scriptsDir() { return std::string(WARDLINE_ASSET_DIR) + "/../tools/scripts"; }

class GameRun : public testing_support::GameStateTest {
 protected:
  void SetUp() override {
    GameStateTest::SetUp();
    tw_ = std::make_unique<testing_support::TestWorld>(seed());
    log_ = std::make_shared<engine::CaptureSink>();
    engine::Log::addSink(log_);
  }
  void TearDown() override {
    engine::Log::removeSink(log_);
    tw_.reset();
    GameStateTest::TearDown();
  }
  virtual std::uint64_t seed() const { return 1; }

  testing_support::TestWorld& tw() { return *tw_; }
  std::filesystem::path saveFile() const { return std::filesystem::path(tw_->dataDir()) / "player.save"; }

  // Runs script commands (the binary's --script language); an empty string when they all
  // passed, else the failing line and why.
  std::string play(const std::string& commands, const std::string& label = "test script") {
    app::Script script;
    std::string error;
    if (!app::parseScript(commands, label, script, error)) return error;
    const app::ScriptResult r = app::runScript(tw_->world(), tw_->backend(), script, *log_, tw_->dt);
    return r.exitCode == 0 ? std::string() : r.message;
  }
  std::string playFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) return "cannot read " + path;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return play(text, path);
  }

  // The text of the label on the first object so named, active or not; "" without one.
  std::string labelText(const std::string& objectName) const {
    const engine::Label* l = tw_->component<engine::Label>(objectName);
    return l ? l->text() : std::string();
  }

  // A player who has played before: these values in the save file, and a new run of the app
  // (nothing in memory) that will read it.
  void startWithSaveFile(const SavedValues& v) {
    UserData::removeGems(UserData::getGems());
    UserData::addGems(v.gems);
    while (UserData::getTeleports() > 0) UserData::removeTeleports(1);
    UserData::addTeleports(v.teleports);
    while (UserData::getManaGens() > 0) UserData::removeManaGens(1);
    UserData::addManaGens(v.manaGens);
    UserData::SetDungeon1Progress(v.progress);
    UserData::SetIsUsableFire(v.fire);
    UserData::SetIsUsableIce(v.ice);
    UserData::SetIsUsableLightning(v.lightning);
    UserData::SaveUserData();
    testing_support::resetGameState();
  }

  std::unique_ptr<testing_support::TestWorld> tw_;
  std::shared_ptr<engine::CaptureSink> log_;
};

}  // namespace e2e
