// The local social SDK: a delayed initialisation called back from the world's frame.
#include "platform/services/social_sdk.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/test_world.h"

namespace {

using engine::LocalSocialSdk;
using testing_support::TestWorld;

// Most tests here drive an SDK of their own directly; the teardown matters to those that install
// one globally, so that it does not reach the next test.
class SocialSdkTest : public ::testing::Test {
 protected:
  void TearDown() override { engine::setSocialSdk(nullptr); }
};

TEST_F(SocialSdkTest, InitialisesAFewFramesLaterWhateverTheTimeScale) {
  TestWorld tw;
  tw.loadSceneJson(R"({"name": "empty", "objects": []})");
  // With game time stopped, an answer that waited on scaled time would not come at all.
  tw->setTimeScale(0);  // a level waiting for its start button
  LocalSocialSdk sdk({3, true});
  std::vector<std::uint64_t> calledAt;
  sdk.initialize([&] { calledAt.push_back(tw->frameCount()); }, {});
  // No frame has run since the request, so this is the frame that asked. With a delay of 3 the
  // call must land on exactly asked + 3: not within the first two steps, but within the next
  // three.
  const std::uint64_t asked = tw->frameCount();
  EXPECT_TRUE(sdk.initializing());
  EXPECT_FALSE(sdk.isInitialized());
  tw.step(2);
  EXPECT_TRUE(calledAt.empty());
  tw.step(3);
  ASSERT_EQ(calledAt.size(), 1u);
  EXPECT_EQ(calledAt[0], asked + 3);
  EXPECT_TRUE(sdk.isInitialized());
  EXPECT_FALSE(sdk.initializing());
}

// By default it answers from the timer pass of the frame that asked, never inside the call.
TEST_F(SocialSdkTest, AnswersFromTheFramesTimersNotFromTheCall) {
  TestWorld tw;
  tw.loadSceneJson(R"({"name": "empty", "objects": []})");
  LocalSocialSdk sdk;
  std::vector<std::uint64_t> calledAt;
  sdk.initialize([&] { calledAt.push_back(tw->frameCount()); }, {});
  EXPECT_TRUE(calledAt.empty());
  EXPECT_FALSE(sdk.isInitialized());
  tw.step();
  // The callback saw the same frame number as the world has after the step, so it ran during that
  // frame.
  EXPECT_EQ(calledAt, std::vector<std::uint64_t>{tw->frameCount()});
  EXPECT_TRUE(sdk.isInitialized());
  tw.step(3);
  // Further frames must not repeat the answer.
  EXPECT_EQ(calledAt.size(), 1u);
}

TEST_F(SocialSdkTest, AFailedInitialisationStillCallsBack) {
  TestWorld tw;
  tw.loadSceneJson(R"({"name": "empty", "objects": []})");
  LocalSocialSdk sdk({1, false});
  int calls = 0;
  sdk.initialize([&] { ++calls; }, {});
  tw.step(2);
  // The callback means finished, not succeeded; the caller has to ask isInitialized to know which.
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(sdk.isInitialized());
}

TEST_F(SocialSdkTest, AReplacedSdkNeverCallsBack) {
  TestWorld tw;
  tw.loadSceneJson(R"({"name": "empty", "objects": []})");
  int calls = 0;
  // Covers an answer due in the very next timer pass and one still a few frames off; the four
  // steps below outlast both.
  for (int frames : {0, 2}) {
    engine::setSocialSdk(std::make_unique<LocalSocialSdk>(LocalSocialSdk::Options{frames, true}));
    engine::socialSdk().initialize([&] { ++calls; }, {});
    engine::setSocialSdk(nullptr);
    tw.step(4);
    EXPECT_EQ(calls, 0) << frames;
    // After a null is set, socialSdk still returns an object that can be asked, and it reports
    // itself as not initialised.
    EXPECT_FALSE(engine::socialSdk().isInitialized()) << frames;
  }
}

TEST_F(SocialSdkTest, ActivationIsLoggedAndTheHideCallbackReachesTheGame) {
  TestWorld tw;
  LocalSocialSdk sdk;
  std::vector<bool> shown;
  sdk.initialize({}, [&](bool isGameShown) { shown.push_back(isGameShown); });
  // No frame runs in this test, so the hide callback is called straight from setGameShown, in the
  // order of the calls.
  sdk.setGameShown(false);
  sdk.setGameShown(true);
  EXPECT_EQ(shown, (std::vector<bool>{false, true}));
  sdk.activateApp();
  EXPECT_EQ(sdk.activations(), 1);
  EXPECT_EQ(tw.count("Social SDK: app activated"), 1u);
}

}  // namespace
