// Objects made from files take their names from the file's text without copying it: each
// instance must still read, find and rename as an object with a name of its own.
#include <gtest/gtest.h>

#include "platform/assets/resources.h"
#include "tests/support/test_world.h"

using testing_support::TestWorld;

namespace {

// Longer than a string keeps inside itself, so it lives in a heap block of its own.
constexpr const char* kLong = "AVeryLongNameForAShot";

TEST(ObjectNames, InstancesOfATemplateNameAndRenameOnTheirOwn) {
  TestWorld tw;
  const engine::Template* t = tw->loadTemplate("Prefabs/Projectiles/LightningProjectile");
  ASSERT_NE(t, nullptr);
  engine::SceneObject* a = tw->instantiate(t, {0, 0.5f, 1}, {});
  engine::SceneObject* b = tw->instantiate(t, {1, 0.5f, 1}, {});
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a->name(), "LightningProjectile");
  EXPECT_EQ(b->name(), "LightningProjectile");
  b->setName(kLong);
  EXPECT_EQ(a->name(), "LightningProjectile");
  EXPECT_EQ(b->name(), kLong);
  EXPECT_EQ(b->toString(), std::string(kLong) + " (SceneObject)");
  EXPECT_EQ(tw.find("LightningProjectile"), a);
  EXPECT_EQ(tw.find(kLong), b);
  // A third instance still comes out with the file's name, not the renamed one's.
  engine::SceneObject* c = tw->instantiate(t, {2, 0.5f, 1}, {});
  EXPECT_EQ(c->name(), "LightningProjectile");
}

// A scene given as text may be given again under the same label, which drops the first one's
// descriptions while its objects live on: their names must not go with them.
TEST(ObjectNames, ObjectsOutliveTheSceneTextTheyWereMadeFrom) {
  TestWorld tw;
  tw.loadSceneJson(std::string(R"({"objects": [{"name": ")") + kLong +
                       R"(", "children": [{"name": "AnotherQuiteLongChildName"}]}]})",
                   "names");
  engine::SceneObject* parent = tw.find(kLong);
  ASSERT_NE(parent, nullptr);
  tw->resources().sceneFromText(R"({"objects": [{"name": "SomethingElseEntirelyHere"}]})", "names");
  tw.step();
  EXPECT_EQ(parent->name(), kLong);
  ASSERT_NE(parent->findChild("AnotherQuiteLongChildName"), nullptr);
  EXPECT_EQ(tw.find(kLong), parent);
}

}  // namespace
