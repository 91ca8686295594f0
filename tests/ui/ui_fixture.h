/*
 * Wires a null backend into a real world, so that tests can lay out UI objects and drive input and
 * time by hand. The builders return raw pointers to objects created in that world; an element
 * takes its RectTransform from a Layout, and a button is an element with a Button added. Game time
 * moves only when frames are run: step() runs them at 1/60 s each, and tap() queues its press and
 * then runs one frame to deliver it.
 */
#pragma once
// A headless world with a screen of a chosen size, and builders for canvases, laid-out
// elements and buttons, for the UI and render tests.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/backend/null/null_backend.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace ui_test {

struct Layout {
  engine::Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f};
  engine::Vec2 size{100, 100}, position{0, 0};
};
// Fills its parent exactly.
inline constexpr Layout kStretch{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};

class UiWorld {
 public:
  explicit UiWorld(engine::Vec2 screen = {1080, 1920}) : backend(screen) {
    engine::WorldOptions o;
    o.backend = &backend;
    world = std::make_unique<engine::World>(o);
  }

  engine::SceneObject* canvas(std::string name, engine::RenderMode mode = engine::RenderMode::screenOverlay,
                              int sortingOrder = 0) {
    engine::SceneObject* o = world->createObject(std::move(name));
    auto* c = o->addComponent<engine::Canvas>();
    c->setRenderMode(mode);
    c->setSortingOrder(sortingOrder);
    return o;
  }

  engine::SceneObject* element(std::string name, engine::SceneObject* parent, const Layout& l) {
    engine::SceneObject* o = world->createObject(std::move(name), parent);
    auto* rt = o->addComponent<engine::RectTransform>();
    rt->setAnchors(l.anchorMin, l.anchorMax);
    rt->setPivot(l.pivot);
    rt->setSizeDelta(l.size);
    rt->setAnchoredPosition(l.position);
    return o;
  }

  // A button that counts its clicks into `clicks`.
  engine::Button* button(std::string name, engine::SceneObject* parent, const Layout& l, int* clicks = nullptr) {
    auto* b = element(std::move(name), parent, l)->addComponent<engine::Button>();
    // The listener keeps the raw pointer, so the counter must outlive any click on this button.
    if (clicks) b->addListener([clicks] { ++*clicks; });
    return b;
  }

  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world->frame(1 / 60.f);
  }
  void tap(engine::Vec2 p) {
    backend.queueTap(p);
    step();
  }

  // Declared before world so that it is built first and destroyed last, because the world is given
  // a pointer to it.
  engine::NullBackend backend;
  std::unique_ptr<engine::World> world;
};

}  // namespace ui_test
