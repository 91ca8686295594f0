#pragma once
#include <string>

// UserData: the player's values that outlive a level and (once saved) a run: banked gems,
// teleport scrolls, mana generators, dungeon progress and which wizards may be summoned.
// A static store; every scene reads and changes the same values, and nothing resets them
// when a level restarts.
//
// A refused add or remove changes nothing, refreshes nothing, and answers false. Nothing here
// saves by itself: the callers decide when to call SaveUserData.
class UserData {
 public:
  UserData() = delete;

  static int getGems();
  // No upper limit (it saturates rather than wrap); refreshes the HUD gem counter.
  static void addGems(int amount);
  static bool removeGems(int amount);

  static int getTeleports();
  // Refused when the total would pass Const::Shop::maxTeleports. No refresh.
  static bool addTeleports(int amount);
  // Refused when the stock would go below 0; refreshes the HUD scroll counter on success.
  static bool removeTeleports(int amount);

  static int getManaGens();
  static bool addManaGens(int amount);
  static bool removeManaGens(int amount);

  static int getDungeon1Progress();
  static void SetDungeon1Progress(int progress);

  static bool IsUsableArcane();
  static bool IsUsableFire();
  static bool IsUsableIce();
  static bool IsUsableLightning();
  static void SetIsUsableArcane(bool active);
  static void SetIsUsableFire(bool active);
  static void SetIsUsableIce(bool active);
  static void SetIsUsableLightning(bool active);

  // The save file: <data directory>/player.save, where the data directory is the current
  // world's (or, when it has none, the platform's per-user one). Worked out the first time it
  // is needed and then kept for the run.
  static const std::string& getSaveLocation();
  // Writes every value but the arcane flag with an atomic replace, so a crash or a full disk
  // mid-save leaves the last good file in place. A failed write is logged; the values in
  // memory stay as they are either way.
  static void SaveUserData();
  // Reads the save file if there is one. A file that is not exactly what SaveUserData writes
  // changes nothing: it is logged, renamed aside (never deleted) and the current values stay.
  static void LoadUserData();

  // Tests only: back to the values of a first start, and forget the save location so the next
  // test world can give its own data directory.
  static void ResetForTests();
};
