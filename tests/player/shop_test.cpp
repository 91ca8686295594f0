// The shop on the real menu scene: both purchase buttons of each item, every refusal, the
// labels and the save file after each attempt, and the gem packs' confirmation window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/player/save_data.h"
#include "game/player/save_file.h"
#include "game/player/user_data.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "tests/player/player_fixture.h"

using player_test::readBytes;
using player_test::Values;
using player_test::writeBytes;

namespace {

class ShopTest : public player_test::PlayerTest {
 protected:
  void openMenu() {
    tw().loadScene("Menu");
    tw().step();
    // The menu may start with its panels hidden; these tests go straight to the shop.
    for (const char* tag : {"ShopCanvas", "LevelSelectUI"})
      if (engine::SceneObject* o = tw().findTag(tag))
        if (auto* canvas = o->getComponent<engine::Canvas>()) canvas->setEnabled(true);
  }
  std::string label(const char* name) {
    auto* l = tw().component<engine::Label>(name);
    return l ? l->text() : "<no label " + std::string(name) + ">";
  }
  // Puts the store in a given state the way a run would get there: through a loaded file
  // (the only way to hold more than the shop's cap). The file is then removed, so any file
  // found afterwards was written by the purchase.
  void holding(int gems, int teleports, int manaGens) {
    SaveData d;
    d.gems = gems;
    d.teleports = teleports;
    d.manaGens = manaGens;
    writeBytes(savePath(), SaveFile::write(d));
    UserData::LoadUserData();
    ASSERT_EQ(UserData::getGems(), gems);
    player_test::fs::remove(savePath());
  }
};

TEST_F(ShopTest, TheMenuShowsStockAndPrices) {
  holding(321, 3, 8);
  openMenu();
  EXPECT_EQ(label("CurrentGemsText"), "321");
  EXPECT_EQ(label("ShopGemsText"), "321");
  EXPECT_EQ(label("ShopManaGenText"), "100");
  EXPECT_EQ(label("ShopTeleportText"), "100");
  EXPECT_EQ(label("ManaGeneratorText"), "8 / 10");
  EXPECT_EQ(label("TeleportationText"), "3 / 10");
  EXPECT_EQ(label("TeleportationCostText"), "100");
  EXPECT_EQ(label("ManaGenCostText"), "100");
}

// A tap meant for one purchase must never land on another: every button has its own patch of
// the screen, inside the screen.
TEST_F(ShopTest, ThePurchaseButtonsSitApartOnScreen) {
  openMenu();
  const char* tags[] = {"PurchaseManagen",   "PurchaseTeleport",   "PurchaseShopManaGen", "PurchaseShopTeleport",
                        "PurchaseSingleGem", "PurchasePileofGems", "PurchaseBagofGems",   "PurchaseChestofGems"};
  std::vector<engine::Rect> rects;
  for (const char* tag : tags) {
    engine::SceneObject* o = tw().findTag(tag);
    ASSERT_NE(o, nullptr) << tag;
    ASSERT_NE(o->getComponent<engine::Button>(), nullptr) << tag;
    auto r = o->getComponent<engine::RectTransform>()->screenRect();
    ASSERT_TRUE(r) << tag;
    EXPECT_TRUE(r->x >= 0 && r->y >= 0 && r->x + r->width <= 1080 && r->y + r->height <= 1920) << tag;
    rects.push_back(*r);
  }
  for (std::size_t i = 0; i < rects.size(); ++i)
    for (std::size_t j = i + 1; j < rects.size(); ++j) {
      const engine::Rect &a = rects[i], &b = rects[j];
      const bool overlap = a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
      EXPECT_FALSE(overlap) << tags[i] << " and " << tags[j];
    }
}

TEST_F(ShopTest, BothButtonsOfAnItemBuyByTheSameRules) {
  struct Item {
    const char* buttons[2];
    const char* stockLabel;
    const char* cannot;
    const char* full;
    bool teleport;
  };
  const Item items[] = {
      {{"PurchaseTeleport", "PurchaseShopTeleport"}, "TeleportationText", "Cannot buy anymore teleport scrolls",
       "Teleport inventory full", true},
      {{"PurchaseManagen", "PurchaseShopManaGen"}, "ManaGeneratorText", "Cannot buy anymore mana generators",
       "Mana generator inventory full", false},
  };
  struct Case {
    const char* what;
    int gems, stock;
    int gemsAfter, stockAfter;
    const char* refusal;  // null: bought; "full": the item's inventory-full line; "cannot": its cap line
  };
  const Case cases[] = {
      {"a plain purchase", 500, 5, 400, 6, nullptr},
      {"the last gems", 100, 5, 0, 6, nullptr},
      {"one gem short", 99, 5, 99, 5, "Not enough gems"},
      {"the stock at 10", 500, 10, 500, 10, "cannot"},
      {"a stock above the cap: paid, then refunded", 500, 11, 500, 11, "full"},
  };
  openMenu();
  for (const Item& item : items) {
    for (const char* button : item.buttons) {
      for (const Case& c : cases) {
        const std::string what = std::string(button) + ", " + c.what;
        const int other = 7;  // the other item's stock, which no purchase touches
        holding(c.gems, item.teleport ? c.stock : other, item.teleport ? other : c.stock);
        tw().clearLog();
        ASSERT_TRUE(tw().click(button)) << what;

        const int stock = item.teleport ? UserData::getTeleports() : UserData::getManaGens();
        const int otherStock = item.teleport ? UserData::getManaGens() : UserData::getTeleports();
        EXPECT_EQ(UserData::getGems(), c.gemsAfter) << what;
        EXPECT_EQ(stock, c.stockAfter) << what;
        EXPECT_EQ(otherStock, other) << what;

        std::vector<std::string> lines;
        if (!c.refusal)
          lines.push_back("Saved user data...");
        else
          lines.push_back(std::string(c.refusal) == "full" ? item.full
                          : std::string(c.refusal) == "cannot" ? item.cannot
                                                                : c.refusal);
        lines.push_back(std::to_string(c.stockAfter));
        EXPECT_EQ(tw().lines(), lines) << what;

        EXPECT_EQ(label(item.stockLabel), std::to_string(c.stockAfter) + " / 10") << what;
        EXPECT_EQ(label("CurrentGemsText"), std::to_string(c.gemsAfter)) << what;
        EXPECT_EQ(label("ShopGemsText"), std::to_string(c.gemsAfter)) << what;

        // Bought means saved at once; refused means never saved.
        ASSERT_EQ(player_test::fs::exists(savePath()), c.refusal == nullptr) << what;
        if (!c.refusal) {
          const SaveFile::ReadResult saved = SaveFile::read(readBytes(savePath()));
          ASSERT_TRUE(saved.data) << saved.reason;
          EXPECT_EQ(saved.data->gems, c.gemsAfter) << what;
          EXPECT_EQ(item.teleport ? saved.data->teleports : saved.data->manaGens, c.stockAfter) << what;
          player_test::fs::remove(savePath());
        }
      }
    }
  }
}

TEST_F(ShopTest, AGemPackWindowOpensAndClosesAndChangesNothing) {
  openMenu();
  engine::SceneObject* window = tw().findAny("ShopConfirmationWindow");
  engine::SceneObject* overlay = tw().findAny("ShadowOverlay");
  ASSERT_NE(window, nullptr);
  ASSERT_NE(overlay, nullptr);
  EXPECT_FALSE(window->activeSelf());
  EXPECT_FALSE(overlay->activeSelf());
  const Values before = Values::now();
  for (const char* pack : {"PurchaseSingleGem", "PurchasePileofGems", "PurchaseBagofGems", "PurchaseChestofGems"}) {
    for (const char* answer : {"ConfirmButton", "CancelButton"}) {
      ASSERT_TRUE(tw().click(pack)) << pack;
      EXPECT_TRUE(window->activeSelf()) << pack;
      EXPECT_TRUE(overlay->activeSelf()) << pack;
      ASSERT_TRUE(tw().click(answer)) << pack << " " << answer;
      EXPECT_FALSE(window->activeSelf()) << pack << " " << answer;
      EXPECT_FALSE(overlay->activeSelf()) << pack << " " << answer;
    }
  }
  EXPECT_EQ(Values::now(), before);
  EXPECT_FALSE(player_test::fs::exists(savePath()));
  EXPECT_FALSE(tw().logged("Saved user data..."));
  EXPECT_FALSE(tw().logged("ButtonAction"));
}

}  // namespace
