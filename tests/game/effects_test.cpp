// The small effects: their timings with the default speeds, and what they start from.
#include <gtest/gtest.h>

#include <string>

#include "game/effects/background_helper.h"
#include "game/effects/blinking.h"
#include "game/effects/close_window_effect.h"
#include "game/effects/hurt_animation.h"
#include "game/effects/text_effect.h"
#include "platform/render/animator.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/raw_image.h"
#include "tests/support/test_world.h"

using engine::Color;
using testing_support::TestWorld;

namespace {

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1};
// Must equal the sprite colour in the HurtAnimationTest scene, since the end of a flash is
// compared with it exactly.
constexpr Color kTint{0.2f, 0.4f, 0.6f, 1};
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0.5f, 1, 1};

// The tolerance absorbs the rounding of a fade added up over many frames. Each channel is checked
// by itself, so a failure shows which one is off and at what moment.
void expectColor(Color actual, Color expected, const std::string& when) {
  EXPECT_NEAR(actual.r, expected.r, 1e-4f) << when;
  EXPECT_NEAR(actual.g, expected.g, 1e-4f) << when;
  EXPECT_NEAR(actual.b, expected.b, 1e-4f) << when;
  EXPECT_NEAR(actual.a, expected.a, 1e-4f) << when;
}

// Takes the component objects separated by commas, without the surrounding brackets. The object is
// named "Effect", the name the tests look it up by.
std::string oneObject(const std::string& components) {
  return R"({"objects": [{"name": "Effect", "components": [)" + components + "]}]}";
}

// The fade goes back and forth in a straight line, a third of a second each way. The waits add up:
// 1/3 s is grey, 1/2 s is half way back, 2/3 s is white and 1 s is grey again.
TEST(BlinkingTest, ReachesGreyAfterAThirdOfASecondAndWhiteAgainAfterTwoThirds) {
  TestWorld tw;
  tw.loadSceneJson(oneObject(R"({"type": "Image"}, {"type": "Blinking"})"));
  auto* image = tw.component<engine::Image>("Effect");
  tw.seconds(1.0f / 3);
  expectColor(image->color(), kGrey, "after 1/3 s");
  tw.seconds(1.0f / 6);
  expectColor(image->color(), engine::blend(kWhite, kGrey, 0.5f), "after 1/2 s");
  tw.seconds(1.0f / 6);
  expectColor(image->color(), kWhite, "after 2/3 s");
  tw.seconds(1.0f / 3);
  expectColor(image->color(), kGrey, "after 1 s");
}

// Five frames run first so that the fade has begun. The next thirty run at time scale 0 and must
// leave the colour as it was.
TEST(BlinkingTest, RestsWhileGameTimeIsStopped) {
  TestWorld tw;
  tw.loadSceneJson(oneObject(R"({"type": "Image"}, {"type": "Blinking"})"));
  auto* image = tw.component<engine::Image>("Effect");
  tw.step(5);
  const Color before = image->color();
  tw->setTimeScale(0);
  tw.step(30);
  expectColor(image->color(), before, "paused");
}

// HurtAnimation sits on the unit while the sprite is on its child, so the effect has to find the
// renderer below itself. One frame runs before any hit, and both pointers belong to this test's
// own world.
class HurtAnimationTest : public ::testing::Test {
 protected:
  // A unit whose template tints its sprite.
  void SetUp() override {
    tw.loadSceneJson(R"({"objects": [{"name": "Unit", "components": [{"type": "HurtAnimation"}],
        "children": [{"name": "Sprite", "components": [{"type": "SpriteRenderer", "color": [0.2, 0.4, 0.6, 1]}]}]}]})");
    tw.step();
    hurt = tw.component<HurtAnimation>("Unit");
    sprite = tw.component<engine::SpriteRenderer>("Sprite");
  }
  TestWorld tw;
  HurtAnimation* hurt = nullptr;
  engine::SpriteRenderer* sprite = nullptr;
};

TEST_F(HurtAnimationTest, FlashesFromTheTintAndReturnsToItExactly) {
  hurt->setFlashing(true, kRed);
  tw.seconds(1.0f / 6);
  expectColor(sprite->color(), engine::blend(kTint, kRed, 0.5f), "half way up");
  tw.seconds(1.0f / 6);
  expectColor(sprite->color(), kRed, "at the peak");
  ASSERT_TRUE(hurt->isFlashing());
  // The way down takes as long as the way up, 1/3 s, and two more frames allow for rounding of the
  // frame count.
  tw.seconds(1.0f / 3 + 2 * tw.dt);
  EXPECT_FALSE(hurt->isFlashing());
  // Exact equality, unlike the checks on the way: a small error left by each flash would add up
  // over many hits.
  EXPECT_EQ(sprite->color(), kTint);
}

TEST_F(HurtAnimationTest, TwoHitsMakeOneFlashInTheSecondColour) {
  hurt->setFlashing(true, kRed);
  const float firstHit = tw->time();
  tw.seconds(0.1f);
  hurt->setFlashing(true, kBlue);
  tw.step();
  // The flash carries on from where the first hit took it, only in the new colour.
  const float point = (tw->time() - firstHit) * 3;
  // The point is measured from the first hit: 0.1 s plus one frame, times 3, gives a little over
  // 0.3 of the way to the peak. A flash restarted by the second hit would be much closer to the
  // tint.
  expectColor(sprite->color(), engine::blend(kTint, kBlue, point), "just after the second hit");
  int frames = 0;
  // The frame limit keeps a flash that does not end from hanging the test; the duration check
  // below then fails instead.
  while (hurt->isFlashing() && frames++ < 600) {
    EXPECT_NE(sprite->color(), kRed);
    tw.step();
  }
  const float lasted = tw->time() - firstHit;
  // The second hit does not extend the flash. Restarted at 0.1 s, it would last about 0.77 s
  // instead of 0.67 s.
  EXPECT_GE(lasted, 2.0f / 3 - 1e-4f);
  EXPECT_LT(lasted, 2.0f / 3 + 2 * tw.dt);
  EXPECT_EQ(sprite->color(), kTint);
}

// One speed drives rise, shrink and ageing: a faster text does all three faster and lives
// shorter, and every text rises one unit and loses one point over its life.
TEST(TextEffectTest, SpeedScalesRiseShrinkAndLifetime) {
  // The lifetime is 1 / speed, so speed 2 gives 0.5 s. Half way, at 0.25 s, the text has risen
  // from 2 to 2.5 and shrunk from 36 to 35.5 points.
  struct Case {
    float speed;
    float lifeSeconds;
  };
  for (const Case& c : {Case{0.5f, 2}, Case{1, 1}, Case{2, 0.5f}}) {
    TestWorld tw;
    tw.loadSceneJson(R"({"objects": [{"name": "Floating", "position": [1, 2, 3],
        "components": [{"type": "TextEffect", "speed": )" + std::to_string(c.speed) + R"(}],
        "children": [{"name": "Canvas", "children": [
          {"name": "Text", "components": [{"type": "Label", "fontSize": 36}]}]}]}]})");
    engine::SceneObject* text = tw.find("Floating");
    auto* label = tw.component<engine::Label>("Text");
    tw.seconds(c.lifeSeconds / 2);
    EXPECT_NEAR(text->transform().position().y, 2.5f, 0.02f) << "speed " << c.speed;
    EXPECT_NEAR(label->fontSize(), 35.5f, 0.02f) << "speed " << c.speed;
    // Stops about two frames short of the end, and the three frames below then cross it. From here
    // on the text is looked up by name, because the pointers above do not outlive the object.
    tw.seconds(c.lifeSeconds / 2 - 2 * tw.dt);
    EXPECT_NE(tw.find("Floating"), nullptr) << "speed " << c.speed << " gone too early";
    tw.step(3);
    EXPECT_EQ(tw.find("Floating"), nullptr) << "speed " << c.speed << " still there";
  }
}

TEST(BackgroundHelperTest, ScrollsAFixedStepPerFrameAndWrapsEvenWithTimeStopped) {
  TestWorld tw;
  tw.loadSceneJson(oneObject(R"({"type": "RawImage"}, {"type": "BackgroundHelper", "speed": 0.3})"));
  tw->setTimeScale(0);
  auto* image = tw.component<engine::RawImage>("Effect");
  // The offset grows by the whole speed each frame, whatever the time scale, and keeps only its
  // fraction: 0.9 + 0.3 = 1.2 becomes 0.2. The tolerance covers the repeated float sums.
  for (float expected : {0.3f, 0.6f, 0.9f, 0.2f, 0.5f}) {
    tw.step();
    EXPECT_NEAR(image->uvRect().x, expected, 1e-5f);
    EXPECT_EQ(image->uvRect().y, 0);
    EXPECT_EQ(image->uvRect().width, 1);
    EXPECT_EQ(image->uvRect().height, 1);
  }
}

// CloseWindow acts through the Animator on its own object, so the scene needs both components. The
// count must be exactly one, which also rules out a trigger fired twice.
TEST(CloseWindowEffectTest, FiresTheCloseTrigger) {
  TestWorld tw;
  tw.loadSceneJson(oneObject(R"({"type": "Animator"}, {"type": "CloseWindowEffect"})"));
  tw.step();
  tw.component<CloseWindowEffect>("Effect")->CloseWindow();
  EXPECT_EQ(tw.component<engine::Animator>("Effect")->triggerCount("Close"), 1);
}

}  // namespace
