/*
 * Turns an animator's response entries into changes to how its sprite is drawn. Each entry is
 * split at its first colon to pick the kinds that answer a trigger, and applyResponse then maps a
 * kind and the seconds since the trigger onto a ResponseLook. Nothing is remembered between calls,
 * so the elapsed time must come from the caller.
 */
#include "platform/backend/sdl/visual_response.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kPopSeconds = 0.2f;
constexpr float kShakeSeconds = 0.3f;
constexpr float kArcSeconds = 0.3f;
// Down to nothing at the half-way mark, 0.8 s in: the time a closing window has before it
// goes, so the start dialog is gone at its faintest instead of coming back first.
constexpr float kFadeSeconds = 1.6f;
constexpr float kPopGrowth = 0.25f;
constexpr float kShakePixels = 14;
constexpr int kShakeSwings = 4;  // full left-right swings
constexpr float kArcPixels = 40;

// The result is a view into `entry` and must not outlive its text.
std::string_view triggerOf(std::string_view entry) {
  auto colon = entry.find(':');
  return colon == std::string_view::npos ? std::string_view{} : entry.substr(0, colon);
}

std::string_view kindOf(std::string_view entry) {
  auto colon = entry.find(':');
  return colon == std::string_view::npos ? entry : entry.substr(colon + 1);
}

}  // namespace

std::vector<std::string> responseKindsFor(const std::vector<std::string>& responses, std::string_view trigger) {
  std::vector<std::string> out;
  for (const std::string& r : responses) {
    std::string_view t = triggerOf(r);
    // Repeats stay: "pop" and "Hit:pop" both answer Hit, giving pop twice.
    if (t.empty() || t == trigger) out.emplace_back(kindOf(r));
  }
  return out;
}

std::vector<std::string> namedTriggers(const std::vector<std::string>& responses) {
  std::vector<std::string> out;
  for (const std::string& r : responses) {
    std::string t(triggerOf(r));
    if (!t.empty() && std::find(out.begin(), out.end(), t) == out.end()) out.push_back(t);
  }
  return out;
}

std::vector<std::string> bareKinds(const std::vector<std::string>& responses) {
  std::vector<std::string> out;
  for (const std::string& r : responses)
    if (triggerOf(r).empty()) out.push_back(r);
  return out;
}

float responseSeconds(std::string_view kind) {
  if (kind == "pop") return kPopSeconds;
  if (kind == "shake") return kShakeSeconds;
  if (kind == "arc") return kArcSeconds;
  if (kind == "fade") return kFadeSeconds;
  return 0;
}

// Scale and alpha multiply while offsets add, so several kinds can build on one look.
void applyResponse(std::string_view kind, float t, ResponseLook& look) {
  const float length = responseSeconds(kind);
  // An unknown kind has length 0 and must leave here, before the division.
  if (length <= 0 || t < 0 || t >= length) return;
  const float u = t / length;  // 0..1 through the response
  const float hump = std::sin(u * kPi);  // 0 -> 1 -> 0
  if (kind == "pop") look.scale *= 1 + kPopGrowth * hump;
  // The swing shrinks linearly: its first peak, at u = 1/16, is 14 * 15/16, about 13.1 pixels.
  if (kind == "shake") look.dx += kShakePixels * (1 - u) * std::sin(u * kPi * 2 * kShakeSwings);
  if (kind == "arc") look.dy += kArcPixels * hump;
  if (kind == "fade") look.alpha *= 1 - hump;
}

}  // namespace engine
