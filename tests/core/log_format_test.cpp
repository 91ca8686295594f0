// The log's position text takes a shortcut past the float printer for ordinary coordinates;
// every line must still read exactly as printf's "%.1f" writes it, ties, signs and all.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "tests/support/printf_format.h"

namespace {

using testing_support::printfGeneral;
using testing_support::printfVec;

// Each value in every place of the vector, beside ordinary neighbours.
void expectAsPrintf(const std::vector<float>& values) {
  for (float v : values) {
    for (const engine::Vec3 p : {engine::Vec3{v, 0.5f, -3.5f}, engine::Vec3{2.5f, v, 1}, engine::Vec3{-1, 0, v}})
      ASSERT_EQ(engine::fmtVec(p), printfVec(p)) << "value bits " << std::hex << std::bit_cast<std::uint32_t>(v);
  }
}

TEST(LogFormat, PositionsReadAsPrintfWritesThemAtTiesAndRoundingEdges) {
  std::vector<float> values = {0.0f, -0.0f, 0.04f, -0.04f, 0.05f, -0.05f, 0.95f, -0.95f, 9.95f, 99.95f};
  // Quarters are the only tenths-and-a-half a float holds exactly: printf rounds them to even.
  for (int k = -4000; k <= 4000; ++k) values.push_back(static_cast<float>(k) / 4);
  // Either side of every twentieth in the field's range, where a rounding slip would show.
  for (int k = -2000; k <= 2000; ++k) {
    const float edge = static_cast<float>(k) / 20;
    values.push_back(std::nextafter(edge, -1e9f));
    values.push_back(edge);
    values.push_back(std::nextafter(edge, 1e9f));
  }
  // Tiny values, negatives that round to "-0.0", and subnormals.
  for (float v = 1e-3f; v > 0; v /= 7) {
    values.push_back(v);
    values.push_back(-v);
  }
  values.push_back(std::numeric_limits<float>::denorm_min());
  values.push_back(-std::numeric_limits<float>::denorm_min());
  expectAsPrintf(values);
}

TEST(LogFormat, PositionsReadAsPrintfWritesThemFromTinyToHuge) {
  std::vector<float> values;
  // Around the point where the shortcut hands over to the float printer, and on to the largest.
  for (float v = 1e12f; v < 1e16f; v *= 1.37f) {
    values.push_back(v);
    values.push_back(-v);
    values.push_back(std::nextafter(v, 0.0f));
  }
  values.push_back(std::numeric_limits<float>::max());
  values.push_back(-std::numeric_limits<float>::max());
  values.push_back(16777217.0f);
  // Any finite float at all.
  std::mt19937 bits(12345);
  while (values.size() < 20000) {
    const float v = std::bit_cast<float>(static_cast<std::uint32_t>(bits()));
    if (std::isfinite(v)) values.push_back(v);
  }
  expectAsPrintf(values);
}

TEST(LogFormat, LargestPositionsFitTheLine) {
  const float m = std::numeric_limits<float>::max();
  const engine::Vec3 v{-m, -m, -m};
  EXPECT_EQ(engine::fmtVec(v), printfVec(v));
}

TEST(LogFormat, NonFinitePositionsKeepPrintfsSpelling) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (const engine::Vec3 v : {engine::Vec3{inf, 0, 1.25f}, engine::Vec3{0, -inf, 0}, engine::Vec3{nan, 0.75f, -nan}})
    EXPECT_EQ(engine::fmtVec(v), printfVec(v));
}

// Hit lines write damage and health figures: whole numbers and halves take shortcuts past the
// float printer, and must still read exactly as printf's "%.7g" writes them.
TEST(LogFormat, NumbersReadAsPrintfWritesThemForWholesHalvesAndTheRest) {
  std::vector<float> values;
  for (int k = -4000; k <= 4000; ++k) values.push_back(static_cast<float>(k) / 4);
  // Where seven digits stop holding a half, and where the whole-number shortcut ends.
  for (const float edge : {99999.5f, 999999.5f, 1000000.5f, 8388607.5f, 9999999.0f, 1e7f})
    for (const float v : {std::nextafter(edge, 0.0f), edge, std::nextafter(edge, 1e9f)}) {
      values.push_back(v);
      values.push_back(-v);
    }
  std::mt19937 bits(54321);
  while (values.size() < 30000) {
    const float v = std::bit_cast<float>(static_cast<std::uint32_t>(bits()));
    if (std::isfinite(v)) values.push_back(v);
  }
  for (const float v : values)
    ASSERT_EQ(engine::fmtFloat(v), printfGeneral(v)) << "value bits " << std::hex << std::bit_cast<std::uint32_t>(v);
}

// Lines are built in buffers kept between lines, their numbers written in place: each must
// read as the number's own text, after whatever the line already holds.
TEST(LogFormat, NumbersWrittenIntoALineReadAsTheirOwnText) {
  const float inf = std::numeric_limits<float>::infinity();
  const float big = std::numeric_limits<float>::max();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float values[] = {0.0f, -0.0f, 1e-5f, 1e7f, 0.1f, 2.5f, -2.5f, -20, -0.04f, 0.05f, 37.25f, 9999999,
                          16777217.0f, 55.555557f, -big, big, std::numeric_limits<float>::denorm_min(), inf, -inf, nan};
  engine::LogLine line;
  for (const float v : values) {
    line.clear().text("Took damage: ").number(v).text(" Total health: ").number(-v);
    EXPECT_EQ(line.view(), "Took damage: " + printfGeneral(v) + " Total health: " + printfGeneral(-v)) << v;
    EXPECT_EQ(engine::fmtFloat(v), printfGeneral(v)) << v;

    const engine::Vec3 p{v, -0.05f, 2.5f};
    EXPECT_EQ(line.clear().text("Chained to: ").vec(p).view(), "Chained to: " + printfVec(p)) << v;
  }
}

// A line longer than any before it (a long name, many numbers) keeps all it holds as its
// buffer grows.
TEST(LogFormat, ALineKeepsItsTextAsItGrows) {
  const float m = std::numeric_limits<float>::max();
  engine::LogLine line;
  std::string expected;
  for (int i = 0; i < 40; ++i) {
    const std::string name(static_cast<std::size_t>(i * 7), static_cast<char>('a' + i % 26));
    line.text(name).number(-m).vec({-m, m, 0.5f});
    expected += name + printfGeneral(-m) + printfVec({-m, m, 0.5f});
    ASSERT_EQ(line.view(), expected) << i;
  }
  EXPECT_EQ(line.clear().text("").view(), "");
}

}  // namespace
