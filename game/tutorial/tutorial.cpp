#include "game/tutorial/tutorial.h"

#include "platform/assets/registry.h"

namespace {
const auto reg = engine::registerType<Tutorial>("Tutorial");
}  // namespace
