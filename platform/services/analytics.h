#pragma once
// The analytics seam. The game reports a few named events (a level started, won, lost)
// through analytics(); which backend receives them is chosen once, at start-up, with
// setAnalytics(). The default is LocalAnalytics, which never leaves the machine.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class AnalyticsResult {
  Ok,
  NotInitialized,
  AnalyticsDisabled,
  TooManyItems,
  SizeLimitReached,
  TooManyRequests,
  InvalidData,
  UnsupportedPlatform,
  WriteFailed,  // the local backend could not append to its file
};

// "Ok", "InvalidData", ...: the enumerator's own name, as the game logs it.
const char* toString(AnalyticsResult result);

class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;
  virtual AnalyticsResult customEvent(const std::string& name) = 0;
};

struct AnalyticsEvent {
  std::string name;
  std::uint64_t frame = 0;  // World::frameCount() when it was sent
  float time = 0;           // game time (World::time()) when it was sent
};

// Keeps every event in memory and, when the current world has a data directory, appends it
// to <dataDir>/analytics.jsonl as one JSON line: {"event":"LevelStart","frame":12,"time":0.2}.
// Frame and time come from World::current(); with no world they are 0.
class LocalAnalytics : public AnalyticsService {
 public:
  LocalAnalytics() = default;
  // Writes under `dataDir` whatever the current world says (empty: memory only).
  explicit LocalAnalytics(std::string dataDir) : dataDir_(std::move(dataDir)), fixedDir_(true) {}

  // InvalidData for an empty name (nothing is recorded); WriteFailed when the file cannot be
  // appended to (the event is still kept in memory).
  AnalyticsResult customEvent(const std::string& name) override;

  const std::vector<AnalyticsEvent>& events() const { return events_; }
  static constexpr const char* kFileName = "analytics.jsonl";

 private:
  std::string directory() const;

  std::string dataDir_;
  bool fixedDir_ = false;
  std::vector<AnalyticsEvent> events_;
};

// The process-wide service; a LocalAnalytics until setAnalytics says otherwise.
AnalyticsService& analytics();
// Replaces it; null puts a fresh LocalAnalytics back (what tests do to start clean).
void setAnalytics(std::unique_ptr<AnalyticsService> service);

}  // namespace engine
