#include "game/ui/star_rating.h"

#include "platform/assets/registry.h"

int StarRating::deathCount = 0;

namespace {
const auto reg = engine::registerType<StarRating>("StarRating").base("UnitBase");
}  // namespace
