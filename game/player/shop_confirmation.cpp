/*
 * Shows and hides the shop's purchase confirmation window together with its shadow overlay. The
 * first tick looks both up and links the gem packs to OpenConfirmWindow; confirm and cancel arrive
 * as named actions. All paths end in show, which skips whichever object is gone.
 */
#include "game/player/shop_confirmation.h"

#include "game/ui/button_action.h"
#include "platform/assets/registry.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"

namespace {

const auto reg = engine::registerType<ShopConfirmation>("ShopConfirmation");
// The window's own buttons are bound in the scene.
const bool confirmAction = ButtonActions::addMethod("ShopConfirmation.ConfirmPurchase", &ShopConfirmation::ConfirmPurchase);
const bool cancelAction = ButtonActions::addMethod("ShopConfirmation.CancelPurchase", &ShopConfirmation::CancelPurchase);
const bool openAction = ButtonActions::addMethod("ShopConfirmation.OpenConfirmWindow", &ShopConfirmation::OpenConfirmWindow);

// Each string is the tag of one pack's object; a pack without a match or without a Button is
// skipped.
constexpr const char* kGemPacks[] = {"PurchaseSingleGem", "PurchasePileofGems", "PurchaseBagofGems",
                                     "PurchaseChestofGems"};

}  // namespace

void ShopConfirmation::onFirstTick() {
  shopConfirmWindow = world().findWithTag("ShopConfirmationWindow");
  shadowOvlay = world().findWithTag("ShadowOverlay");
  // A checked reference instead of a raw this: a button that outlives the component then does
  // nothing.
  const engine::ComponentRef<ShopConfirmation> self(this);
  for (const char* tag : kGemPacks) {
    engine::SceneObject* o = world().findWithTag(tag);
    engine::Button* button = o ? o->getComponent<engine::Button>() : nullptr;
    if (!button) continue;
    button->addListener([self] {
      if (ShopConfirmation* s = self.get()) s->OpenConfirmWindow();
    });
  }
  // Comes last because the lookups above need both objects still active.
  show(false);
}

void ShopConfirmation::OpenConfirmWindow() { show(true); }
void ShopConfirmation::ConfirmPurchase() { show(false); }
void ShopConfirmation::CancelPurchase() { show(false); }

void ShopConfirmation::show(bool shown) {
  if (engine::SceneObject* w = shopConfirmWindow.get()) w->setActive(shown);
  if (engine::SceneObject* o = shadowOvlay.get()) o->setActive(shown);
}
