// The tower, shot and ice-wall templates carry what the field manager, the enemies and the
// contact rules rely on.
#include <gtest/gtest.h>

#include <string>

#include "game/effects/hurt_animation.h"
#include "game/units/arcane_tower.h"
#include "game/units/destroy_out_of_bounds.h"
#include "game/units/fire_tower.h"
#include "game/units/ice_projectile.h"
#include "game/units/ice_tower.h"
#include "game/units/ice_wall.h"
#include "game/units/lightning_tower.h"
#include "game/units/projectile.h"
#include "platform/physics/box_collider.h"
#include "platform/render/animator.h"
#include "tests/units/tower_fixture.h"

namespace units_test {
namespace {

// The shot template a wizard's `projectile` names, or "" for none.
std::string shotOf(engine::SceneObject& o) {
  // The field is read through each concrete class, since the Tower base is not used to reach it. A
  // unit of none of these kinds leaves the pointer null, which the return turns into an empty
  // string.
  const engine::Template* t = nullptr;
  if (auto* k = o.getComponent<ArcaneTower>()) t = k->projectile;
  if (auto* k = o.getComponent<FireTower>()) t = k->projectile;
  if (auto* k = o.getComponent<IceTower>()) t = k->projectile;
  if (auto* k = o.getComponent<LightningTower>()) t = k->projectile;
  return t ? t->path() : "";
}

TEST_F(TowerAndShotTest, TowerTemplatesAreTaggedDefendersWithColliderFlashAndTheirShot) {
  struct Case {
    const char* name;
    const char* shot;  // "" for the healer and the generator
  };
  const Case cases[] = {{"ArcaneTower", "Prefabs/Projectiles/ArcaneProjectile"},
                        {"FireTower", "Prefabs/Projectiles/FireProjectile"},
                        {"IceTower", "Prefabs/Projectiles/IceProjectile"},
                        {"LightningTower", "Prefabs/Projectiles/LightningProjectile"},
                        {"HealTower", ""},
                        {"ManaGenerator", ""}};
  TestWorld tw;
  for (const Case& c : cases) {
    // All six are created at the origin of one world, which is never stepped, so overlapping does
    // not matter and the checks read each tower as its template sets it up.
    engine::SceneObject* o = spawn(tw, std::string("Prefabs/Towers/") + c.name, {});
    ASSERT_NE(o, nullptr) << c.name;
    EXPECT_EQ(o->tag(), "Tower") << c.name;
    EXPECT_EQ(o->layer(), kDefenderLayer) << c.name;
    auto* collider = o->getComponent<engine::BoxCollider>();
    ASSERT_NE(collider, nullptr) << c.name;
    EXPECT_FALSE(collider->isTrigger()) << c.name;
    EXPECT_NE(o->getComponent<HurtAnimation>(), nullptr) << c.name;
    auto* tower = o->getComponent<Tower>();
    ASSERT_NE(tower, nullptr) << c.name;
    // Returning a std::string makes this compare the text of the paths, not two pointers.
    EXPECT_EQ(shotOf(*o), c.shot) << c.name;
    // Having a shot decides what else is expected: the sprite's animator and the attack sound must
    // be present on attackers and absent on the others. Comparing bools checks both directions.
    const bool attacker = *c.shot != '\0';
    engine::SceneObject* sprite = o->findChild("Sprite");
    ASSERT_NE(sprite, nullptr) << c.name;
    EXPECT_EQ(sprite->getComponent<engine::Animator>() != nullptr, attacker) << c.name;
    EXPECT_EQ(tower->attackSound != nullptr, attacker) << c.name;
    // The death sound does not follow the attacker split: the generator has one too, and only the
    // healer goes without.
    EXPECT_EQ(tower->deathsound != nullptr, std::string(c.name) != "HealTower") << c.name;
  }
}

TEST_F(TowerAndShotTest, ShotTemplatesAreTriggersOnTheShotLayers) {
  struct Case {
    const char* name;
    int layer;
    bool outOfBounds;
  };
  // The last shot differs from the wizards' four in both columns: it has its own layer and no
  // DestroyOutOfBounds.
  const Case cases[] = {{"ArcaneProjectile", 11, true},
                        {"FireProjectile", 11, true},
                        {"IceProjectile", 11, true},
                        {"LightningProjectile", 11, true},
                        {"MamaProjectile", 12, false}};
  TestWorld tw;
  for (const Case& c : cases) {
    engine::SceneObject* o = spawn(tw, std::string("Prefabs/Projectiles/") + c.name, {});
    ASSERT_NE(o, nullptr) << c.name;
    EXPECT_EQ(o->layer(), c.layer) << c.name;
    auto* collider = o->getComponent<engine::BoxCollider>();
    ASSERT_NE(collider, nullptr) << c.name;
    EXPECT_TRUE(collider->isTrigger()) << c.name;
    EXPECT_NE(o->getComponent<Projectile>(), nullptr) << c.name;
    EXPECT_EQ(o->getComponent<DestroyOutOfBounds>() != nullptr, c.outOfBounds) << c.name;
  }
  // The wall is made from the template the ice shot itself refers to, not from a path, so this
  // checks the link as well as the wall. The assert comes first because instantiating needs a
  // template.
  auto* ice = spawn(tw, "Prefabs/Projectiles/IceProjectile", {})->getComponent<IceProjectile>();
  ASSERT_NE(ice->iceWallTemplate, nullptr);
  engine::SceneObject* wall = tw->instantiate(ice->iceWallTemplate, {});
  // The wall shares the towers' layer, so it counts as a defender like them.
  EXPECT_EQ(wall->layer(), kDefenderLayer);
  EXPECT_NE(wall->getComponent<engine::BoxCollider>(), nullptr);
  EXPECT_NE(wall->getComponent<IceWall>(), nullptr);
}

TEST_F(TowerAndShotTest, WizardShotsPassThroughWizardsAndIceWalls) {
  // Every shot starts inside its own wizard, and may cross other defenders up the lane.
  TestWorld tw;
  // The enemy's near face is at z 6.1, 5.6 ahead of the shooter and so within the arcane range of
  // 7. Front and the wall stand between them, in the path of the shots.
  tw.loadSceneJson(scene({instance("Prefabs/Towers/ArcaneTower", {0.5f, 0.5f, 0.5f}, "Shooter"),
                          instance("Prefabs/Towers/ArcaneTower", {0.5f, 0.5f, 2.5f}, "Front"),
                          box("Enemy", kEnemyLayer, {0.5f, 0.5f, 6.5f})}));
  auto* wall = spawn(tw, "Prefabs/Projectiles/IceWall", {0.5f, 0.5f, 4.5f})->getComponent<IceWall>();
  // The clock starts at 0 here, so the first shot waits one full rate: shots leave at about 1 s
  // and 2 s, and the third would come at 3 s. The wall must not have melted by now, as it is read
  // below through a plain pointer.
  tw.seconds(2.5f);
  // Without this count the health checks would also pass if nothing had been fired.
  EXPECT_EQ(tw.component<Tower>("Shooter")->animator->triggerCount("Shoot"), 2);
  EXPECT_EQ(tw.component<Tower>("Shooter")->health, 100);
  EXPECT_EQ(tw.component<Tower>("Front")->health, 100);
  // No health was set on the wall, so 50 is what it started with.
  EXPECT_EQ(wall->health, 50);
}

}  // namespace
}  // namespace units_test
