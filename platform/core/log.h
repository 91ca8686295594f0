#pragma once
// The debug log: one line per message, fanned out to sinks (stdout, a file, a capture buffer
// for tests). Process-wide, because the game's static stores log too.
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace engine {

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void write(std::string_view line) = 0;
};

class StdoutSink : public LogSink {
 public:
  void write(std::string_view line) override;
};

class FileSink : public LogSink {
 public:
  explicit FileSink(const std::string& path);  // appends; check ok()
  ~FileSink() override;
  bool ok() const { return file_ != nullptr; }
  void write(std::string_view line) override;

 private:
  std::FILE* file_ = nullptr;
};

class CaptureSink : public LogSink {
 public:
  void write(std::string_view line) override { lines.emplace_back(line); }
  bool contains(std::string_view text) const;
  std::size_t count(std::string_view text) const;  // lines containing text
  std::vector<std::string> lines;
};

class Log {
 public:
  static void write(std::string_view line);
  static void addSink(std::shared_ptr<LogSink> sink);
  static void removeSink(const std::shared_ptr<LogSink>& sink);
  static void clearSinks();
};

// "(2.5, 0.5, -3.5)": one decimal per component, comma and blank between.
std::string fmtVec(Vec3 v);
// General float format: up to seven significant digits, no trailing zeros ("42", "55.55556").
std::string fmtFloat(float v);
// "True" / "False".
inline const char* fmtBool(bool b) { return b ? "True" : "False"; }

}  // namespace engine
