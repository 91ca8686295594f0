#include "game/effects/close_window_effect.h"

#include "platform/assets/registry.h"
#include "platform/render/animator.h"

namespace {
const auto reg = engine::registerType<CloseWindowEffect>("CloseWindowEffect");
}  // namespace

void CloseWindowEffect::onFirstTick() {
  animator = engine::ComponentRef<engine::Animator>(getComponent<engine::Animator>());
}

void CloseWindowEffect::CloseWindow() {
  // A window may be closed in the frame it opened, before its first tick has run.
  if (!animator) animator = engine::ComponentRef<engine::Animator>(getComponent<engine::Animator>());
  if (engine::Animator* a = animator.get()) a->setTrigger("Close");
}
