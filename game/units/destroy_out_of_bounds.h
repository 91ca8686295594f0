#pragma once
// DestroyOutOfBounds: removes a shot that has flown off the far end of the field. Nothing
// else removes a wizard shot that missed.
#include "platform/core/component.h"

class DestroyOutOfBounds : public engine::Component {
 public:
  // Destroys the object in the first frame its z is beyond topBound.
  void onTick() override;

  float topBound = 17.5f;  // scene data: z past the far end of the field

 private:
  // onTick for a shot under a parent. Never inlined: left to itself the compiler folds it back
  // into onTick, whose usual way then pays for saving the registers this one needs.
  [[gnu::noinline]] void checkUnderParent();
};
