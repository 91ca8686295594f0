#pragma once
// Highlighter: draws the eye to a HUD element for the tutorial. The element's own object
// carries a UI image, the highlight frame, shown only while highlighted (switched off in the
// scene); its first child carries an animator with the one-shot trigger "HighlightShake".
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {
class Animator;
}

class Highlighter : public engine::Component {
 public:
  // Takes the animator of the first child.
  void onFirstTick() override;

  void HighlightIt();    // frame on
  void unHighlightIt();  // frame off; one call undoes any number of HighlightIt
  // A shake does not touch the frame. Before the first tick (no animator yet) it does nothing.
  void ShakeIt();

  engine::ComponentRef<engine::Animator> animator;  // may be empty

 private:
  void showFrame(bool on);
};
