#pragma once
// MenuUIValues: the menu's value labels (gems, stock, prices) and the four purchase buttons of
// scrolls and generators. It sits on the object the menu singleton refreshes after loading
// the save file; its own first tick fills the labels too, so they are right in either order.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/label.h"

class MenuUIValues : public engine::Component {
 public:
  // Set in the scene; a label left out is simply not written.
  engine::ComponentRef<engine::Label> currentGemsText;        // gems banked
  engine::ComponentRef<engine::Label> shopGemsText;           // gems banked, on the shop panel
  engine::ComponentRef<engine::Label> shopManaGenText;        // generator price, on the shop panel
  engine::ComponentRef<engine::Label> shopTeleportText;       // scroll price, on the shop panel
  engine::ComponentRef<engine::Label> manaGeneratorText;      // generators held, "n / 10"
  engine::ComponentRef<engine::Label> teleportationText;      // scrolls held, "n / 10"
  engine::ComponentRef<engine::Label> teleportationCostText;  // scroll price
  engine::ComponentRef<engine::Label> manaGenCostText;        // generator price

  // Fills the labels, then binds the buttons tagged "PurchaseManagen", "PurchaseTeleport",
  // "PurchaseShopManaGen", "PurchaseShopTeleport" (in that order) to the purchases.
  void onFirstTick() override;

  // Rewrites all eight labels from UserData and the shop's prices.
  void RefreshUI();
  // One purchase attempt each; afterwards the item's stock label and both gem labels are
  // rewritten, whatever the outcome.
  void PurchaseTeleport();
  void PurchaseManaGen();
};
