// The last level's boss wave played to its end, on the real scene at build index 5: a player
// who has won levels 1 to 4 (every wizard open, a full stock of ten mana generators) opens it
// from the menu, sets the generators along the back rows before pressing start, and then
// summons wizards as the mana comes: a wall of them across every lane of the field (as wide
// as its floor) first, then, once the boss is out, a block far up the field within reach of
// it. The level must reach its boss wave, show the boss's whole cycle (minions, shots, stomps
// and jumps), and end, won or lost.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/battle/const.h"
#include "game/battle/level_main.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider.h"
#include "platform/ui/slider.h"
#include "tests/e2e/e2e_fixture.h"

namespace {

constexpr int kLastLevel = 5;

struct Summon {
  const char* button;  // the select button's name
  float cost;
  float z;             // the row; one cell in every lane
};

// The wall: lightning and fire close to the line, arcane and ice before them.
const Summon kWall[] = {
    {"SelectLightning", Const::LightningWizard::manaCost, -2.5f}, {"SelectFire", Const::FireWizard::manaCost, -1.5f},
    {"SelectArcane", Const::ArcaneWizard::manaCost, -0.5f},       {"SelectIce", Const::IceWizard::manaCost, 0.5f},
    {"SelectLightning", Const::LightningWizard::manaCost, 1.5f},  {"SelectArcane", Const::ArcaneWizard::manaCost, 2.5f},
};
// Within reach of the boss's landing marks (about z = 11 to 12).
const Summon kBossBlock[] = {
    {"SelectLightning", Const::LightningWizard::manaCost, 4.5f}, {"SelectArcane", Const::ArcaneWizard::manaCost, 5.5f},
    {"SelectFire", Const::FireWizard::manaCost, 7.5f},           {"SelectArcane", Const::ArcaneWizard::manaCost, 6.5f},
};

class BossWave : public e2e::GameRun {
 protected:
  std::uint64_t seed() const override {
    const char* s = std::getenv("WARDLINE_E2E_SEED");  // another seed, for a closer look
    return s ? std::strtoull(s, nullptr, 10) : 2;
  }

  LevelMain* level() {
    engine::SceneObject* o = tw().findTag("LevelMain");
    return o ? o->getComponent<LevelMain>() : nullptr;
  }
  bool cellHeld(float x, float z) {
    for (engine::SceneObject* t : tw()->findAllWithTag("Tower")) {
      const engine::Vec3 p = t->transform().position();
      if (std::fabs(p.x - x) < 0.25f && std::fabs(p.z - z) < 0.25f) return true;
    }
    return false;
  }
  // The centres of the field's lanes, read off its floor as a player reads them off the screen.
  void findLanes() {
    lanes_.clear();
    engine::SceneObject* floor = tw().find("Floor");
    auto* box = floor ? floor->getComponent<engine::BoxCollider>() : nullptr;
    if (!box) return;
    const int n = static_cast<int>(std::lround(box->size().x));
    const float left = floor->transform().position().x - static_cast<float>(n) / 2;
    for (int l = 0; l < n; ++l) lanes_.push_back(left + static_cast<float>(l) + 0.5f);
  }
  // The first free cell of the plan that the mana pays for: its button pressed, its cell
  // tapped (two frames). False when there is nothing to do this time.
  template <std::size_t N>
  bool summonFrom(const Summon (&plan)[N], float mana) {
    for (const Summon& s : plan)
      for (float x : lanes_) {
        if (cellHeld(x, s.z)) continue;
        if (mana < s.cost) return false;  // wait for it rather than fill a later row first
        if (!tw().click(s.button)) return false;
        tw().tapWorld({x, 0, s.z});
        return true;
      }
    return false;
  }

  std::vector<float> lanes_;
};

TEST_F(BossWave, TheLastLevelsBossWaveIsPlayedToTheEnd) {
  const std::string scene = tw()->sceneNameAt(kLastLevel);
  if (scene.empty() || !std::filesystem::exists(std::string(WARDLINE_ASSET_DIR) + "/Scenes/" + scene + ".json"))
    GTEST_SKIP() << "no scene at build index " << kLastLevel << " yet (assets/build.json lists "
                 << tw()->sceneCount() << " scenes)";

  e2e::SavedValues player;
  player.gems = 500;
  player.teleports = 0;
  player.manaGens = Const::Shop::maxManaGens;
  player.progress = 4;  // levels 1 to 4 won: all five open, every wizard unlocked
  player.fire = player.ice = player.lightning = true;
  startWithSaveFile(player);

  tw().loadScene("Menu");
  tw().step(3);
  ASSERT_TRUE(tw().click("PlayButton"));
  tw().step(2);
  engine::SceneObject* sliderObject = tw().findTag("LevelSelectSlider");
  ASSERT_NE(sliderObject, nullptr);
  auto* slider = sliderObject->getComponent<engine::Slider>();
  ASSERT_EQ(slider->maxValue(), kLastLevel - 1);
  slider->setValue(kLastLevel - 1);
  ASSERT_EQ(play("click LevelPlayButton\nuntil \"First Enemy: \" 30\nframes 2\n"), "");
  ASSERT_EQ(tw()->activeSceneBuildIndex(), kLastLevel);
  ASSERT_EQ(tw()->activeSceneName(), scene);

  findLanes();
  ASSERT_GE(lanes_.size(), 4u) << "the field's floor gives its lanes";

  // Before the start button: the ten generators from the back row forward, lane by lane.
  const std::size_t generators = Const::Shop::maxManaGens;
  std::vector<engine::Vec3> generatorCells;
  for (float z = -5.5f; generatorCells.size() < generators; z += 1)
    for (float x : lanes_)
      if (generatorCells.size() < generators) generatorCells.push_back({x, 0, z});
  for (const engine::Vec3& cell : generatorCells) {
    ASSERT_TRUE(tw().click("ManaGeneratorButton"));
    tw().tapWorld(cell);
  }
  EXPECT_EQ(tw().count("Placed Mana Generator"), generatorCells.size());
  ASSERT_EQ(play("click StartLevelButton\nuntil \"Preparation is over, get ready!\" 10\n"), "");

  bool bossWaveSeen = false;
  const int maxFrames = 1200 * 60;
  for (int frame = 0; frame < maxFrames && !tw().logged("You Won!") && !tw().logged("You Lost!"); ++frame) {
    LevelMain* lm = level();
    if (lm && lm->GetPhase() == LevelMain::GamePhase::bossWave) bossWaveSeen = true;
    // A player looks at the field every half second or so.
    if (lm && frame % 30 == 0) {
      const float mana = lm->GetCurrentMana();
      const bool bossOut = tw().find("MamaBoss") != nullptr;
      if ((bossOut && summonFrom(kBossBlock, mana)) || summonFrom(kWall, mana)) continue;
    }
    tw().step();
  }
  std::printf("level %d seed %llu: %s after %.0f s of game time, %zu wizards summoned\n", kLastLevel,
              static_cast<unsigned long long>(seed()), tw().logged("You Won!") ? "won" : tw().logged("You Lost!") ? "lost" : "undecided",
              tw()->time(), tw().count("Placed ") - generatorCells.size());
  EXPECT_TRUE(bossWaveSeen) << "the three waves fell and the boss wave began";
  EXPECT_TRUE(tw().logged("You Won!") || tw().logged("You Lost!")) << "the level ended within 20 minutes";
  for (const char* line : {"Mama Summoning", "Mama Casting", "Mama Stomping", "Jumping from: "})
    EXPECT_TRUE(tw().logged(line)) << "the boss's cycle: " << line;
  if (tw().logged("You Won!")) {
    EXPECT_EQ(UserData::getDungeon1Progress(), 4) << "the last level grants no more progress";
  }
  auto saved = e2e::readSaveFile(saveFile());
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->manaGens, 0) << "the ten generators placed stay spent";
}

}  // namespace
