// Box queries with dozens of answers from many cells still give them in creation order, however
// far apart in creation the colliders are (the sort takes a different way when their serials
// lie close together, a few thousand apart, or tens of thousands apart) and however many there
// are (a dozen, a few dozen and past that are ranked in different batches).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/physics_world.h"

namespace engine {
namespace {

struct Spread {
  const char* name;
  int gap;  // colliders made and removed again between two of the answers
  int answers = 40;
};

class AnswerOrder : public testing::TestWithParam<Spread> {};

TEST_P(AnswerOrder, ManyAnswersFromManyCellsComeInCreationOrder) {
  PhysicsWorld w;
  std::vector<ColliderId> made;  // in creation order, every one inside the query below
  for (int i = 0; i < GetParam().answers; ++i) {
    // Scattered over a 3x3 patch of cells so that no cell's answers follow on from the last's.
    ColliderDesc d;
    d.center = {(i * 7 % 3) + 0.5f, 0.5f, (i * 5 % 3) + 0.5f + (i % 2) * 0.05f};
    d.half = {0.4f, 0.4f, 0.4f};
    d.layer = i % 3;
    made.push_back(w.add(d));
    ColliderDesc elsewhere;
    elsewhere.center = {50, 0.5f, 50};
    for (int g = 0; g < GetParam().gap; ++g) w.remove(w.add(elsewhere));
  }

  std::vector<ColliderId> over;
  w.overlapBox({1.5f, 0.5f, 1.5f}, {1.5f, 0.5f, 1.5f}, kAllLayers, over);
  EXPECT_EQ(over, made);

  // A cast along the lane starting over them all meets each at distance 0.
  std::vector<RaycastHit> hits;
  w.boxCastAll({1.5f, 0.5f, 1.5f}, {1.5f, 0.5f, 1.5f}, {0, 0, 1}, 0.5f, kAllLayers, hits);
  std::vector<ColliderId> cast;
  for (const RaycastHit& h : hits) {
    cast.push_back(h.collider);
    EXPECT_EQ(h.distance, 0.0f);
  }
  EXPECT_EQ(cast, made);
}

INSTANTIATE_TEST_SUITE_P(Serials, AnswerOrder,
                         testing::Values(Spread{"Together", 0}, Spread{"ThousandsApart", 120},
                                         Spread{"TensOfThousandsApart", 1000}, Spread{"ADozenTogether", 0, 12},
                                         Spread{"ADozenThousandsApart", 120, 12},
                                         Spread{"SeventyThousandsApart", 120, 70}),
                         [](const testing::TestParamInfo<Spread>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace engine
