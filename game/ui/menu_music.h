#pragma once
// MenuMusic: the lifetime of the menu music's object (tagged "AudioManager", with the music's
// audio source). The music that is playing when the menu scene loads again keeps playing
// and the copy the scene brings removes itself; the music ends when the scene named "lvl1"
// becomes active, and plays beside the level music in any other level.
#include "platform/core/component.h"

class MenuMusic : public engine::Component {
 public:
  // More than one object tagged "AudioManager" (this one counted): this is the copy, and
  // its object goes. Either way the object is kept across scene loads.
  void onLoad() override;
  // In the scene named "lvl1", the object goes.
  void onTick() override;
};
