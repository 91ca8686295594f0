// The stars of a won level: how many by the towers lost in that level, when each comes in,
// and what each one does (chime, image, sparkle, pop, "Piip").
#include <vector>

#include <gtest/gtest.h>

#include "platform/render/animator.h"
#include "platform/ui/image.h"
#include "tests/levelui/level_ui_fixture.h"

using namespace levelui_test;

namespace {

class StarRatingTest : public LevelUiTest {};

engine::SceneObject* starObject(TestWorld& tw, int n) { return tw.findAny("Star" + std::to_string(n)); }
bool starShown(TestWorld& tw, int n) { return starObject(tw, n)->getComponent<engine::Image>()->enabled(); }

TEST_F(StarRatingTest, TowersLostInTheLevelDecideTheStarsAndTheirTimes) {
  struct Case {
    int lost;
    std::vector<float> times;  // after the victory, seconds of game time
  };
  const Case cases[] = {
      {0, {0.8f, 1.6f, 2.4f}}, {3, {0.8f, 1.6f, 2.4f}}, {4, {0.8f, 1.6f}}, {6, {0.8f, 1.6f}}, {7, {0.8f}}, {20, {0.8f}},
  };
  for (const Case& c : cases) {
    TestWorld tw;
    openLevel(tw);  // the level's start sets the count to 0; these towers fell in it since
    StarRating::deathCount = c.lost;
    for (int n = 1; n <= 3; ++n) ASSERT_FALSE(starShown(tw, n)) << "star " << n << " before the victory";
    const float won = startAndWin(tw);
    std::vector<float> seen(3, -1);
    for (int frame = 0; frame < 60 * 4 && tw->timeScale() > 0; ++frame) {
      tw.step();
      for (int n = 1; n <= 3; ++n)
        if (seen[n - 1] < 0 && starShown(tw, n)) seen[n - 1] = tw->time() - won;
    }
    for (std::size_t i = 0; i < 3; ++i) {
      if (i < c.times.size())
        EXPECT_NEAR(seen[i], c.times[i], 1.5f / 60) << c.lost << " lost, star " << i + 1;
      else
        EXPECT_LT(seen[i], 0) << c.lost << " lost, star " << i + 1 << " should not come";
    }
    EXPECT_EQ(tw.count("Piip"), c.times.size()) << c.lost << " lost";
    EXPECT_EQ(StarRating::deathCount, c.lost) << "the victory leaves the count alone";
  }
}

TEST_F(StarRatingTest, EachStarChimesShowsSparklesAndPops) {
  TestWorld tw;
  openLevel(tw);
  startAndWin(tw);
  engine::AudioSource* chimes = sourceNamed(tw, "Result Stars");
  ASSERT_NE(chimes, nullptr);
  tw.seconds(0.7f);
  EXPECT_FALSE(chimes->isPlaying());
  EXPECT_FALSE(tw.logged("Piip"));
  tw.seconds(0.2f);
  EXPECT_TRUE(chimes->isPlaying()) << "the first star's chime, as a one-shot";
  EXPECT_EQ(tw.count("Piip"), 1u);
  tw.seconds(1.6f);  // 2.5 s after the victory: the third star came 0.1 s ago
  for (int n = 1; n <= 3; ++n) {
    engine::SceneObject* star = starObject(tw, n);
    EXPECT_TRUE(starShown(tw, n)) << n;
    EXPECT_EQ(star->getComponent<engine::Animator>()->triggerCount("TriggerStarAnim"), 1) << n;
  }
  // The sparkle is a child of its star for its short life (0.5 s): the third one is still there.
  ASSERT_NE(starObject(tw, 3)->findChild("StarParticle"), nullptr);
  EXPECT_EQ(tw.count("Piip"), 3u);
}

TEST_F(StarRatingTest, StarsScheduledBeforeTheRatingsFirstTickStillFindTheirParts) {
  // The victory panel opens and rates in the same frame; here the rating never ticks at all.
  TestWorld tw;
  tw.loadSceneJson(R"({"name": "stars", "objects": [
    {"name": "Result Stars", "components": [{"type": "AudioSource"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Rating", "tag": "StarRating", "components": [
        {"type": "RectTransform"},
        {"type": "StarRating", "enabled": false, "starSound": [{"clip": "OmbrelAssets/Sounds/UI/star_1"}]}],
       "children": [
        {"name": "Star1", "tag": "Star1", "components": [{"type": "RectTransform"}, {"type": "Image", "enabled": false}, {"type": "Animator"}]}]}]}]})");
  StarRating* rating = tw.component<StarRating>("Rating");
  rating->RateStars();
  tw.seconds(1);
  EXPECT_TRUE(tw.component<engine::Image>("Star1")->enabled());
  EXPECT_EQ(tw.component<engine::Animator>("Star1")->triggerCount("TriggerStarAnim"), 1);
  EXPECT_TRUE(sourceNamed(tw, "Result Stars")->isPlaying());
  // Missing second and third stars only leave their steps out.
  tw.seconds(2);
  EXPECT_EQ(tw.count("Piip"), 3u);
}

// Kills `n` towers on the field the way enemies do, a frame apart.
void loseTowers(TestWorld& tw, int n) {
  for (int i = 0; i < n; ++i) {
    const char* path = i % 2 ? "Prefabs/Towers/ArcaneTower" : "Prefabs/Towers/ManaGenerator";
    engine::SceneObject* tower = tw->instantiate(tw->loadTemplate(path), {0.5f, 0.5f, -2.5f});
    tw.step();
    tower->getComponent<UnitBase>()->DealDamage(100000, Const::Elements::normal, false);
    tw.step();
  }
}

int starsShown(TestWorld& tw) {
  int shown = 0;
  for (int n = 1; n <= 3; ++n) shown += starShown(tw, n) ? 1 : 0;
  return shown;
}

TEST_F(StarRatingTest, EachLevelIsRatedByItsOwnLossesOnly) {
  // Four towers lost, then won: two stars.
  {
    TestWorld tw;
    openLevel(tw);
    loseTowers(tw, 4);
    ASSERT_EQ(StarRating::deathCount, 4);
    startAndWin(tw);
    tw.seconds(3.5f);
    EXPECT_EQ(starsShown(tw), 2);
  }
  // The next level starts from nothing: a flawless victory is worth all three.
  {
    TestWorld tw;
    openLevel(tw);
    EXPECT_EQ(StarRating::deathCount, 0) << "set back when the level starts";
    startAndWin(tw);
    tw.seconds(3.5f);
    EXPECT_EQ(starsShown(tw), 3);
    EXPECT_EQ(tw.count("Piip"), 3u);
  }
}

TEST_F(StarRatingTest, ARestartStartsTheCountAgain) {
  // Seven towers lost (one star's worth), the attempt lost, then restarted and won cleanly.
  TestWorld tw;
  openLevel(tw);
  loseTowers(tw, 7);
  loseNow(tw);
  ASSERT_EQ(StarRating::deathCount, 7);
  ASSERT_TRUE(tw.click("RestartButton"));
  tw.step(2);  // the new scene comes in at the end of the frame; its first ticks in the next
  ASSERT_EQ(tw->activeSceneName(), "lvl1");
  EXPECT_EQ(StarRating::deathCount, 0);
  startAndWin(tw);
  tw.seconds(3.5f);
  EXPECT_EQ(starsShown(tw), 3);
}

}  // namespace
