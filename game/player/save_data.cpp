/*
 * Fills a SaveData from UserData in the initializer list, so the header's defaults of 0 and false
 * are never used.
 */
#include "game/player/save_data.h"

#include "game/player/user_data.h"

SaveData::SaveData()
    : gems(UserData::getGems()),
      teleports(UserData::getTeleports()),
      manaGens(UserData::getManaGens()),
      dungeon1progress(UserData::getDungeon1Progress()),
      isUsableFire(UserData::IsUsableFire()),
      isUsableIce(UserData::IsUsableIce()),
      isUsableLightning(UserData::IsUsableLightning()) {}
