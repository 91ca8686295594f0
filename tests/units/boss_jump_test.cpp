// The boss's stomp: where it jumps, how it glides there, when the stomp sounds and the crack
// comes, and what pausing or killing it in mid-jump does to that.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/units/unit_interfaces.h"
#include "platform/physics/queries.h"
#include "tests/units/boss_scene.h"

using namespace boss_test;
using testing_support::TestWorld;

namespace {

constexpr int kCooldownFrames = 40;  // 5 s at 1/8 s
constexpr int kJumpFrames = 8;       // 1 s at 1/8 s

Vec3 bossAt(TestWorld& tw) { return tw.findAny("MamaBoss")->transform().position(); }

// Releases a boss whose next attack is the stomp and steps to the frame it stomps in.
void stompFirst(TestWorld& tw) {
  bossOf(tw)->phase = 5;
  release(tw);
  tw.step(kCooldownFrames);
  ASSERT_EQ(attacks(tw), std::vector<std::string>{"Mama Stomping"});
}

void kill(TestWorld& tw) { tw.findAny("MamaBoss")->getComponent<IHealth>()->DealDamage(1e6f, Const::Elements::normal, false); }

// Kills the boss from inside a frame tick once game time reaches `due`: a tick that runs
// before the frame's timers, as a hit from another unit would.
class Killer : public engine::Component {
 public:
  float due = 0;
  void onTick() override {
    if (done || world().time() < due) return;
    done = true;
    if (engine::SceneObject* boss = world().find("MamaBoss"))
      boss->getComponent<IHealth>()->DealDamage(1e6f, Const::Elements::normal, false);
  }

 private:
  bool done = false;
};

TEST_F(BossTest, WithTwoMarkersEveryJumpGoesToTheOther) {
  TestWorld tw;
  BossArena arena;
  arena.boss = {-1, 1, 11};
  arena.markers = {{-1, 1, 11}, {1, 1, 11}};
  open(tw, arena);
  release(tw);
  tw.step();
  bossOf(tw)->setEnabled(false);  // jumps only: no attack cycle in between
  for (int i = 0; i < 6; ++i) {
    const Vec3 from = bossAt(tw);
    jumpOf(tw)->RandomJump();
    tw.step(kJumpFrames);
    EXPECT_EQ(bossAt(tw), Vec3(-from.x, 1, 11)) << "jump " << i;
  }
}

TEST_F(BossTest, WithThreeMarkersEitherOtherIsEquallyLikely) {
  TestWorld tw;
  open(tw);
  release(tw);
  tw.step();
  bossOf(tw)->setEnabled(false);  // jumps only: no attack cycle in between
  std::map<float, int> landings;  // by x; the markers differ in x
  constexpr int kJumps = 300;
  for (int i = 0; i < kJumps; ++i) {
    const Vec3 from = bossAt(tw);
    jumpOf(tw)->RandomJump();
    tw.step(kJumpFrames);
    ASSERT_NE(bossAt(tw), from) << "jump " << i << " stayed put";
    ++landings[bossAt(tw).x];
  }
  // Each marker is reached about a third of the time (each jump halves between two others).
  ASSERT_EQ(landings.size(), 3u);
  for (auto [x, n] : landings) {
    EXPECT_GT(n, kJumps / 3 - 30) << "marker at x " << x;
    EXPECT_LT(n, kJumps / 3 + 30) << "marker at x " << x;
  }
}

TEST_F(BossTest, GlidesInAStraightLineAndLandsExactlyOnTheMarker) {
  TestWorld tw;
  open(tw);
  stompFirst(tw);
  const Vec3 start{0, 1, 12};
  const Vec3 target = jumpOf(tw)->target;
  ASSERT_TRUE(target == Vec3(-1, 1, 11) || target == Vec3(1, 1, 11));
  EXPECT_TRUE(tw.logged("Jumping from: (0.0, 1.0, 12.0) To: (" + std::string(target.x < 0 ? "-1.0" : "1.0") +
                        ", 1.0, 11.0)"));
  EXPECT_EQ(animatorOf(tw)->triggerCount("Jump"), 1);
  // The glide starts with the next frame, so it takes exactly its second from the stomp.
  EXPECT_EQ(bossAt(tw), start);
  tw.step(kJumpFrames / 2);
  EXPECT_EQ(bossAt(tw), (start + target) * 0.5f) << "halfway after half a second";
  EXPECT_EQ(bossAt(tw).y, 1) << "no arc: the hop is the animator's";
  tw.step(kJumpFrames / 2 - 1);
  EXPECT_NE(bossAt(tw), target);
  tw.step();
  EXPECT_EQ(bossAt(tw), target) << "on the marker after one second";
  EXPECT_EQ(jumpOf(tw)->counter, 0);
  tw.step(4);
  EXPECT_EQ(bossAt(tw), target) << "and it stays there";
}

TEST_F(BossTest, StompSoundsAt0_8SecondsAndTheCrackComesAtOneSecond) {
  TestWorld tw;
  open(tw);
  stompFirst(tw);
  const float t0 = tw->time();
  tw.dt = 1.0f / 64;  // fine steps, exact in binary
  std::optional<float> sounded, cracked;
  while (tw->time() - t0 < 1.5f) {
    tw.step();
    if (!sounded && playing(tw, "Mama Boss Stomp")) sounded = tw->time() - t0;
    if (!cracked && !objectsWith<GroundCrack>(tw).empty()) {
      cracked = tw->time() - t0;
      // Half a lane beside where the boss landed, half a unit lower and nearer the player.
      const Vec3 at = objectsWith<GroundCrack>(tw)[0]->transform().position();
      const Vec3 landed = jumpOf(tw)->target;
      EXPECT_EQ(bossAt(tw), landed);
      EXPECT_TRUE(at == landed + Vec3(-0.5f, -0.5f, -0.5f) || at == landed + Vec3(0.5f, -0.5f, -0.5f));
    }
  }
  ASSERT_TRUE(sounded && cracked);
  EXPECT_GE(*sounded, 0.8f - 1e-4f);
  EXPECT_LT(*sounded, 0.8f + tw.dt);
  EXPECT_GE(*cracked, 1.0f - 1e-4f);
  EXPECT_LT(*cracked, 1.0f + tw.dt);
  EXPECT_EQ(objectsWith<GroundCrack>(tw).size(), 1u);
}

TEST_F(BossTest, PausingInMidJumpHoldsTheGlideTheStompAndTheCrackTogether) {
  TestWorld tw;
  open(tw);
  stompFirst(tw);
  tw.step(2);  // 0.25 s into the jump
  const Vec3 held = bossAt(tw);
  tw->setTimeScale(0);
  tw.step(100);
  EXPECT_EQ(bossAt(tw), held);
  EXPECT_FALSE(playing(tw, "Mama Boss Stomp"));
  EXPECT_TRUE(objectsWith<GroundCrack>(tw).empty());

  tw->setTimeScale(1);
  tw.step(4);  // 0.75 s after the stomp
  EXPECT_NE(bossAt(tw), jumpOf(tw)->target);
  EXPECT_FALSE(playing(tw, "Mama Boss Stomp"));
  tw.step();  // 0.875 s: the first frame past the stomp's 0.8 s
  EXPECT_TRUE(playing(tw, "Mama Boss Stomp"));
  EXPECT_NE(bossAt(tw), jumpOf(tw)->target);
  EXPECT_TRUE(objectsWith<GroundCrack>(tw).empty());
  tw.step();  // 1 s: the boss lands and the crack comes in the same frame
  EXPECT_EQ(bossAt(tw), jumpOf(tw)->target);
  EXPECT_EQ(objectsWith<GroundCrack>(tw).size(), 1u);
}

TEST_F(BossTest, ABossKilledInMidJumpSendsNoCrackAndNoStomp) {
  // When the kill lands: some frames into the jump, or in the very frame the stomp sound or
  // the crack is due (by a hit from a frame tick, which runs before the frame's timers).
  struct Case {
    const char* when;
    std::optional<float> dueAfterStomp;  // none: killed between frames, 0.5 s in
    bool stompPlays;
  };
  const Case cases[] = {
      {"half a second in", std::nullopt, false},
      {"as the stomp is due", 0.8f, false},
      {"as the crack is due", Const::MamaBoss::jumpTime, true},
  };
  for (const Case& c : cases) {
    TestWorld tw;
    open(tw);
    stompFirst(tw);
    const float t0 = tw->time();
    engine::ObjectRef boss(tw.findAny("MamaBoss"));
    if (c.dueAfterStomp) {
      tw->createObject("Killer")->addComponent<Killer>()->due = t0 + *c.dueAfterStomp;
    } else {
      tw.step(3);
      kill(tw);
    }
    bool stomped = false;
    for (int i = 0; i < 24; ++i) {  // three seconds
      tw.step();
      stomped = stomped || playing(tw, "Mama Boss Stomp");
    }
    EXPECT_FALSE(boss) << c.when;
    EXPECT_TRUE(tw.logged("MamaBoss Died.")) << c.when;
    EXPECT_TRUE(objectsWith<GroundCrack>(tw).empty()) << c.when;
    EXPECT_EQ(stomped, c.stompPlays) << c.when;
  }
}

TEST_F(BossTest, WithNowhereElseToGoTheStompStillCracks) {
  struct Case {
    const char* arena;
    BossArena setUp;
  };
  BossArena none;
  none.markerObject = false;
  BossArena own;
  own.markers = {{0, 1, 12}};
  const Case cases[] = {{"no jump markers", none}, {"only the boss's own spot", own}};
  for (const Case& c : cases) {
    TestWorld tw;
    open(tw, c.setUp);
    stompFirst(tw);
    EXPECT_FALSE(tw.logged("Jumping from: ")) << c.arena;
    EXPECT_EQ(jumpOf(tw)->counter, 0) << c.arena;
    EXPECT_EQ(animatorOf(tw)->triggerCount("Jump"), 1) << c.arena;
    tw.step(kJumpFrames);
    EXPECT_EQ(bossAt(tw), Vec3(0, 1, 12)) << c.arena;
    const auto cracks = objectsWith<GroundCrack>(tw);
    ASSERT_EQ(cracks.size(), 1u) << c.arena;
    EXPECT_EQ(cracks[0]->transform().position().z, 11.5f) << c.arena;
  }
}

TEST_F(BossTest, TheFirstLevelsBossStandsOnAMarkerBetweenTwoLanes) {
  TestWorld tw;
  tw.loadScene("lvl1");
  engine::SceneObject* wave = tw.findAny("BossWave");
  ASSERT_NE(wave, nullptr);
  ASSERT_EQ(wave->childCount(), 1u);
  engine::SceneObject* boss = wave->child(0);
  ASSERT_NE(boss->getComponent<MamaBoss>(), nullptr);
  ASSERT_NE(boss->getComponent<BossJump>(), nullptr);
  EXPECT_FALSE(boss->activeSelf()) << "the wave releases it";
  EXPECT_EQ(boss->getComponent<Enemy>()->spawnTime, 2);

  engine::SceneObject* markers = tw.findTag("BossJump");
  ASSERT_NE(markers, nullptr);
  ASSERT_GE(markers->childCount(), 2u);
  bool standsOnOne = false;
  tw->syncColliders();
  for (engine::SceneObject* m : markers->children()) {
    const Vec3 p = m->transform().position();
    standsOnOne = standsOnOne || p == boss->transform().position();
    // Both lanes beside the marker are on the field where the boss's attacks land.
    for (float dx : {-0.5f, 0.5f})
      EXPECT_TRUE(engine::raycast(tw.world(), p + Vec3(dx, -0.5f, -0.5f), {0, -1, 0}, 1, 1u << 9).has_value())
          << "marker " << m->name() << " side " << dx;
  }
  EXPECT_TRUE(standsOnOne);
}

TEST_F(BossTest, OnTheFirstLevelTheStompsCrackRunsDownALaneToTheSummoner) {
  TestWorld tw;
  tw.loadScene("lvl1");
  tw.step();
  tw->setTimeScale(1);  // as the start button would
  tw.dt = 0.125f;
  bossOf(tw)->phase = 5;
  release(tw);
  tw.step(kCooldownFrames + kJumpFrames);
  const auto cracks = objectsWith<GroundCrack>(tw);
  ASSERT_EQ(cracks.size(), 1u);
  engine::ComponentRef<GroundCrack> crack(cracks[0]->getComponent<GroundCrack>());
  auto* summoner = tw.findTag("Player")->getComponent<UnitBase>();
  ASSERT_NE(summoner, nullptr);
  const float health = summoner->health;
  while (crack && crack->phase == GroundCrack::kRunning) tw.step();
  ASSERT_TRUE(crack);
  // It crossed the field cell by cell and stopped at the Summoner's edge, sparing it.
  EXPECT_EQ(crack->transform().position().z, -5.5f);
  EXPECT_EQ(crack->sprites.size(), 16u);  // from a marker at z 11: cells 9.5 down to -5.5
  EXPECT_EQ(summoner->health, health);
}

}  // namespace
