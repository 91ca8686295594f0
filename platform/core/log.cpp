#include "platform/core/log.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace engine {

namespace {
std::vector<std::shared_ptr<LogSink>>& sinks() {
  static std::vector<std::shared_ptr<LogSink>> s;
  return s;
}
}  // namespace

void StdoutSink::write(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
}

FileSink::FileSink(const std::string& path) : file_(std::fopen(path.c_str(), "a")) {}
FileSink::~FileSink() {
  if (file_) std::fclose(file_);
}
void FileSink::write(std::string_view line) {
  if (!file_) return;
  std::fwrite(line.data(), 1, line.size(), file_);
  std::fputc('\n', file_);
  std::fflush(file_);
}

bool CaptureSink::contains(std::string_view text) const { return count(text) > 0; }
std::size_t CaptureSink::count(std::string_view text) const {
  return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
    return l.find(text) != std::string::npos;
  }));
}

void Log::write(std::string_view line) {
  if (sinks().empty()) return;  // nobody listening: not even the copy below is needed
  // Copy: a sink may remove itself while writing.
  auto current = sinks();
  for (auto& s : current) s->write(line);
}
void Log::addSink(std::shared_ptr<LogSink> sink) { sinks().push_back(std::move(sink)); }
void Log::removeSink(const std::shared_ptr<LogSink>& sink) {
  auto& s = sinks();
  s.erase(std::remove(s.begin(), s.end(), sink), s.end());
}
void Log::clearSinks() { sinks().clear(); }

// std::to_chars with a precision writes exactly what printf's %.1f / %.7g write (both round
// correctly), at a fraction of the cost: the battle formats a few of these every frame.
namespace {
char* fixed1(char* at, char* end, float v) { return std::to_chars(at, end, static_cast<double>(v), std::chars_format::fixed, 1).ptr; }
}  // namespace

std::string fmtVec(Vec3 v) {
  char buf[96];
  if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
    // printf's own spelling of nan and inf, signs included.
    std::snprintf(buf, sizeof buf, "(%.1f, %.1f, %.1f)", v.x, v.y, v.z);
    return buf;
  }
  char* const end = buf + sizeof buf;
  char* p = buf;
  *p++ = '(';
  p = fixed1(p, end, v.x);
  *p++ = ',';
  *p++ = ' ';
  p = fixed1(p, end, v.y);
  *p++ = ',';
  *p++ = ' ';
  p = fixed1(p, end, v.z);
  *p++ = ')';
  return std::string(buf, p);
}

std::string fmtFloat(float v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  // Whole numbers under ten million (every health and damage figure the battle logs) come
  // out of %.7g as their plain digits, with neither point nor exponent: an integer
  // conversion writes the same for a fraction of the cost. -0 keeps its sign the long way.
  if (std::fabs(v) < 1e7f && v == std::trunc(v) && !(v == 0 && std::signbit(v))) {
    char digits[16];
    return std::string(digits, std::to_chars(digits, digits + sizeof digits, static_cast<long>(v)).ptr);
  }
  char buf[64];
  char* end = std::to_chars(buf, buf + sizeof buf, static_cast<double>(v), std::chars_format::general, 7).ptr;
  // Exponent form as "1E+07" / "1E-05".
  for (char* c = buf; c != end; ++c)
    if (*c == 'e') *c = 'E';
  return std::string(buf, end);
}

}  // namespace engine
