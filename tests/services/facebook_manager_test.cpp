// The Facebook manager: one per run, the SDK started once, and the hide callback's hold on
// game time.
#include "game/services/facebook_manager.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/player/user_data.h"
#include "platform/services/social_sdk.h"
#include "tests/support/test_world.h"

namespace {

using engine::LocalSocialSdk;
using testing_support::TestWorld;

// The smallest scene that holds a manager. Its name matters: the test of the later copy loads it
// again as "social".
constexpr const char* kScene =
    R"({"name": "social", "objects": [{"name": "FacebookManager", "components": [{"type": "FacebookManager"}]}]})";

// Finds managers anywhere in the world. The callback returns false so that the visit goes on past
// a match, since some tests expect two.
std::vector<engine::SceneObject*> managers(TestWorld& tw) {
  std::vector<engine::SceneObject*> out;
  tw->visit([&](engine::SceneObject& o) {
    if (o.getComponent<FacebookManager>()) out.push_back(&o);
    return false;
  });
  return out;
}

// The manager's instance and the user data are static and outlive a test, so both are reset before
// and after each one. A test that needs other SDK options calls install again before it loads a
// scene.
class FacebookManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FacebookManager::ResetForTests();
    UserData::ResetForTests();
    install(LocalSocialSdk::Options{});
  }
  void TearDown() override {
    FacebookManager::ResetForTests();
    UserData::ResetForTests();
    engine::setSocialSdk(nullptr);
  }
  void install(LocalSocialSdk::Options o) {
    auto s = std::make_unique<LocalSocialSdk>(o);
    // Ownership goes to the engine on the next line; this pointer is good only until another SDK
    // is installed.
    sdk = s.get();
    engine::setSocialSdk(std::move(s));
  }
  LocalSocialSdk* sdk = nullptr;
};

TEST_F(FacebookManagerTest, RegistersAndStartsTheSdkWhichThenActivatesTheApp) {
  // The options are the frames until the answer and whether the start succeeds.
  install({3, true});  // an SDK that takes its time
  TestWorld tw;
  tw.loadSceneJson(kScene);
  engine::SceneObject* manager = tw.find("FacebookManager");
  // Nothing has stepped yet, so the registration must have happened during the load itself.
  EXPECT_EQ(tw.count("The singleton object is " + std::to_string(manager->instanceId())), 1u);
  EXPECT_EQ(FacebookManager::instance.get(), manager->getComponent<FacebookManager>());
  tw.step();
  EXPECT_TRUE(sdk->initializing());
  // The activation has to wait for the SDK's answer, which is still two or more frames of stepping
  // away.
  EXPECT_EQ(sdk->activations(), 0);
  tw.step(5);
  EXPECT_TRUE(sdk->isInitialized());
  EXPECT_EQ(sdk->activations(), 1);
  EXPECT_EQ(tw.count("Social SDK: app activated"), 1u);
  EXPECT_FALSE(tw.logged("Failed to Initialize the Facebook SDK"));
}

TEST_F(FacebookManagerTest, AnSdkAlreadyUpIsOnlyToldOfTheActivation) {
  // The SDK is up before the manager exists, so the single activation below can only come from the
  // manager finding it ready.
  sdk->initialize({}, {});  // no world yet: done at once
  ASSERT_TRUE(sdk->isInitialized());
  TestWorld tw;
  tw.loadSceneJson(kScene);
  tw.step();
  EXPECT_EQ(sdk->activations(), 1);
}

TEST_F(FacebookManagerTest, AFailedStartIsLoggedAndTheGameGoesOn) {
  install({2, false});
  TestWorld tw;
  tw.loadSceneJson(kScene);
  tw.step(5);
  // The SDK calls back on failure too, so the manager has to tell the outcomes apart: it logs once
  // and does not activate.
  EXPECT_EQ(tw.count("Failed to Initialize the Facebook SDK"), 1u);
  EXPECT_EQ(sdk->activations(), 0);
}

TEST_F(FacebookManagerTest, ACopyFromALaterLoadRemovesItself) {
  TestWorld tw;
  tw.loadSceneJson(kScene);
  // A reference, not a bare pointer, because it is held across a scene load.
  engine::ObjectRef first(tw.find("FacebookManager"));
  // Lets the first manager finish its start, so an activation by the copy would show up as a
  // second one.
  tw.step(5);
  ASSERT_TRUE(tw->loadSceneNow("social"));
  auto both = managers(tw);
  // Right after the load the copy is still present; it is gone only once frames have run. The
  // visit's order is not relied on to tell the two apart.
  ASSERT_EQ(both.size(), 2u);
  engine::SceneObject* copy = both[0] == first.get() ? both[1] : both[0];
  EXPECT_TRUE(tw.logged("Singleton object already exists, destroying object with instance ID " +
                        std::to_string(copy->instanceId())));
  tw.step(5);
  ASSERT_EQ(managers(tw).size(), 1u);
  EXPECT_EQ(managers(tw)[0], first.get());
  EXPECT_EQ(tw.count("The singleton object is "), 1u);
  EXPECT_EQ(sdk->activations(), 1) << "the copy starts nothing";
}

TEST_F(FacebookManagerTest, OneManagerFromTheMenuSurvivesTheLevelAndTheMenuAgain) {
  TestWorld tw;
  tw.loadScene("Menu");
  ASSERT_EQ(managers(tw).size(), 1u);
  engine::ObjectRef first(managers(tw)[0]);
  tw.step(5);
  EXPECT_EQ(sdk->activations(), 1);
  tw.loadScene("lvl1");
  // The reference tests false once its object is destroyed, so this shows that the manager
  // outlived the menu's scene.
  EXPECT_TRUE(first);
  tw.loadScene("Menu");
  tw.step(2);
  // One message over all three loads: just one surplus manager turned up and was turned away.
  EXPECT_EQ(tw.count("Singleton object already exists, destroying object with instance ID "), 1u);
  ASSERT_EQ(managers(tw).size(), 1u);
  EXPECT_EQ(managers(tw)[0], first.get());
  EXPECT_EQ(sdk->activations(), 1);
}

// The hide callback rules game time outright: it stops a running level and restarts a paused one.
TEST_F(FacebookManagerTest, TheHideCallbackSetsTheTimeScaleWhateverElseSetIt) {
  TestWorld tw;
  tw.loadSceneJson(kScene);
  tw.step(5);
  tw.loadScene("lvl1");
  tw.step();
  ASSERT_TRUE(tw.click("StartLevelButton"));
  tw.step();
  ASSERT_EQ(tw->timeScale(), 1);
  // No step follows these calls, so the time scale has to change inside the callback itself.
  sdk->setGameShown(false);
  EXPECT_EQ(tw->timeScale(), 0);
  sdk->setGameShown(true);
  EXPECT_EQ(tw->timeScale(), 1);
  ASSERT_TRUE(tw.click("PauseButton"));
  ASSERT_EQ(tw->timeScale(), 0) << "the pause menu is open";
  // Shown is reported again with no hide before it. The scale still becomes 1, so the callback
  // sets a fixed value and does not restore a remembered one.
  sdk->setGameShown(true);
  EXPECT_EQ(tw->timeScale(), 1);
}

}  // namespace
