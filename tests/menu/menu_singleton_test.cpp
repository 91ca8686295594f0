// The menu singleton over a run of the app: the save file is read once, at the first menu,
// and every later menu's copy removes itself before it can read it again; the menu still
// fills itself from the values in memory.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "game/player/save_data.h"
#include "game/player/save_file.h"
#include "platform/core/world.h"
#include "platform/ui/label.h"
#include "platform/ui/slider.h"
#include "tests/menu/menu_fixture.h"

namespace menu_test {
namespace {

class MenuSingletonTest : public MenuTest {
 protected:
  void writeSave(int gems, int progress) {
    SaveData d;
    d.gems = gems;
    d.dungeon1progress = progress;
    const std::string bytes = SaveFile::write(d);
    std::ofstream out(dataDir() / "player.save", std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  std::string label(const char* name) { return tw().component<engine::Label>(name)->text(); }
  float sliderMax() { return tw().component<engine::Slider>("LevelSelectSlider")->maxValue(); }
};

TEST_F(MenuSingletonTest, MenuLevelMenuLeavesOneSingletonAndReadsNoFileAtAll) {
  openMenu();
  const std::vector<MenuSingleton*> first = all<MenuSingleton>();
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(MenuSingleton::instance.get(), first[0]);
  EXPECT_EQ(tw().count("No save file in location: "), 1u);

  changeScene("lvl1");
  EXPECT_EQ(all<MenuSingleton>(), first) << "the singleton lives on through the level";
  changeScene("Menu");
  tw().step();  // the copy's removal at the end of the frame after the load
  EXPECT_EQ(all<MenuSingleton>(), first) << "the first one survives, the copy is gone";
  EXPECT_EQ(tw().count("No save file in location: "), 1u);
}

TEST_F(MenuSingletonTest, ReadsTheSaveFileOnceAndTheMenuRefillsFromMemory) {
  writeSave(250, 2);
  openMenu();
  EXPECT_EQ(tw().count("...Loaded user data"), 1u);
  EXPECT_EQ(label("CurrentGemsText"), "250");
  EXPECT_EQ(sliderMax(), 2);

  // Changed in memory only: a file read on the way back would undo it.
  UserData::addGems(50);
  changeScene("lvl1");
  changeScene("Menu");
  tw().step();
  EXPECT_EQ(tw().count("...Loaded user data"), 1u);
  EXPECT_EQ(UserData::getGems(), 300);
  EXPECT_EQ(label("CurrentGemsText"), "300");
  EXPECT_EQ(sliderMax(), 2);
}

TEST_F(MenuSingletonTest, ARelaunchReadsTheFileAgainOnce) {
  writeSave(120, 1);
  openMenu();
  ASSERT_EQ(tw().count("...Loaded user data"), 1u);
  relaunch();
  openMenu();
  tw().step();
  EXPECT_EQ(tw().count("...Loaded user data"), 1u);
  EXPECT_EQ(UserData::getGems(), 120);
  EXPECT_EQ(all<MenuSingleton>().size(), 1u);
}

}  // namespace
}  // namespace menu_test
