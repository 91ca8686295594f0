#pragma once
// TutorialTile: a tappable marker on one field cell, on the root of
// "Prefabs/LevelElements/TutorialTile". The tutorial places units through these while the
// field manager is switched off: a tap creates the unit of `summonPath` half a unit above the
// tile (or nothing) and removes the tile, without any mana or stock being spent.
//
// Template contract: the first child is "Canvas" (a world-space canvas standing on the cell)
// and its first child is "Button" (a UI button with the tile's image). Found here by name and
// by the tutorial by position, so both must hold.
#include <optional>
#include <string>

#include "platform/core/component.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

class TutorialTile : public engine::Component {
 public:
  // Shows the canvas through the main camera and wires the button to Summon. Listeners the
  // tutorial adds right after creating the tile therefore run before Summon.
  void onFirstTick() override;

  // Creates the unit (if any) at the tile + (0, 0.5, 0), unrotated; then the tile goes.
  void Summon();
  // The tile's picture; none, or a path with no sprite behind it, leaves it without one.
  void setImage(const std::optional<std::string>& path);
  void setSummon(std::optional<std::string> path) { summonPath = std::move(path); }

  // Resource path of the unit a tap creates; none creates nothing.
  std::optional<std::string> summonPath = "Prefabs/Towers/ArcaneTower";

 private:
  engine::Button* button() const;
  engine::Image* image() const;
};
