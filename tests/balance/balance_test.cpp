// Every level can be won by a plain player with the wizards it has by then. The scripted hand
// of tests/support/autoplayer.h plays each level from its start button to the result under
// five seeds, with the player's data of someone who won the levels before it in order:
// level n opens with progress n - 1, fire from level 3 on, ice from 4, lightning at 5. Level 1
// plays its tutorial first, as every new player does (the game keeps no flag to skip it).
//
// The first three levels must fall on every seed; the last two are meant to be hard, and
// must fall on at least one. Each level prints its win rate, towers lost and length;
// WARDLINE_BALANCE_TRACE=1 in the environment adds a line every ten seconds of each run.
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/player/user_data.h"
#include "tests/support/autoplayer.h"
#include "tests/support/game_state.h"
#include "tests/support/test_world.h"

namespace {

constexpr int kSeeds[] = {1, 2, 3, 4, 5};
constexpr float kLongestLevelSeconds = 1200;  // game time; a level not decided by then is a fault

// The player's data on opening level n after winning levels 1 .. n-1 in order.
void playerBefore(int level) {
  UserData::SetDungeon1Progress(level - 1);
  UserData::SetIsUsableFire(level >= 3);
  UserData::SetIsUsableIce(level >= 4);
  UserData::SetIsUsableLightning(level >= 5);
}

const char* phaseName(int phase) {
  switch (phase) {
    case 0: return "in the preparation";
    case 1: return "in the first wave";
    case 2: return "in the middle wave";
    case 3: return "in the last wave";
    case 4: return "in the boss wave";
    default: return "before the start";
  }
}

struct SeedRun {
  int seed;
  autoplay::Outcome outcome;
};

class Balance : public testing_support::GameStateTest, public ::testing::WithParamInterface<int> {};

TEST_P(Balance, TheAutoplayerWinsTheLevel) {
  const int level = GetParam();
  // WARDLINE_BALANCE_SEEDS=N plays seeds 1 .. N instead, for a closer look at a win rate.
  std::vector<int> seeds(std::begin(kSeeds), std::end(kSeeds));
  if (const char* n = std::getenv("WARDLINE_BALANCE_SEEDS")) {
    seeds.clear();
    for (int s = 1; s <= std::atoi(n); ++s) seeds.push_back(s);
  }
  std::vector<SeedRun> runs;
  for (int seed : seeds) {
    testing_support::resetGameState();
    playerBefore(level);
    testing_support::TestWorld tw(static_cast<std::uint64_t>(seed));
    tw.loadScene("lvl" + std::to_string(level));
    ASSERT_EQ(tw->activeSceneBuildIndex(), level);
    autoplay::AutoPlayer hand(tw.world(), tw.backend());
    // WARDLINE_BALANCE_TRACE=1 shows how each run goes, for tuning the levels.
    hand.trace = std::getenv("WARDLINE_BALANCE_TRACE") != nullptr;
    const autoplay::Outcome o = hand.play(kLongestLevelSeconds, tw.dt);
    EXPECT_TRUE(o.decided) << "level " << level << " seed " << seed << " still undecided after "
                           << kLongestLevelSeconds << " s";
    if (o.won) {
      EXPECT_TRUE(tw.logged("You Won!")) << "level " << level << " seed " << seed;
    }
    runs.push_back({seed, o});
  }

  int wins = 0, lost = 0;
  float seconds = 0;
  for (const SeedRun& r : runs) {
    wins += r.outcome.won;
    lost += r.outcome.towersLost;
    seconds += r.outcome.seconds;
    std::printf("  level %d seed %d: %s %s after %.0f s, %d towers lost, %d wizards summoned\n", level, r.seed,
                r.outcome.won ? "won" : "lost", phaseName(r.outcome.phase), r.outcome.seconds, r.outcome.towersLost,
                r.outcome.summoned);
  }
  const int n = static_cast<int>(runs.size());
  std::printf("level %d: won %d of %d (%.0f%%), %.1f towers lost, %.0f s on average\n", level, wins, n,
              100.0 * wins / n, static_cast<double>(lost) / n, seconds / n);
  std::fflush(stdout);

  if (level <= 3) {
    EXPECT_EQ(wins, n) << "level " << level << " must be won on every seed";
  } else {
    EXPECT_GE(wins, 1) << "level " << level << " must be won on at least one seed";
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, Balance, ::testing::Range(1, 6),
                         [](const ::testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

}  // namespace
