// Wizards in a row share one look down their lane; every wizard must still see exactly what
// its own ray would. Enemies walk in and out of the lanes, jump, appear, switch off, leave the
// enemies' layer and come back, before the wizards look and between two of them, and after
// each wizard's look a checker casts that wizard's ray afresh and compares.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "game/units/tower.h"
#include "game/units/unit_layers.h"
#include "platform/core/component.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/queries.h"
#include "tests/units/tower_fixture.h"

namespace units_test {
namespace {

// Moves the bare enemy boxes around, from its own tick.
class Churner : public engine::Component {
 public:
  std::mt19937* rng = nullptr;
  std::vector<engine::SceneObject*>* enemies = nullptr;

  void onTick() override {
    auto quarter = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo * 4, hi * 4)(*rng) / 4.0f; };
    auto lane = [&] { return static_cast<float>((*rng)() % 3) - 0.5f; };  // two wizard lanes and one beside them
    if ((*rng)() % 3 == 0 && enemies->size() < 8) {
      engine::SceneObject* o = world().createObject("Enemy");
      o->setLayer(UnitLayers::kEnemy);
      o->transform().setPosition({lane(), 0.5f, quarter(-4, 12)});
      o->addComponent<engine::BoxCollider>()->setSize({0.8f, 1, 0.8f});
      enemies->push_back(o);
    }
    for (int i = 0; i < 3 && !enemies->empty(); ++i) {
      engine::SceneObject* o = (*enemies)[(*rng)() % enemies->size()];
      engine::BoxCollider* c = o->getComponent<engine::BoxCollider>();
      switch ((*rng)() % 12) {
        case 0: o->transform().setPosition({lane(), 0.5f, quarter(-4, 24)}); break;  // a jump, maybe out of reach
        case 3:  // gone for good
          enemies->erase(std::find(enemies->begin(), enemies->end(), o));
          o->destroy();
          break;
        case 1: c->setEnabled(!c->enabled()); break;
        case 2: o->setLayer(o->layer() == UnitLayers::kEnemy ? 0 : UnitLayers::kEnemy); break;
        default: o->transform().setPosition(o->transform().position() + engine::Vec3{0, 0, -0.25f});  // a step
      }
    }
  }
};

// Compares its wizard's last look with the wizard's ray cast afresh, right after the look.
class Checker : public engine::Component {
 public:
  Tower* tower = nullptr;
  int* mismatches = nullptr;
  int* seen = nullptr;
  int* looks = nullptr;

  void onTick() override {
    const bool fresh = engine::raycast(world(), tower->transform().position(), tower->transform().forward(),
                                       tower->range, UnitLayers::kEnemyMask)
                           .has_value();
    *mismatches += fresh != tower->target;
    *seen += fresh;
    ++*looks;
  }
};

TEST_F(TowerAndShotTest, EveryWizardOfALaneSeesWhatItsOwnRayWould) {
  TestWorld tw;
  tw.loadSceneJson(scene(json::array()));
  std::mt19937 rng(5);
  std::vector<engine::SceneObject*> enemies;
  int mismatches = 0, seen = 0, looks = 0;
  auto churner = [&] {
    Churner* c = tw->createObject("Churner")->addComponent<Churner>();
    c->rng = &rng;
    c->enemies = &enemies;
  };
  churner();  // before every wizard looks
  const char* kinds[] = {"ArcaneTower", "FireTower", "LightningTower", "IceTower"};
  for (int row = 0; row < 4; ++row) {
    for (float x : {-0.5f, 0.5f}) {
      const std::string kind = kinds[(row + (x > 0)) % 4];
      engine::SceneObject* o = spawn(tw, "Prefabs/Towers/" + kind, {x, 0.5f, -0.5f - row});
      Checker* check = o->addComponent<Checker>();
      check->tower = o->getComponent<Tower>();
      check->mismatches = &mismatches;
      check->seen = &seen;
      check->looks = &looks;
    }
    if (row == 1) churner();  // and between two rows' looks
  }
  for (int frame = 0; frame < 600; ++frame) tw.step();
  EXPECT_EQ(mismatches, 0);
  // The lanes were neither always clear nor always busy.
  EXPECT_GT(seen, looks / 5);
  EXPECT_LT(seen, looks * 4 / 5);
}

}  // namespace
}  // namespace units_test
