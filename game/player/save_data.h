#pragma once
// SaveData: the snapshot of UserData that goes into the save file. The field names and their
// order are the file's member names and order; the arcane wizard is always usable, so it
// has no field here.
class SaveData {
 public:
  // Copies the current values of UserData, in the order below.
  SaveData();

  int gems = 0;
  int teleports = 0;
  int manaGens = 0;
  int dungeon1progress = 0;  // lower-case p: that is the member name in the file
  bool isUsableFire = false;
  bool isUsableIce = false;
  bool isUsableLightning = false;
};
