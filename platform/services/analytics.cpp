/*
 * Records named events in memory and, given a data directory, as lines appended to a file.
 * customEvent() stamps the event from the current world, stores it, then asks directory() where to
 * write; jsonLine() and append() do the rest. A single process-wide service, built on first use,
 * is reached through analytics() and replaced through setAnalytics().
 */
#include "platform/services/analytics.h"

#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/storage/storage.h"

namespace engine {

namespace {
std::unique_ptr<AnalyticsService>& service() {
  static std::unique_ptr<AnalyticsService> s = std::make_unique<LocalAnalytics>();
  return s;
}

std::string jsonLine(const AnalyticsEvent& e) {
  nlohmann::ordered_json j;
  j["event"] = e.name;
  j["frame"] = e.frame;
  // Through the log's float format, so 0.05 reads as 0.05 and not its double expansion.
  j["time"] = std::strtod(fmtFloat(e.time).c_str(), nullptr);
  return j.dump() + "\n";
}

bool append(const std::string& dir, const std::string& line) {
  if (!Storage::ensureDirectory(dir)) return false;
  std::ofstream out(dir + "/" + LocalAnalytics::kFileName, std::ios::binary | std::ios::app);
  out << line;
  // Flushing first makes a failed write show in the stream state; a failed open shows there too.
  out.flush();
  return static_cast<bool>(out);
}
}  // namespace

const char* toString(AnalyticsResult r) {
  switch (r) {
    case AnalyticsResult::Ok: return "Ok";
    case AnalyticsResult::NotInitialized: return "NotInitialized";
    case AnalyticsResult::AnalyticsDisabled: return "AnalyticsDisabled";
    case AnalyticsResult::TooManyItems: return "TooManyItems";
    case AnalyticsResult::SizeLimitReached: return "SizeLimitReached";
    case AnalyticsResult::TooManyRequests: return "TooManyRequests";
    case AnalyticsResult::InvalidData: return "InvalidData";
    case AnalyticsResult::UnsupportedPlatform: return "UnsupportedPlatform";
    case AnalyticsResult::WriteFailed: return "WriteFailed";
  }
  return "Unknown";
}

std::string LocalAnalytics::directory() const {
  // The flag, not an empty dataDir_, decides: an explicit empty directory stays memory only even
  // when the world has one.
  if (fixedDir_) return dataDir_;
  const World* w = World::current();
  return w ? w->options().dataDir : std::string();
}

AnalyticsResult LocalAnalytics::customEvent(const std::string& name) {
  if (name.empty()) return AnalyticsResult::InvalidData;
  const World* w = World::current();
  AnalyticsEvent e{name, w ? w->frameCount() : 0, w ? w->time() : 0.0f};
  events_.push_back(e);
  const std::string dir = directory();
  if (dir.empty()) return AnalyticsResult::Ok;
  return append(dir, jsonLine(e)) ? AnalyticsResult::Ok : AnalyticsResult::WriteFailed;
}

AnalyticsService& analytics() { return *service(); }

void setAnalytics(std::unique_ptr<AnalyticsService> s) {
  // The old service is destroyed here, so a reference taken from analytics() earlier must not be
  // used afterwards.
  service() = s ? std::move(s) : std::make_unique<LocalAnalytics>();
}

}  // namespace engine
