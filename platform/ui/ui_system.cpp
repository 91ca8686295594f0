/*
 * Turns pointer presses and releases into button clicks and ranks what is stacked on what.
 * buttonAt() and canvasesBottomToTop() number objects in the same hierarchy walk and compare keys
 * built by canvasKey(), so hit-testing and drawing agree on which canvas is higher. dispatch()
 * must see the input of each frame, since a press is held in pressed_ until its release.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace engine {

namespace {
// Larger is higher: overlay or not, sortingOrder, canvas hierarchy index, element index.
using StackKey = std::tuple<int, int, int, int>;

StackKey canvasKey(const Canvas& c, int canvasIndex) {
  bool overlay = c.renderMode() == RenderMode::screenOverlay;
  return {overlay ? 1 : 0, c.sortingOrder(), canvasIndex, 0};
}

bool clickable(const Button& b) {
  return b.enabled() && b.interactable() && Canvas::shows(b.object());
}
}  // namespace

void UiSystem::dispatch() {
  const Input& in = world_.input();
  if (in.pointerDown()) pressed_ = ComponentRef<Button>(buttonAt(in.pointerPosition()));
  if (!in.pointerUp()) return;
  Button* pressed = pressed_.get();
  // Cleared on every release, hit or miss, and before the listeners run.
  pressed_.reset();
  // The hit test runs again at release, so a button that was disabled, moved away or covered by
  // another since the press is not clicked.
  if (pressed && buttonAt(in.pointerPosition()) == pressed) pressed->click();
}

Button* UiSystem::buttonAt(Vec2 screen) const {
  // Walk in hierarchy order, numbering objects, so each canvas is numbered before its
  // elements and a later element beats an earlier one at an equal canvas key.
  std::map<const Canvas*, int> canvasIndex;
  Button* best = nullptr;
  StackKey bestKey{};
  int index = 0;
  world_.visit([&](SceneObject& o) {
    // Counted before any early return, so inactive objects use up numbers too.
    ++index;
    if (!o.activeInHierarchy()) return false;
    if (auto* c = o.getComponent<Canvas>(); c && c->isRoot()) canvasIndex.emplace(c, index);
    auto* b = o.getComponent<Button>();
    auto* rt = o.getComponent<RectTransform>();
    if (!b || !rt || !clickable(*b) || !rt->containsScreenPoint(screen)) return false;
    // Not null here: clickable() has checked that a canvas lies above and that the whole chain is
    // active, so the root was also numbered earlier in this walk.
    const Canvas* root = Canvas::rootOf(o);
    StackKey key = canvasKey(*root, canvasIndex[root]);
    std::get<3>(key) = index;
    // The null test matters because bestKey starts as all zeros, and a camera canvas with
    // sortingOrder -1 has a key below that.
    if (!best || key > bestKey) {
      best = b;
      bestKey = key;
    }
    return false;
  });
  return best;
}

std::optional<Vec2> UiSystem::screenCenterOf(const SceneObject& obj) const {
  auto* rt = obj.getComponent<RectTransform>();
  if (!rt || !Canvas::shows(obj)) return std::nullopt;
  return rt->screenCenter();
}

std::vector<Canvas*> UiSystem::canvasesBottomToTop() const {
  std::vector<std::pair<StackKey, Canvas*>> found;
  int index = 0;
  world_.visit([&](SceneObject& o) {
    ++index;
    if (auto* c = o.getComponent<Canvas>(); c && c->isRoot() && Canvas::shows(o))
      found.emplace_back(canvasKey(*c, index), c);
    return false;
  });
  // Each object has its own index, so no two keys tie and the unstable sort still gives one fixed
  // order.
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Canvas*> out;
  for (auto& [key, c] : found) out.push_back(c);
  return out;
}

}  // namespace engine
