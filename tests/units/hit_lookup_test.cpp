// The shots' short way to the interfaces of what they hit must answer exactly what the general
// component lookup does, whatever else sits on the object and in whatever order, and keep
// doing so once it has learnt the classes involved.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/units/enemy.h"
#include "game/units/hit_lookup.h"
#include "game/units/ice_wall.h"
#include "game/units/player_avatar.h"
#include "platform/core/scene_object.h"
#include "platform/physics/box_collider.h"
#include "tests/support/test_world.h"

namespace units_test {
namespace {

// Health that is not a unit's.
class OtherHealth : public IHealth {
 public:
  void DealDamage(float, Const::Elements, bool) override {}
};
// A unit that carries a second copy of IHealth beside its own: the general lookup's cast is
// ambiguous there and finds no health on it, so the short way must not find any either.
class TwoHealthUnit : public UnitBase, public OtherHealth {};

struct Case {
  const char* name;
  std::function<void(engine::SceneObject&)> build;
};

void expectSameAnswers(const engine::SceneObject& o, const char* name) {
  EXPECT_EQ(hitInterface<IHealth>(o), o.getComponent<IHealth>()) << name;
  EXPECT_EQ(hitInterface<IBurn>(o), o.getComponent<IBurn>()) << name;
  EXPECT_EQ(hitInterface<IFreeze>(o), o.getComponent<IFreeze>()) << name;
}

TEST(HitLookup, AnswersWhatTheComponentLookupAnswers) {
  const std::vector<Case> cases = {
      {"bare box", [](engine::SceneObject& o) { o.addComponent<engine::BoxCollider>(); }},
      {"enemy behind its collider",
       [](engine::SceneObject& o) {
         o.addComponent<engine::BoxCollider>();
         o.addComponent<SlimeEnemy>();
       }},
      {"ice wall: health but no unit",
       [](engine::SceneObject& o) {
         o.addComponent<engine::BoxCollider>();
         o.addComponent<IceWall>();
       }},
      {"ice wall before a unit: the wall's health, the unit's burn and freeze",
       [](engine::SceneObject& o) {
         o.addComponent<IceWall>();
         o.addComponent<PlayerAvatar>();
       }},
      {"unit before an ice wall",
       [](engine::SceneObject& o) {
         o.addComponent<PlayerAvatar>();
         o.addComponent<IceWall>();
       }},
      {"unit with a second health, then a plain unit",
       [](engine::SceneObject& o) {
         o.addComponent<TwoHealthUnit>();
         o.addComponent<SlimeEnemy>();
       }},
  };
  testing_support::TestWorld tw;
  std::vector<engine::SceneObject*> objects;
  for (const Case& c : cases) {
    engine::SceneObject* o = tw->createObject(c.name);
    c.build(*o);
    objects.push_back(o);
  }
  // Twice over: the first round learns each class, the second answers from what it learnt.
  for (int round = 0; round < 2; ++round)
    for (std::size_t i = 0; i < cases.size(); ++i) expectSameAnswers(*objects[i], cases[i].name);
  // Past the unit whose health is ambiguous to the one whose is not; its burn is its own.
  const engine::SceneObject& mixed = *objects[5];
  EXPECT_EQ(hitInterface<IHealth>(mixed), static_cast<IHealth*>(mixed.getComponent<SlimeEnemy>()));
  EXPECT_EQ(hitInterface<IBurn>(mixed), static_cast<IBurn*>(mixed.getComponent<TwoHealthUnit>()));
}

}  // namespace
}  // namespace units_test
