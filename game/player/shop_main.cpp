#include "game/player/shop_main.h"

#include "game/battle/const.h"
#include "game/player/user_data.h"
#include "platform/core/log.h"

namespace {

// The one rule, for either item: pay, add one, save; or refuse and undo the payment.
void buy(int price, bool (*addOne)(int), const char* fullMessage) {
  if (!UserData::removeGems(price)) {
    engine::Log::write("Not enough gems");
    return;
  }
  if (addOne(1)) {
    UserData::SaveUserData();
    return;
  }
  engine::Log::write(fullMessage);
  UserData::addGems(price);
}

}  // namespace

void ShopMain::BuyTeleport() { buy(Const::Shop::TeleportCost, &UserData::addTeleports, "Teleport inventory full"); }

void ShopMain::BuyManaGen() {
  buy(Const::Shop::ManaGenCost, &UserData::addManaGens, "Mana generator inventory full");
}
