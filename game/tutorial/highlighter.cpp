/*
 * Switches the highlight image on its own object and triggers the shake on its first child's
 * animator; the two work independently, and a missing part makes the call do nothing.
 */
#include "game/tutorial/highlighter.h"

#include "platform/assets/registry.h"
#include "platform/core/scene_object.h"
#include "platform/render/animator.h"
#include "platform/ui/image.h"

namespace {
const auto reg = engine::registerType<Highlighter>("Highlighter");
}  // namespace

void Highlighter::onFirstTick() {
  engine::SceneObject* first = object().child(0);
  // Without a child or an animator the reference stays empty.
  animator = engine::ComponentRef<engine::Animator>(first ? first->getComponent<engine::Animator>() : nullptr);
}

void Highlighter::showFrame(bool on) {
  if (auto* frame = getComponent<engine::Image>()) frame->setEnabled(on);
}

void Highlighter::HighlightIt() { showFrame(true); }
void Highlighter::unHighlightIt() { showFrame(false); }

void Highlighter::ShakeIt() {
  if (engine::Animator* a = animator.get()) a->setTrigger("HighlightShake");
}
