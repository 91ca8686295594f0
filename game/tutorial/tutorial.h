#pragma once
// Tutorial: the scripted walk-through of the first level. It sits switched off on the level
// controller's object; the controller switches it on during the first level's preparation.
// The script itself is not written yet; for now the component only marks its place.
#include "platform/core/component.h"

class Tutorial : public engine::Component {};
