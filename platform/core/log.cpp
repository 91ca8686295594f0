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

// Past this many tenths the whole-number shortcut below is left to to_chars (a float that big
// is a whole number anyway, and no position on the field comes near it).
constexpr double kShortTenths = 1e15;

// One decimal, as %.1f writes it. A float times ten is exact in a double (24 bits of the
// float and 4 of the ten fit in 53), so the tenths rounded to a whole number, ties to even as
// printf rounds them, are the digits: the fraction of a double is exact too, so the tie test
// sees the float's true value. Whole digits then take an integer conversion instead of the
// general float printer, which is most of the cost of a heal or jump line.
char* fixed1(char* at, char* end, float v) {
  const double tenths = std::fabs(static_cast<double>(v) * 10.0);
  if (!(tenths < kShortTenths))
    return std::to_chars(at, end, static_cast<double>(v), std::chars_format::fixed, 1).ptr;
  const double whole = std::floor(tenths);
  const double rest = tenths - whole;
  const auto n = static_cast<unsigned long long>(whole);
  const unsigned long long rounded = rest > 0.5 || (rest == 0.5 && (n & 1u)) ? n + 1 : n;
  // printf keeps the sign of a negative value that rounds to nothing ("-0.0"), and of -0.
  if (std::signbit(v)) *at++ = '-';
  at = std::to_chars(at, end, rounded / 10).ptr;
  *at++ = '.';
  *at++ = static_cast<char>('0' + rounded % 10);
  return at;
}

}  // namespace

std::string fmtVec(Vec3 v) {
  char buf[160];  // three of the longest (-3.4e38 written out whole) and the punctuation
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
