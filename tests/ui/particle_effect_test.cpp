// Effects remove themselves after their lifetime of game time, counted from the first tick.
#include <gtest/gtest.h>

#include "platform/render/particle_effect.h"
#include "tests/ui/ui_fixture.h"

namespace {

TEST(RenderParticleEffect, RemovesItsObjectAfterItsLifetimeOfGameTime) {
  ui_test::UiWorld ui;
  auto* obj = ui.world->createObject("Sparks");
  auto* effect = obj->addComponent<engine::ParticleEffect>();
  effect->setLifetime(0.5f);
  engine::ObjectRef sparks(obj);

  // Switched off, it has not had its first tick, so its clock has not started.
  effect->setEnabled(false);
  ui.step(60);
  effect->setEnabled(true);
  // Paused: two seconds of real time, none of game time.
  ui.world->setTimeScale(0);
  ui.step(120);
  ASSERT_TRUE(sparks);

  ui.world->setTimeScale(1);
  ui.step(29);  // 0.483 s
  EXPECT_TRUE(sparks);
  ui.step(2);  // 0.517 s
  EXPECT_FALSE(sparks);
}

}  // namespace
