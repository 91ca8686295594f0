// The local analytics backend: one JSON line per event in the data directory.
#include "platform/services/analytics.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include "tests/support/test_world.h"

namespace {

using engine::AnalyticsResult;
using engine::LocalAnalytics;

// A fresh data directory per test and process (test runs may go in parallel).
std::filesystem::path scratchDataDir() {
  // The test's name separates tests within a run, and the process id separates runs that share the
  // temp directory.
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  auto dir = std::filesystem::temp_directory_path() / "wardline_tests" /
             (std::string("analytics_") + info->name() + "_" + std::to_string(::getpid()));
  // Process ids get reused, and events are appended, so lines left by an earlier run would spoil
  // the counts.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// Each test gets its own directory and a new backend installed as the global one. The global owns
// the backend; local_ only looks into it.
class AnalyticsTest : public ::testing::Test {
 protected:
  AnalyticsTest() : data_(scratchDataDir()) { install(); }
  ~AnalyticsTest() override {
    engine::setAnalytics(nullptr);
    std::filesystem::remove_all(data_);
  }
  LocalAnalytics& install(std::unique_ptr<LocalAnalytics> a = std::make_unique<LocalAnalytics>()) {
    // The pointer is taken before the move, which leaves the argument null. A second call repoints
    // local_ at the newer backend.
    local_ = a.get();
    engine::setAnalytics(std::move(a));
    return *local_;
  }
  // A file that does not exist gives an empty list, while a line that is not whole JSON makes
  // parse throw and fails the test.
  std::vector<nlohmann::json> fileLines() const {
    std::vector<nlohmann::json> out;
    std::ifstream in(data_ / LocalAnalytics::kFileName);
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
  }
  std::filesystem::path data_;
  LocalAnalytics* local_ = nullptr;
};

TEST_F(AnalyticsTest, AppendsOneJsonLinePerEventWithFrameAndGameTime) {
  testing_support::TestWorld tw(1, WARDLINE_ASSET_DIR, data_.string());
  // Each frame adds 0.25 x 2 = 0.5 s of game time, so three frames give 1.5 and the fourth gives
  // 2.0.
  tw.dt = 0.25f;
  tw->setTimeScale(2);
  tw.step(3);
  EXPECT_EQ(engine::analytics().customEvent("LevelStart"), AnalyticsResult::Ok);
  tw.step();
  // The quotes in the name must be escaped in the file, or the line would not parse back.
  EXPECT_EQ(engine::analytics().customEvent("Level \"1\" won"), AnalyticsResult::Ok);

  const auto lines = fileLines();
  ASSERT_EQ(lines.size(), 2u);
  // Comparing whole objects also rejects extra fields.
  EXPECT_EQ(lines[0], nlohmann::json::parse(R"({"event": "LevelStart", "frame": 3, "time": 1.5})"));
  EXPECT_EQ(lines[1]["event"], "Level \"1\" won");
  EXPECT_EQ(lines[1]["frame"], 4);
  ASSERT_EQ(local_->events().size(), 2u);
  EXPECT_FLOAT_EQ(local_->events()[1].time, 2.0f);
}

TEST_F(AnalyticsTest, WithoutADataDirectoryEventsStayInMemory) {
  testing_support::TestWorld tw(1, WARDLINE_ASSET_DIR, "");
  EXPECT_EQ(engine::analytics().customEvent("LevelStart"), AnalyticsResult::Ok);
  EXPECT_EQ(local_->events().size(), 1u);
  // The fixture's directory exists but the world was not given it, so nothing may appear there.
  EXPECT_FALSE(std::filesystem::exists(data_ / LocalAnalytics::kFileName));
}

TEST_F(AnalyticsTest, ReportsWhatWentWrong) {
  // A plain file stands where the directory should be, so no file can be opened beneath it.
  std::ofstream(data_ / "not_a_dir") << "x";
  // With no world in this test, the path goes in through the constructor.
  install(std::make_unique<LocalAnalytics>((data_ / "not_a_dir").string()));
  EXPECT_EQ(engine::analytics().customEvent("LevelStart"), AnalyticsResult::WriteFailed);
  EXPECT_EQ(engine::analytics().customEvent(""), AnalyticsResult::InvalidData);
  EXPECT_EQ(local_->events().size(), 1u) << "a failed write still counts; an empty name does not";
}

TEST(AnalyticsResultText, NamesTheResult) {
  EXPECT_STREQ(engine::toString(AnalyticsResult::Ok), "Ok");
  EXPECT_STREQ(engine::toString(AnalyticsResult::TooManyRequests), "TooManyRequests");
}

}  // namespace
