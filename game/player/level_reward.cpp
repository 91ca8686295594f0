/*
 * Grants the first-win reward of the level being played. Claim() picks the level by the active
 * scene's build index and calls its reward method, which for levels 1 to 4 writes the new progress
 * and, from level 2 on, a wizard unlock to UserData.
 */
#include "game/player/level_reward.h"

#include "game/player/user_data.h"
#include "platform/assets/registry.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace {
const auto reg = engine::registerType<LevelReward>("LevelReward");
}  // namespace

void LevelReward::Claim() {
  // Level n of the first dungeon is the scene with build index n.
  const int progress = UserData::getDungeon1Progress();
  switch (world().activeSceneBuildIndex()) {
    case 1:
      // Each guard asks for progress below the level's own number: winning level 2 again with
      // progress 3 fails 3 <= 1, so the progress is not set back to 2.
      if (progress <= 0) Dung1Lvl1();
      break;
    case 2:
      if (progress <= 1) Dung1Lvl2();
      break;
    case 3:
      if (progress <= 2) Dung1Lvl3();
      break;
    case 4:
      if (progress <= 3) Dung1Lvl4();
      break;
    case 5:
      Dung1Lvl5();
      break;
    // Any other build index gives no reward.
    default:
      break;
  }
}

void LevelReward::Dung1Lvl1() {
  UserData::SetDungeon1Progress(1);
  engine::Log::write("Dungeon 1 level progress set to 1 (level 2 accessible)");
}

void LevelReward::Dung1Lvl2() {
  UserData::SetDungeon1Progress(2);
  engine::Log::write("Dungeon 1 level progress set to 2 (level 3 accessible)");
  UserData::SetIsUsableFire(true);
  engine::Log::write("Fire wizard unlocked");
}

void LevelReward::Dung1Lvl3() {
  UserData::SetDungeon1Progress(3);
  engine::Log::write("Dungeon 1 level progress set to 3 (level 4 accessible)");
  UserData::SetIsUsableIce(true);
  engine::Log::write("Ice wizard unlocked");
}

void LevelReward::Dung1Lvl4() {
  UserData::SetDungeon1Progress(4);
  engine::Log::write("Dungeon 1 level progress set to 4 (level 5 accessible)");
  UserData::SetIsUsableLightning(true);
  engine::Log::write("Lightning wizard unlocked");
}

// The last level of the dungeon opens nothing further (yet).
void LevelReward::Dung1Lvl5() {}
