/*
 * Shows gems, stock and prices in the menu and carries out purchases from its four buttons. The
 * values come from UserData and Const::Shop, and buying is left to ShopMain; the purchase methods
 * read the values again afterwards and rewrite the labels concerned. The labels are not bound to
 * the data, so a change made elsewhere needs a call to RefreshUI() to show.
 */
#include "game/player/menu_ui_values.h"

#include <string>

#include "game/battle/const.h"
#include "game/player/shop_main.h"
#include "game/player/user_data.h"
#include "platform/assets/registry.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"

namespace {

const auto reg = engine::registerType<MenuUIValues>("MenuUIValues")
                     .field("currentGemsText", &MenuUIValues::currentGemsText)
                     .field("shopGemsText", &MenuUIValues::shopGemsText)
                     .field("shopManaGenText", &MenuUIValues::shopManaGenText)
                     .field("shopTeleportText", &MenuUIValues::shopTeleportText)
                     .field("manaGeneratorText", &MenuUIValues::manaGeneratorText)
                     .field("teleportationText", &MenuUIValues::teleportationText)
                     .field("teleportationCostText", &MenuUIValues::teleportationCostText)
                     .field("manaGenCostText", &MenuUIValues::manaGenCostText);

// The stock artwork reads "of 10" whatever the caps in Const::Shop say (they are 10 too).
constexpr int kShownStockLimit = 10;

// With value 3 and suffix " / 10" the label reads "3 / 10"; a label that is not set is passed
// over.
void show(const engine::ComponentRef<engine::Label>& label, int value, const char* suffix = "") {
  if (engine::Label* l = label.get()) l->setText(std::to_string(value) + suffix);
}

}  // namespace

void MenuUIValues::onFirstTick() {
  RefreshUI();
  // The listeners keep this reference instead of a bare this and test it at each click, so a click
  // that finds the component gone does nothing.
  const engine::ComponentRef<MenuUIValues> self(this);
  const struct {
    const char* tag;
    void (MenuUIValues::*purchase)();
  } buttons[] = {
      {"PurchaseManagen", &MenuUIValues::PurchaseManaGen},
      {"PurchaseTeleport", &MenuUIValues::PurchaseTeleport},
      {"PurchaseShopManaGen", &MenuUIValues::PurchaseManaGen},
      {"PurchaseShopTeleport", &MenuUIValues::PurchaseTeleport},
  };
  for (const auto& b : buttons) {
    engine::SceneObject* o = world().findWithTag(b.tag);
    engine::Button* button = o ? o->getComponent<engine::Button>() : nullptr;
    // A scene without one of these buttons is accepted; the others are still bound.
    if (!button) continue;
    // purchase is copied into the listener because b and the array are gone by the time a click
    // comes.
    button->addListener([self, purchase = b.purchase] {
      if (MenuUIValues* v = self.get()) (v->*purchase)();
    });
  }
}

void MenuUIValues::RefreshUI() {
  show(shopGemsText, UserData::getGems());
  show(shopManaGenText, Const::Shop::ManaGenCost);
  show(shopTeleportText, Const::Shop::TeleportCost);
  show(teleportationText, UserData::getTeleports(), " / 10");
  show(manaGeneratorText, UserData::getManaGens(), " / 10");
  show(currentGemsText, UserData::getGems());
  show(teleportationCostText, Const::Shop::TeleportCost);
  show(manaGenCostText, Const::Shop::ManaGenCost);
}

void MenuUIValues::PurchaseTeleport() {
  // Only a stock of exactly 10 is turned away here; with any other count the call goes to
  // ShopMain.
  if (UserData::getTeleports() == kShownStockLimit)
    engine::Log::write("Cannot buy anymore teleport scrolls");
  else
    ShopMain::BuyTeleport();
  // Read again rather than computed, since the purchase may not have gone through.
  const int held = UserData::getTeleports();
  engine::Log::write(std::to_string(held));
  show(teleportationText, held, " / 10");
  show(currentGemsText, UserData::getGems());
  show(shopGemsText, UserData::getGems());
}

void MenuUIValues::PurchaseManaGen() {
  if (UserData::getManaGens() == kShownStockLimit)
    engine::Log::write("Cannot buy anymore mana generators");
  else
    ShopMain::BuyManaGen();
  const int held = UserData::getManaGens();
  engine::Log::write(std::to_string(held));
  show(manaGeneratorText, held, " / 10");
  // Both gem labels show the same balance, so they are rewritten together.
  show(currentGemsText, UserData::getGems());
  show(shopGemsText, UserData::getGems());
}
