#pragma once
// The debug log: one line per message, fanned out to sinks (stdout, a file, a capture buffer
// for tests). Process-wide, because the game's static stores log too.
#include <cstddef>
#include <cstdio>
#include <cstring>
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

// A log line put together in place, for the lines the battle writes over and over (every hit
// writes one): kept between lines, its buffer only ever grows, and numbers are written
// straight into it in the very characters fmtFloat and fmtVec give, with no string of their
// own. The log keeps nothing of a line, so the buffer is free again once write returns.
class LogLine {
 public:
  LogLine() = default;
  LogLine(const LogLine&) = delete;
  LogLine& operator=(const LogLine&) = delete;

  LogLine& clear() {
    size_ = 0;
    return *this;
  }
  LogLine& text(std::string_view t) {
    char* at = room(t.size());
    if (!t.empty()) std::memcpy(at, t.data(), t.size());
    size_ += t.size();
    return *this;
  }
  LogLine& number(float v);  // as fmtFloat writes it
  LogLine& vec(Vec3 v);      // as fmtVec writes it
  std::string_view view() const { return {data_.get(), size_}; }

 private:
  // Where `more` characters can go next, growing the buffer if it has not that much left.
  char* room(std::size_t more) {
    if (capacity_ - size_ < more) grow(more);
    return data_.get() + size_;
  }
  void grow(std::size_t more);

  std::unique_ptr<char[]> data_;
  std::size_t size_ = 0, capacity_ = 0;
};
// "True" / "False".
inline const char* fmtBool(bool b) { return b ? "True" : "False"; }

}  // namespace engine
