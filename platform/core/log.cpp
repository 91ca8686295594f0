#include "platform/core/log.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace engine {

namespace {
using SinkList = std::vector<std::shared_ptr<LogSink>>;
// The sinks, as a list that is never changed once made: adding or removing one puts a new
// list in its place (that is rare), and a line holds on to the list it started with while it
// fans out. A sink that removes itself, or another, or adds one while writing then changes
// nothing for the line under way, and writing a line copies no list. Null while there are no
// sinks at all.
std::shared_ptr<const SinkList>& sinkList() {
  static std::shared_ptr<const SinkList> s;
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
  if (!sinkList()) return;  // nobody listening: not even the hold below is needed
  // Held for the whole line: a sink may put a new list in place while writing.
  const std::shared_ptr<const SinkList> current = sinkList();
  for (const auto& s : *current) s->write(line);
}
void Log::addSink(std::shared_ptr<LogSink> sink) {
  std::shared_ptr<const SinkList>& list = sinkList();
  auto next = list ? std::make_shared<SinkList>(*list) : std::make_shared<SinkList>();
  next->push_back(std::move(sink));
  list = std::move(next);
}
void Log::removeSink(const std::shared_ptr<LogSink>& sink) {
  std::shared_ptr<const SinkList>& list = sinkList();
  if (!list) return;
  auto next = std::make_shared<SinkList>(*list);
  next->erase(std::remove(next->begin(), next->end(), sink), next->end());
  if (next->empty()) list.reset();
  else list = std::move(next);
}
void Log::clearSinks() { sinkList().reset(); }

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
  // Below kShortTenths the conversion's truncation is the floor (the value is not negative),
  // and one instruction where floor() and an unsigned conversion take a dozen.
  const auto n = static_cast<unsigned long long>(static_cast<long long>(tenths));
  const double rest = tenths - static_cast<double>(n);
  const unsigned long long rounded = rest > 0.5 || (rest == 0.5 && (n & 1u)) ? n + 1 : n;
  // printf keeps the sign of a negative value that rounds to nothing ("-0.0"), and of -0.
  if (std::signbit(v)) *at++ = '-';
  at = std::to_chars(at, end, rounded / 10).ptr;
  *at++ = '.';
  *at++ = static_cast<char>('0' + rounded % 10);
  return at;
}

// Room for either text: three of the longest coordinates (-3.4e38 written out whole) and the
// punctuation, or one float in the general form.
constexpr std::size_t kTextRoom = 160;

// fmtVec's characters into `buf` (kTextRoom long); returns the end.
char* writeVec(char* buf, Vec3 v) {
  if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
    // printf's own spelling of nan and inf, signs included.
    const int n = std::snprintf(buf, kTextRoom, "(%.1f, %.1f, %.1f)", v.x, v.y, v.z);
    return buf + (n < 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(n), kTextRoom - 1));
  }
  char* const end = buf + kTextRoom;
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
  return p;
}

// fmtFloat's characters into `buf` (kTextRoom long); returns the end.
char* writeFloat(char* buf, float v) {
  auto put = [buf](std::string_view text) { return std::copy(text.begin(), text.end(), buf); };
  if (std::isnan(v)) return put("NaN");
  if (std::isinf(v)) return put(v > 0 ? "Infinity" : "-Infinity");
  // Whole numbers under ten million (every health and damage figure the battle logs) come
  // out of %.7g as their plain digits, with neither point nor exponent: an integer
  // conversion writes the same for a fraction of the cost. -0 keeps its sign the long way.
  // (Under ten million the conversion back is exact, so it tells a whole number from the rest
  // without the rounding call.)
  if (std::fabs(v) < 1e7f) {
    const long whole = static_cast<long>(v);
    if (static_cast<float>(whole) == v && !(whole == 0 && std::signbit(v)))
      return std::to_chars(buf, buf + kTextRoom, whole).ptr;
    // A whole number and a half (a weak hit halves a whole figure): under a million its seven
    // significant digits hold it all, so %.7g writes the sign, the whole digits and ".5". (The
    // difference is exact: it is the float's own fraction.)
    if (std::fabs(v) < 1e6f && std::fabs(v - static_cast<float>(whole)) == 0.5f) {
      char* at = buf;
      if (v < 0) *at++ = '-';
      at = std::to_chars(at, buf + kTextRoom, whole < 0 ? -whole : whole).ptr;
      *at++ = '.';
      *at++ = '5';
      return at;
    }
  }
  char* end = std::to_chars(buf, buf + kTextRoom, static_cast<double>(v), std::chars_format::general, 7).ptr;
  // Exponent form as "1E+07" / "1E-05".
  for (char* c = buf; c != end; ++c)
    if (*c == 'e') *c = 'E';
  return end;
}

}  // namespace

std::string fmtVec(Vec3 v) {
  char buf[kTextRoom];
  return std::string(buf, writeVec(buf, v));
}

std::string fmtFloat(float v) {
  char buf[kTextRoom];
  return std::string(buf, writeFloat(buf, v));
}

LogLine& LogLine::number(float v) {
  char* at = room(kTextRoom);
  size_ = static_cast<std::size_t>(writeFloat(at, v) - data_.get());
  return *this;
}

LogLine& LogLine::vec(Vec3 v) {
  char* at = room(kTextRoom);
  size_ = static_cast<std::size_t>(writeVec(at, v) - data_.get());
  return *this;
}

void LogLine::grow(std::size_t more) {
  // Doubling, from enough for an ordinary line: a buffer reaches its size within a few lines
  // and stays there.
  std::size_t capacity = capacity_ ? capacity_ : 256;
  while (capacity - size_ < more) capacity *= 2;
  auto data = std::make_unique<char[]>(capacity);
  if (size_) std::memcpy(data.get(), data_.get(), size_);
  data_ = std::move(data);
  capacity_ = capacity;
}

}  // namespace engine
