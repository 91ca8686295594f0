/*
 * Holds the player's lasting values in one process-wide store and moves them to and from the save
 * file. Stock changes go through addCapped and removeFloored, which either apply the whole amount
 * or nothing, while gems are added with saturation. Loading checks the complete file before apply
 * touches the store, and a refused file is moved aside. Both saving and loading take their path
 * from getSaveLocation, which settles it on first use.
 */
#include "game/player/user_data.h"

#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <system_error>

#include "game/battle/const.h"
#include "game/player/save_data.h"
#include "game/player/save_file.h"
#include "game/ui/ui_values.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/storage/storage.h"

namespace {

// A first start: some gems, scrolls and generators to try the shop and the field with, and
// only the arcane wizard.
struct Store {
  int gems = 500;
  int teleports = 5;
  int manaGens = 5;
  int dungeon1Progress = 0;
  bool isUsableArcane = true;  // never cleared, never saved
  bool isUsableFire = false;
  bool isUsableIce = false;
  bool isUsableLightning = false;
  std::optional<std::string> saveLocation;  // empty until first needed
};

// Created on the first call, so code that runs during static initialization of other files can use
// it too.
Store& store() {
  static Store s;
  return s;
}

// Sums in 64 bits: an int overflow must not turn a large stock negative.
std::int64_t sum(int a, int b) { return static_cast<std::int64_t>(a) + b; }

// Clamps to the int range: 2147483647 + 1 arrives as 2147483648 and comes back as 2147483647.
int saturate(std::int64_t v) {
  if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

// All or nothing. With a cap of 10, 9 + 1 is accepted, but 9 + 2 is refused and leaves 9 rather
// than filling up to 10. The cap bounds the total from above, so saturate matters only for a large
// negative amount.
bool addCapped(int& value, int amount, int cap) {
  const std::int64_t total = sum(value, amount);
  if (total > cap) return false;
  value = saturate(total);
  return true;
}

// Taking the exact stock is allowed: 5 - 5 leaves 0, while 5 - 6 is refused and leaves 5. Callers
// such as the shop rely on the false answer to stop before handing anything out.
bool removeFloored(int& value, int amount) {
  const std::int64_t left = static_cast<std::int64_t>(value) - amount;
  if (left < 0) return false;
  value = saturate(left);
  return true;
}

}  // namespace

int UserData::getGems() { return store().gems; }

void UserData::addGems(int amount) {
  store().gems = saturate(sum(store().gems, amount));
  UIValues::updateGemUI();
}

bool UserData::removeGems(int amount) { return removeFloored(store().gems, amount); }

int UserData::getTeleports() { return store().teleports; }
bool UserData::addTeleports(int amount) { return addCapped(store().teleports, amount, Const::Shop::maxTeleports); }
bool UserData::removeTeleports(int amount) {
  if (!removeFloored(store().teleports, amount)) return false;
  UIValues::updateTeleportUI();
  return true;
}

int UserData::getManaGens() { return store().manaGens; }
bool UserData::addManaGens(int amount) { return addCapped(store().manaGens, amount, Const::Shop::maxManaGens); }
bool UserData::removeManaGens(int amount) {
  if (!removeFloored(store().manaGens, amount)) return false;
  UIValues::updateManaGenUI();
  return true;
}

int UserData::getDungeon1Progress() { return store().dungeon1Progress; }
void UserData::SetDungeon1Progress(int progress) { store().dungeon1Progress = progress; }

bool UserData::IsUsableArcane() { return store().isUsableArcane; }
bool UserData::IsUsableFire() { return store().isUsableFire; }
bool UserData::IsUsableIce() { return store().isUsableIce; }
bool UserData::IsUsableLightning() { return store().isUsableLightning; }
void UserData::SetIsUsableArcane(bool active) { store().isUsableArcane = active; }
void UserData::SetIsUsableFire(bool active) { store().isUsableFire = active; }
void UserData::SetIsUsableIce(bool active) { store().isUsableIce = active; }
void UserData::SetIsUsableLightning(bool active) { store().isUsableLightning = active; }

// The returned reference points into the store, so it must not be held across ResetForTests, which
// destroys the string. A data directory of "saves" gives "saves/player.save".
const std::string& UserData::getSaveLocation() {
  std::optional<std::string>& location = store().saveLocation;
  if (!location) {
    const engine::World* world = engine::World::current();
    std::string dir = world ? world->options().dataDir : std::string();
    if (dir.empty()) dir = engine::Storage::defaultDataDirectory();
    location = dir + "/player.save";
  }
  return *location;
}

void UserData::SaveUserData() {
  const std::string& path = getSaveLocation();
  const std::string bytes = SaveFile::write(SaveData());
  std::string error;
  const std::string dir = std::filesystem::path(path).parent_path().string();
  // The directory has to exist before the file can be written. If creating it fails, the write is
  // not attempted and the log carries that first error.
  if (!engine::Storage::ensureDirectory(dir, &error) || !engine::Storage::replaceAtomic(path, bytes, &error)) {
    engine::Log::write("Could not save user data to " + path + ": " + error);
    return;
  }
  engine::Log::write("Saved user data...");
}

namespace {

// Leaves the arcane flag and the save location alone, since neither comes from the file.
void apply(const SaveData& data) {
  Store& s = store();
  s.gems = data.gems;
  s.teleports = data.teleports;
  s.manaGens = data.manaGens;
  s.dungeon1Progress = data.dungeon1progress;
  s.isUsableFire = data.isUsableFire;
  s.isUsableIce = data.isUsableIce;
  s.isUsableLightning = data.isUsableLightning;
}

// A file we cannot read may still be the player's only copy of their progress (a newer
// version's file, a disk error we could recover from by hand): move it out of the way of the
// next save instead of letting that save overwrite it.
void keepAside(const std::string& path, const std::string& reason) {
  // Stays empty until a free name is found, which also ends the loop. If ".unreadable-1" is taken,
  // the file becomes ".unreadable-2", so earlier kept files are not overwritten.
  std::string kept;
  for (int n = 1; n <= 10000 && kept.empty(); ++n) {
    std::string candidate = path + ".unreadable-" + std::to_string(n);
    if (!engine::Storage::pathExists(candidate)) kept = std::move(candidate);
  }
  const std::string head = "Save file " + path + " is unreadable (" + reason + "); ";
  // Preset for the case where all 10000 names are taken: rename is then not called and this text
  // is what gets logged.
  std::string error = "no free name";
  if (kept.empty() || !engine::Storage::rename(path, kept, &error)) {
    const std::string why = error;
    engine::Log::write(head + "could not move it aside (" + why + ") and went on with the current values");
    return;
  }
  engine::Log::write(head + "kept it as " + kept + " and went on with the current values");
}

}  // namespace

void UserData::LoadUserData() {
  const std::string& path = getSaveLocation();
  // A missing file is the normal first start, so it returns here and does not reach keepAside.
  if (!engine::Storage::exists(path)) {
    engine::Log::write("No save file in location: " + path);
    return;
  }
  const std::optional<std::string> bytes = engine::Storage::readFile(path);
  // A file that exists but cannot be opened takes the same refusal path as one with wrong
  // contents.
  const SaveFile::ReadResult result =
      bytes ? SaveFile::read(*bytes) : SaveFile::ReadResult{std::nullopt, "it cannot be opened"};
  if (!result.data) {
    keepAside(path, result.reason);
    return;
  }
  apply(*result.data);
  engine::Log::write("...Loaded user data");
}

void UserData::ResetForTests() { store() = Store{}; }
