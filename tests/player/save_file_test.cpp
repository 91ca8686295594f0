// The save file: its exact bytes, what saving and loading do with it, and every way the reader
// refuses a file without touching the player's values or losing the file.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/player/save_data.h"
#include "game/player/save_file.h"
#include "game/player/user_data.h"
#include "tests/player/player_fixture.h"

using player_test::readBytes;
using player_test::Values;
using player_test::writeBytes;

namespace {

// Little-endian 32-bit integer.
std::string le(std::uint32_t v) {
  return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF), static_cast<char>((v >> 16) & 0xFF),
          static_cast<char>(v >> 24)};
}
std::string byte(int b) { return std::string(1, static_cast<char>(b)); }
std::string lenStr(const std::string& s) { return byte(static_cast<int>(s.size())) + s; }

const std::string kLibrary = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// Bytes 0..212: everything before the values, written out from the record table by hand.
std::string expectedHead() {
  std::string h;
  h += byte(0) + le(1) + le(0xFFFFFFFF) + le(1) + le(0);  // 0: serialization header
  h += byte(12) + le(2) + lenStr(kLibrary);               // 17: library record
  h += byte(5) + le(1) + lenStr("SaveData") + le(7);      // 93: class with members and types
  for (const char* name : {"gems", "teleports", "manaGens", "dungeon1progress", "isUsableFire", "isUsableIce",
                           "isUsableLightning"})
    h += lenStr(name);                                    // 111: member names
  h += std::string(7, '\0');                              // 195: all primitive
  h += byte(8) + byte(8) + byte(8) + byte(8) + byte(1) + byte(1) + byte(1);  // 202: types
  h += le(2);                                             // 209: library id
  return h;
}

std::string hex(const std::string& bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : bytes) {
    if (!out.empty()) out += ' ';
    out += digits[c >> 4];
    out += digits[c & 0xF];
  }
  return out;
}

class SaveFileTest : public player_test::PlayerTest {
 protected:
  std::string saved() {
    UserData::SaveUserData();
    return readBytes(savePath());
  }
};

TEST_F(SaveFileTest, AFirstStartWritesTheKnown233Bytes) {
  const std::string file = saved();
  ASSERT_EQ(file.size(), 233u);
  const std::string head = expectedHead();
  ASSERT_EQ(head.size(), 213u);
  EXPECT_EQ(hex(file.substr(0, 213)), hex(head));
  // The offsets of the record table, so a shifted record shows here and not only in a diff.
  EXPECT_EQ(file[17], 12);
  EXPECT_EQ(file[22], 70);
  EXPECT_EQ(file[93], 5);
  EXPECT_EQ(file.substr(99, 8), "SaveData");
  EXPECT_EQ(file.substr(136, 16), "dungeon1progress");
  EXPECT_EQ(file.substr(178, 17), "isUsableLightning");
  EXPECT_EQ(hex(file.substr(213)), "F4 01 00 00 05 00 00 00 05 00 00 00 00 00 00 00 00 00 00 0B");
  EXPECT_TRUE(tw().logged("Saved user data..."));
}

TEST_F(SaveFileTest, EveryValueHasItsPlace) {
  UserData::addGems(1234567 - 500);
  UserData::addTeleports(2);
  UserData::addManaGens(4);
  UserData::SetDungeon1Progress(3);
  UserData::SetIsUsableFire(true);
  UserData::SetIsUsableIce(true);
  UserData::SetIsUsableLightning(true);
  const std::string file = saved();
  ASSERT_EQ(file.size(), 233u);
  EXPECT_EQ(file.substr(0, 213), expectedHead());
  EXPECT_EQ(hex(file.substr(213)), "87 D6 12 00 07 00 00 00 09 00 00 00 03 00 00 00 01 01 01 0B");
}

TEST_F(SaveFileTest, SavingTwiceGivesTheSameFile) {
  const std::string first = saved();
  EXPECT_EQ(saved(), first);
}

TEST_F(SaveFileTest, SpendingGemsChangesOnlyTheGemBytes) {
  const std::string before = saved();
  ASSERT_TRUE(UserData::removeGems(123));
  const std::string after = saved();
  ASSERT_EQ(after.size(), 233u);
  for (std::size_t i = 0; i < after.size(); ++i) {
    if (i >= 213 && i <= 216) continue;
    EXPECT_EQ(after[i], before[i]) << "byte " << i;
  }
  EXPECT_EQ(after.substr(213, 4), le(377));
}

TEST_F(SaveFileTest, ProgressAndFireSurviveARelaunchAndArcaneIsNotInTheFile) {
  UserData::SetDungeon1Progress(2);
  UserData::SetIsUsableFire(true);
  UserData::SaveUserData();
  relaunch();
  // Nothing clears the arcane flag in play; clearing it here shows that loading leaves it be.
  UserData::SetIsUsableArcane(false);
  UserData::LoadUserData();
  EXPECT_TRUE(tw().logged("...Loaded user data"));
  EXPECT_EQ(Values::now(), (Values{500, 5, 5, 2, false, true, false, false}));
}

TEST_F(SaveFileTest, AFirstStartWithoutAFileKeepsTheInitialValues) {
  UserData::LoadUserData();
  ASSERT_EQ(tw().lines().size(), 1u);
  const std::string& line = tw().lines()[0];
  const std::string prefix = "No save file in location: ";
  ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;
  EXPECT_EQ(line.substr(prefix.size()), savePath().string());
  EXPECT_TRUE(line.ends_with("/player.save"));
  EXPECT_EQ(Values::now(), (Values{500, 5, 5, 0, true, false, false, false}));
}

// The members bind by name: the same members in another order, each with its own type and
// value, load the same values.
TEST_F(SaveFileTest, MembersInAnotherOrderBindByName) {
  std::string f = byte(0) + le(1) + le(0xFFFFFFFF) + le(1) + le(0) + byte(12) + le(2) + lenStr(kLibrary);
  f += byte(5) + le(1) + lenStr("SaveData") + le(7);
  for (const char* name : {"isUsableLightning", "manaGens", "isUsableFire", "gems", "dungeon1progress", "isUsableIce",
                           "teleports"})
    f += lenStr(name);
  f += std::string(7, '\0');
  f += byte(1) + byte(8) + byte(1) + byte(8) + byte(8) + byte(1) + byte(8);
  f += le(2);
  f += byte(1) + le(7) + byte(0) + le(250) + le(3) + byte(1) + le(9);
  f += byte(11);
  ASSERT_EQ(f.size(), 233u);
  writeBytes(savePath(), f);
  UserData::LoadUserData();
  EXPECT_TRUE(tw().logged("...Loaded user data"));
  EXPECT_EQ(Values::now(), (Values{250, 9, 7, 3, true, false, true, true}));
}

// Every refusal: the values stay, one line says why, and the file is kept beside the new one.
TEST_F(SaveFileTest, TheReaderRefusesAnythingElseAndKeepsTheFile) {
  auto setByte = [](std::size_t at, int v) {
    return [at, v](std::string f) {
      f[at] = static_cast<char>(v);
      return f;
    };
  };
  auto replace = [](std::size_t at, std::size_t n, std::string with) {
    return [at, n, with](std::string f) { return f.replace(at, n, with); };
  };
  struct Case {
    const char* what;
    std::function<std::string(std::string)> damage;
    const char* reason;
  };
  const Case cases[] = {
      {"short", [](std::string f) { return f.substr(0, 120); }, "233 bytes expected, 120 found"},
      {"empty", [](std::string) { return std::string(); }, "233 bytes expected, 0 found"},
      {"long", [](std::string f) { return f + '\0'; }, "233 bytes expected, 234 found"},
      {"untyped class record", setByte(93, 3), "third record type is 3, not 5, at byte 93"},
      {"another header id", setByte(5, 0x7F), "header id is "},
      {"another class", replace(98, 9, lenStr("Other")), "class is 'Other', not 'SaveData'"},
      {"another library", replace(65, 7, "neutrax"), "library is 'Assembly-CSharp, Version=0.0.0.0, Culture=neutrax"},
      {"a boolean of 2", setByte(229, 2), "isUsableFire is 2, not 0 or 1, at byte 229"},
      {"an unknown member", replace(112, 4, "gemz"), "member 1 is 'gemz', not a member of SaveData"},
      {"a member twice", replace(116, 10, lenStr("gems") + std::string(5, 'x')), "member 'gems' appears twice"},
      {"an integer member typed boolean", setByte(202, 1), "primitive type of gems (32-bit integer) is 1, not 8, at byte 202"},
      {"no message end", setByte(232, 0), "last record type is 0, not 11, at byte 232"},
      {"a name length past the end", setByte(98, 0xFF), "class at byte 98 is longer than 127 bytes"},
  };
  UserData::SaveUserData();
  const std::string good = readBytes(savePath());
  // Values that differ from the file's, so a partial load would show.
  UserData::removeGems(179);
  UserData::addTeleports(3);
  UserData::SetDungeon1Progress(3);
  UserData::SetIsUsableIce(true);
  const Values held = Values::now();
  const auto aside = savePath().string() + ".unreadable-1";
  for (const Case& c : cases) {
    const std::string bad = c.damage(good);
    writeBytes(savePath(), bad);
    tw().clearLog();
    UserData::LoadUserData();
    EXPECT_EQ(Values::now(), held) << c.what;
    ASSERT_EQ(tw().lines().size(), 1u) << c.what;
    const std::string& line = tw().lines()[0];
    EXPECT_EQ(line.rfind("Save file " + savePath().string() + " is unreadable (", 0), 0u) << c.what << ": " << line;
    EXPECT_NE(line.find(c.reason), std::string::npos) << c.what << ": " << line;
    EXPECT_NE(line.find("kept it as " + aside + " and went on with the current values"), std::string::npos) << line;
    EXPECT_FALSE(player_test::fs::exists(savePath())) << c.what;
    EXPECT_EQ(readBytes(aside), bad) << c.what;
    player_test::fs::remove(aside);
  }
}

// The format has no checksum, so a flipped value bit loads as another value; every other byte
// is checked, and so is every cut.
TEST_F(SaveFileTest, EveryFlippedStructureBitAndEveryCutIsRefused) {
  const std::string good = SaveFile::write(SaveData());
  ASSERT_TRUE(SaveFile::read(good).data.has_value());
  for (std::size_t i = 0; i < good.size(); ++i) {
    if (i >= 213 && i < 229) continue;  // integer values
    for (int bit = 0; bit < 8; ++bit) {
      if (i >= 229 && i < 232 && bit == 0) continue;  // a boolean turned over is still a boolean
      std::string bad = good;
      bad[i] = static_cast<char>(bad[i] ^ (1 << bit));
      EXPECT_FALSE(SaveFile::read(bad).data.has_value()) << "byte " << i << " bit " << bit;
    }
  }
  for (std::size_t n = 0; n < good.size(); ++n) {
    const SaveFile::ReadResult r = SaveFile::read(good.substr(0, n));
    EXPECT_FALSE(r.data.has_value()) << n;
    EXPECT_EQ(r.reason, "233 bytes expected, " + std::to_string(n) + " found");
  }
}

TEST_F(SaveFileTest, AnUnreadableFileNeverReplacesOneKeptBefore) {
  writeBytes(savePath(), "first");
  UserData::LoadUserData();
  writeBytes(savePath(), "second");
  UserData::LoadUserData();
  EXPECT_EQ(readBytes(savePath().string() + ".unreadable-1"), "first");
  EXPECT_EQ(readBytes(savePath().string() + ".unreadable-2"), "second");
  EXPECT_EQ(tw().count("is unreadable"), 2u);
}

TEST_F(SaveFileTest, AFailedWriteKeepsTheOldFileAndTheValues) {
  UserData::SaveUserData();
  const std::string old = readBytes(savePath());
  // The store writes beside the file and renames over it; a directory where that temporary
  // file would go makes the write fail after the old file has been found.
  player_test::fs::create_directory(savePath().string() + ".tmp");
  ASSERT_TRUE(UserData::removeGems(300));
  tw().clearLog();
  UserData::SaveUserData();
  EXPECT_EQ(readBytes(savePath()), old);
  EXPECT_EQ(UserData::getGems(), 200);
  ASSERT_EQ(tw().lines().size(), 1u);
  EXPECT_EQ(tw().lines()[0].rfind("Could not save user data to " + savePath().string() + ": ", 0), 0u)
      << tw().lines()[0];
}

TEST_F(SaveFileTest, ADataDirectoryThatCannotExistFailsTheSaveOnly) {
  // A regular file where the data directory's parent should be.
  writeBytes(dir() / "blocker", "x");
  testing_support::TestWorld elsewhere(1, WARDLINE_ASSET_DIR, (dir() / "blocker" / "data").string());
  UserData::ResetForTests();
  UserData::SetDungeon1Progress(4);
  UserData::SaveUserData();
  EXPECT_EQ(elsewhere.count("Could not save user data to " + (dir() / "blocker" / "data" / "player.save").string()), 1u);
  EXPECT_FALSE(elsewhere.logged("Saved user data..."));
  EXPECT_EQ(UserData::getDungeon1Progress(), 4);
}

}  // namespace
