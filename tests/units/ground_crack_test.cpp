// The boss's ground crack: the path it plans over the ground it finds, the trail it leaves,
// how it stops on what it meets, and how the trail fades away.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/units/enemy.h"
#include "game/units/ground_crack.h"
#include "game/units/unit_base.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/render/sprite_renderer.h"
#include "tests/support/test_world.h"

using engine::Vec3;
using nlohmann::json;
using testing_support::TestWorld;

namespace {

// A floor slab on the field-cell layer covering x in [x0, x1] and z in [z0, z1], top at y 0.
json floor(float x0, float x1, float z0, float z1) {
  return {{"name", "Floor"},
          {"layer", 9},
          {"position", {(x0 + x1) / 2, -0.5, (z0 + z1) / 2}},
          {"components", {{{"type", "BoxCollider"}, {"size", {x1 - x0, 1, z1 - z0}}}}}};
}

// The real crack template where a boss standing one unit above the floor would put it.
json crackAt(float x, float z) {
  return {{"template", "Prefabs/Projectiles/GroundCrack"}, {"name", "Crack"}, {"position", {x, 0.5, z}}};
}

void load(TestWorld& tw, std::vector<json> objects) { tw.loadSceneJson(json{{"objects", objects}}.dump()); }

engine::ComponentRef<GroundCrack> crackOf(TestWorld& tw) {
  engine::SceneObject* o = tw.find("Crack");
  return engine::ComponentRef<GroundCrack>(o ? o->getComponent<GroundCrack>() : nullptr);
}

// The whole planned path, read right after the first tick.
std::vector<Vec3> plannedPath(TestWorld& tw) {
  tw.step();
  auto crack = crackOf(tw);
  std::vector<Vec3> points;
  if (!crack) return points;
  points.push_back(crack->current);
  points.insert(points.end(), crack->path.begin(), crack->path.end());
  return points;
}

// Runs the crack until its last step (or `limit` frames) and returns the trail it left.
std::vector<engine::SceneObject*> trailAtLastStep(TestWorld& tw, int limit = 2000) {
  auto crack = crackOf(tw);
  for (int i = 0; i < limit && crack && crack->phase == GroundCrack::kRunning; ++i) tw.step();
  std::vector<engine::SceneObject*> trail;
  if (crack)
    for (auto& ref : crack->sprites) trail.push_back(ref.get());
  return trail;
}

engine::SpriteRenderer* rendererOf(engine::SceneObject* piece) {
  return piece ? piece->getComponent<engine::SpriteRenderer>() : nullptr;
}

TEST(GroundCrackTest, ZigZagsDownAFullFieldToOneStepBeyondIt) {
  // The side of each diagonal is drawn at random; the shape is the same for every draw.
  for (std::uint64_t seed : {1, 2, 3, 4, 5, 6}) {
    TestWorld tw(seed);
    load(tw, {floor(-2, 2, -6, 14), crackAt(0.5, 10.5)});
    const std::vector<Vec3> path = plannedPath(tw);
    ASSERT_EQ(path.size(), 17u) << "seed " << seed;  // z 9.5 down to -6.5
    float x = 0.5f;
    for (std::size_t k = 0; k < path.size(); ++k) {
      EXPECT_EQ(path[k].z, 9.5f - static_cast<float>(k)) << "seed " << seed << " point " << k;
      EXPECT_EQ(path[k].y, 0.5f);
      const float dx = std::fabs(path[k].x - x);
      EXPECT_EQ(dx, k % 2 == 0 ? 0.0f : 1.0f) << "seed " << seed << " point " << k;
      EXPECT_TRUE(path[k].x > -2 && path[k].x < 2) << "off the side at point " << k;
      x = path[k].x;
    }
    // The first pass is clear of the borders, so its draw alone picks the side: 1 is right.
    engine::Random sameDraws(seed);
    EXPECT_EQ(path[1].x, sameDraws.range(0, 2) == 1 ? 1.5f : -0.5f) << "seed " << seed;
    EXPECT_EQ(tw.count("Crack out of bounds"), 1u);  // also counts "...bounds2" lines
    EXPECT_EQ(tw.count("Crack out of bounds2"), 0u);

    const auto trail = trailAtLastStep(tw);
    ASSERT_EQ(trail.size(), path.size());
    for (std::size_t k = 0; k < trail.size(); ++k)
      EXPECT_EQ(trail[k]->name(), k % 2 == 0 ? "CrackStraight" : "CrackDiagonal") << "piece " << k;
  }
}

TEST(GroundCrackTest, SideStepGoesWhereTheGroundIsWhateverTheDraw) {
  // Two lanes: each side step has exactly one side with ground, so every seed gives this path.
  const std::vector<float> xs = {0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f};
  for (std::uint64_t seed : {1, 2, 3, 4, 5, 6, 7, 8}) {
    TestWorld tw(seed);
    load(tw, {floor(-1, 1, 3, 14), crackAt(0.5, 10.5)});
    const std::vector<Vec3> path = plannedPath(tw);
    ASSERT_EQ(path.size(), 8u) << "seed " << seed;  // z 9.5 down to 2.5
    for (std::size_t k = 0; k < xs.size(); ++k) EXPECT_EQ(path[k].x, xs[k]) << "seed " << seed << " point " << k;
    // The point off the field ends the path after the second step of its pass.
    EXPECT_EQ(path.back().z, 2.5f);
    EXPECT_EQ(tw.count("Crack out of bounds2"), 1u);
  }
}

TEST(GroundCrackTest, OneLaneCorridorIsAllStraight) {
  struct Case {
    float corridorStart;  // the corridor's near end (z)
    std::size_t points;
    const char* lastLine;  // which step left the ground
  };
  const Case cases[] = {
      {0, 11, "Crack out of bounds"},    // z 9.5 .. -0.5: the straight step of a pass leaves
      {1, 10, "Crack out of bounds2"},   // z 9.5 .. 0.5: the second step leaves
  };
  for (const Case& c : cases) {
    TestWorld tw;
    load(tw, {floor(0, 1, c.corridorStart, 14), crackAt(0.5, 10.5)});
    const std::vector<Vec3> path = plannedPath(tw);
    ASSERT_EQ(path.size(), c.points) << c.lastLine;
    for (const Vec3& p : path) EXPECT_EQ(p.x, 0.5f);
    EXPECT_EQ(path.back().z, c.corridorStart - 0.5f);
    EXPECT_EQ(tw.count(c.lastLine), 1u);
    EXPECT_EQ(tw.count("Crack out of bounds"), 1u) << "one out-of-bounds line in all";

    for (engine::SceneObject* piece : trailAtLastStep(tw)) {
      EXPECT_EQ(piece->name(), "CrackStraight");
      EXPECT_FALSE(rendererOf(piece)->flipX());
    }
  }
}

TEST(GroundCrackTest, PiecesLieFlatBetweenTheirEndsAndMirrorTowardPlusX) {
  TestWorld tw;
  load(tw, {floor(-1, 1, 5, 14), crackAt(-0.5, 10.5)});
  const auto trail = trailAtLastStep(tw);
  struct Piece {
    const char* name;
    bool flipped;
    Vec3 at;
  };
  const Piece expected[] = {
      {"CrackStraight", false, {-0.5f, 0.5f, 10}},
      {"CrackDiagonal", true, {0, 0.5f, 9}},  // -0.5 -> 0.5: toward +x
      {"CrackStraight", false, {0.5f, 0.5f, 8}},
      {"CrackDiagonal", false, {0, 0.5f, 7}},  // 0.5 -> -0.5: toward -x, as drawn
      {"CrackStraight", false, {-0.5f, 0.5f, 6}},
      {"CrackDiagonal", true, {0, 0.5f, 5}},
  };
  ASSERT_EQ(trail.size(), std::size(expected));
  const engine::Quat flat = engine::Quat::euler(90, 0, 0);
  for (std::size_t k = 0; k < trail.size(); ++k) {
    EXPECT_EQ(trail[k]->name(), expected[k].name) << "piece " << k;
    EXPECT_EQ(rendererOf(trail[k])->flipX(), expected[k].flipped) << "piece " << k;
    EXPECT_EQ(trail[k]->transform().position(), expected[k].at) << "piece " << k;
    EXPECT_EQ(trail[k]->transform().rotation(), flat) << "piece " << k;
  }
}

TEST(GroundCrackTest, NinePointPathLeavesNineSpritesAndIsGoneASecondAfterItsLastStep) {
  TestWorld tw;
  load(tw, {floor(0, 1, 2, 14), crackAt(0.5, 10.5)});  // z 9.5 .. 2.5 on ground, then 1.5
  const float started = tw->time();  // its first frame's delta already counts toward a step
  tw.step();
  auto crack = crackOf(tw);
  ASSERT_TRUE(crack);
  ASSERT_EQ(crack->path.size() + 1, 9u);
  while (crack && crack->phase == GroundCrack::kRunning) tw.step();
  ASSERT_TRUE(crack);
  const float lastStep = tw->time();
  EXPECT_GE(lastStep - started, 0.9f - 1e-4f) << "one step per 0.1 s at most";
  EXPECT_EQ(crack->sprites.size(), 9u);
  EXPECT_EQ(crack->transform().position(), Vec3(0.5f, 0.5f, 1.5f)) << "it ends one step off the field";

  std::vector<engine::ObjectRef> trail = crack->sprites;
  tw.seconds(1 - 2 * tw.dt);
  EXPECT_TRUE(crack) << "still fading";
  tw.step(3);
  EXPECT_FALSE(crack);
  for (auto& piece : trail) EXPECT_FALSE(piece) << "the trail goes with it";
}

TEST(GroundCrackTest, ALongFrameTakesOneStepAndCarriesNothingOver) {
  TestWorld tw;
  load(tw, {floor(0, 1, 0, 14), crackAt(0.5, 10.5)});
  tw.dt = 0.35f;  // three and a half steps' worth
  tw.step();
  auto crack = crackOf(tw);
  ASSERT_TRUE(crack);
  EXPECT_EQ(crack->sprites.size(), 1u);
  EXPECT_EQ(crack->counter, 0);
  tw.dt = 0.05f;
  tw.step();
  EXPECT_EQ(crack->sprites.size(), 1u) << "the next step waits its full time";
  tw.step();
  EXPECT_EQ(crack->sprites.size(), 2u);
}

TEST(GroundCrackTest, HalfwayThroughTheFadeEverySpriteIsHalfGrey) {
  TestWorld tw;
  load(tw, {floor(0, 1, 6, 14), crackAt(0.5, 10.5)});
  tw.step();
  auto crack = crackOf(tw);
  while (crack && crack->phase == GroundCrack::kRunning) tw.step();
  ASSERT_TRUE(crack);
  ASSERT_EQ(crack->counter, 0) << "the fade starts from nothing when the path runs out";
  tw.dt = 0.25f;
  tw.step(2);
  ASSERT_EQ(crack->sprites.size(), 5u);
  for (auto& piece : crack->sprites) EXPECT_EQ(rendererOf(piece.get())->color(), engine::Color(0.5f, 0.5f, 0.5f, 0.5f));
}

TEST(GroundCrackTest, StopsOnWhatHasHealthAndHurtsAllButTheSummoner) {
  // A unit in the lane at z 6.5; the crack reaches it at its fourth step.
  struct Case {
    const char* what;
    json unit;
    float healthLost;
    bool stops;
  };
  const json wizard = {{"template", "Prefabs/Towers/ArcaneTower"}, {"name", "Unit"}, {"position", {0.5, 0.5, 6.5}}};
  const json summoner = {{"name", "Unit"},
                         {"tag", "Player"},
                         {"layer", 10},
                         {"position", {0.5, 0.5, 6.5}},
                         {"components", {{{"type", "BoxCollider"}}, {{"type", "PlayerAvatar"}}}}};
  const json slime = {{"template", "Prefabs/Enemies/SlimeEnemy"}, {"name", "Unit"}, {"position", {0.5, 0.5, 6.5}}};
  const Case cases[] = {
      {"wizard", wizard, 75, true},
      {"Summoner", summoner, 0, true},
      {"enemy", slime, 0, false},  // the crack's layer makes no contacts with enemies
  };
  for (const Case& c : cases) {
    TestWorld tw;
    load(tw, {floor(0, 1, 0, 14), crackAt(0.5, 10.5), c.unit});
    tw.step();
    auto* unit = tw.find("Unit")->getComponent<UnitBase>();
    ASSERT_NE(unit, nullptr) << c.what;
    // Hold the enemy on its cell so that it stays in the crack's way.
    if (auto* enemy = tw.find("Unit")->getComponent<Enemy>()) enemy->SetSpeed(0);
    const float before = unit->health;
    auto crack = crackOf(tw);
    tw.seconds(0.5f);
    ASSERT_TRUE(crack) << c.what;
    EXPECT_EQ(before - unit->health, c.healthLost) << c.what;
    if (c.stops) {
      EXPECT_EQ(crack->phase, GroundCrack::kFading) << c.what;
      EXPECT_EQ(crack->transform().position(), Vec3(0.5f, 0.5f, 6.5f)) << c.what << ": it stops where it hit";
      EXPECT_EQ(crack->sprites.size(), 4u) << c.what;
      tw.seconds(0.25f);
      EXPECT_EQ(crack->sprites.size(), 4u) << c.what << ": no more steps";
      for (auto& piece : crack->sprites) EXPECT_LT(rendererOf(piece.get())->color().a, 1) << c.what << ": fading";
      tw.seconds(1);
      EXPECT_FALSE(crack) << c.what;
    } else {
      EXPECT_EQ(crack->phase, GroundCrack::kRunning) << c.what;
      EXPECT_LT(crack->transform().position().z, 6.5f) << c.what << ": it runs on";
    }
  }
}

}  // namespace
