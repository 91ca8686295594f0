#include "game/player/user_data.h"

#include <cstdint>
#include <limits>

#include "game/battle/const.h"
#include "game/ui/ui_values.h"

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
};

Store& store() {
  static Store s;
  return s;
}

// Sums in 64 bits: an int overflow must not turn a large stock negative.
std::int64_t sum(int a, int b) { return static_cast<std::int64_t>(a) + b; }

int saturate(std::int64_t v) {
  if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

bool addCapped(int& value, int amount, int cap) {
  const std::int64_t total = sum(value, amount);
  if (total > cap) return false;
  value = saturate(total);
  return true;
}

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

void UserData::SaveUserData() {}
void UserData::LoadUserData() {}

void UserData::ResetForTests() { store() = Store{}; }
