#pragma once
// ShopConfirmation: the confirmation window of the shop's four gem packs. The packs have no
// contents yet, so confirming only closes the window, exactly like cancelling; no value and
// no file changes either way.
#include "platform/core/component.h"
#include "platform/core/ref.h"

class ShopConfirmation : public engine::Component {
 public:
  // Finds the window ("ShopConfirmationWindow") and the overlay ("ShadowOverlay") by tag,
  // binds the gem-pack buttons to OpenConfirmWindow, then hides the window and the overlay.
  // Both must therefore be active when the menu opens.
  void onFirstTick() override;

  void OpenConfirmWindow();  // shows the window, then the overlay
  void ConfirmPurchase();    // hides the window, then the overlay
  void CancelPurchase();     // the same

 private:
  void show(bool shown);

  engine::ObjectRef shopConfirmWindow;
  engine::ObjectRef shadowOvlay;
};
