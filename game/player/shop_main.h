#pragma once
// ShopMain: the two purchase rules of the menu's shop. The price is taken first and given
// back only when the stock turns out to be full; a purchase that went through is saved at
// once, a refused one never is.
class ShopMain {
 public:
  ShopMain() = delete;

  static void BuyTeleport();
  static void BuyManaGen();
};
