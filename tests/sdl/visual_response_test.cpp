// The animator's visual responses: which kinds a trigger plays, and each kind's shape over
// its short life.
#include <gtest/gtest.h>

#ifdef WARDLINE_HAVE_SDL

#include <string>
#include <vector>

#include "platform/backend/sdl/particle_burst.h"
#include "platform/backend/sdl/visual_response.h"

namespace sdl_test {
namespace {

using engine::ResponseLook;
using Kinds = std::vector<std::string>;

// A response is written either as "Trigger:kind" or as a bare kind, which answers to whatever
// trigger fires. Matches keep the order of the list, so "Hit" gives shake, arc, fade with the bare
// arc between its own two.
TEST(VisualResponse, ATriggerPlaysItsOwnKindsAndTheBareOnes) {
  const Kinds responses{"Hit:shake", "Shoot:pop", "arc", "Hit:fade"};
  EXPECT_EQ(engine::responseKindsFor(responses, "Hit"), (Kinds{"shake", "arc", "fade"}));
  EXPECT_EQ(engine::responseKindsFor(responses, "Shoot"), (Kinds{"pop", "arc"}));
  // No entry names "Close", so only the bare kind is left for it.
  EXPECT_EQ(engine::responseKindsFor(responses, "Close"), (Kinds{"arc"}));
  // "Hit" stands in the list twice but is named once.
  EXPECT_EQ(engine::namedTriggers(responses), (Kinds{"Hit", "Shoot"}));
  EXPECT_EQ(engine::bareKinds(responses), (Kinds{"arc"}));
}

struct Shape {
  const char* kind;
  float length;  // seconds it plays
};

class ResponseShape : public ::testing::TestWithParam<Shape> {};

// Every kind changes the picture while it plays and leaves it exactly as it was once over.
TEST_P(ResponseShape, BendsThePictureOnlyWhileItPlays) {
  // The sample at 40% of the length lies well inside each life, for example 0.64 s into the fade's
  // 1.6 s. The other lies 0.01 s past the end, where exact comparison demands a fully neutral
  // look, not one that is merely close.
  const Shape s = GetParam();
  EXPECT_FLOAT_EQ(engine::responseSeconds(s.kind), s.length);
  ResponseLook mid, after;
  engine::applyResponse(s.kind, s.length * 0.4f, mid);
  engine::applyResponse(s.kind, s.length + 0.01f, after);
  EXPECT_TRUE(mid.scale != 1 || mid.alpha != 1 || mid.dx != 0 || mid.dy != 0) << s.kind;
  EXPECT_EQ(after.scale, 1);
  EXPECT_EQ(after.alpha, 1);
  EXPECT_EQ(after.dx, 0);
  EXPECT_EQ(after.dy, 0);
}

// The lengths here must agree with responseSeconds. A kind without a row is not covered by the
// shape test.
INSTANTIATE_TEST_SUITE_P(Kinds, ResponseShape,
                         ::testing::Values(Shape{"pop", 0.2f}, Shape{"shake", 0.3f}, Shape{"fade", 1.6f},
                                           Shape{"arc", 0.3f}));

TEST(VisualResponse, PopGrowsAndComesBack) {
  ResponseLook peak, late;
  // 0.1 s is the middle of pop's 0.2 s. At 0.19 s the picture must still be a little enlarged, so
  // the return is gradual and not a jump.
  engine::applyResponse("pop", 0.1f, peak);
  engine::applyResponse("pop", 0.19f, late);
  EXPECT_GT(peak.scale, 1.2f);
  EXPECT_GT(late.scale, 1);
  EXPECT_LT(late.scale, peak.scale);
}

TEST(VisualResponse, ShakeMovesSidewaysOnly) {
  // Both extremes start at the centre, so the checks after the loop pass only if the picture
  // swings more than 3 to each side.
  float left = 0, right = 0;
  for (float t = 0; t < 0.3f; t += 0.01f) {
    ResponseLook l;
    engine::applyResponse("shake", t, l);
    EXPECT_EQ(l.dy, 0);
    EXPECT_EQ(l.scale, 1);
    left = std::min(left, l.dx);
    right = std::max(right, l.dx);
  }
  EXPECT_LT(left, -3);
  EXPECT_GT(right, 3);
}

TEST(VisualResponse, FadeGoesToNothingAndBack) {
  ResponseLook early, middle, late;
  // Faintest half-way, 0.8 s in, when a closing window goes.
  engine::applyResponse("fade", 0.2f, early);
  // The outer samples each lie 0.6 s from this one, on either side of the faintest point.
  engine::applyResponse("fade", 0.8f, middle);
  engine::applyResponse("fade", 1.4f, late);
  EXPECT_NEAR(middle.alpha, 0, 0.01f);
  EXPECT_GT(early.alpha, middle.alpha);
  EXPECT_GT(late.alpha, middle.alpha);
}

TEST(VisualResponse, AnUnknownKindDoesNothing) {
  ResponseLook l;
  engine::applyResponse("wobble", 0.05f, l);
  EXPECT_EQ(l.scale, 1);
  // A length of 0 is how an unknown kind is told from a real one.
  EXPECT_EQ(engine::responseSeconds("wobble"), 0);
}

TEST(ParticleBurst, FliesOutwardFadesAndEnds) {
  // Piece 0 is compared with itself at two moments, which works only while both calls return the
  // same pieces in the same order; hence the size checks before any indexing.
  auto first = engine::burstPieces(0, 1, 1, 0), later = engine::burstPieces(0.5f, 1, 1, 0);
  ASSERT_FALSE(first.empty());
  ASSERT_EQ(first.size(), later.size());
  auto radius = [](const engine::BurstPiece& p) { return std::hypot(p.offset.x, p.offset.y); };
  EXPECT_GT(radius(first[0]), 0.1f) << "the centre stays clear from the start";
  EXPECT_GT(radius(later[0]), radius(first[0]));
  EXPECT_LT(later[0].alpha, first[0].alpha);
  // The end itself is already outside the burst's life: at 1 there are no pieces left, rather than
  // pieces with no alpha.
  EXPECT_TRUE(engine::burstPieces(1, 1, 1, 0).empty());
  // A bigger effect makes a bigger burst.
  EXPECT_NEAR(radius(engine::burstPieces(0.5f, 1, 2, 0)[0]), 2 * radius(later[0]), 1e-4f);
}

}  // namespace
}  // namespace sdl_test

#endif  // WARDLINE_HAVE_SDL
