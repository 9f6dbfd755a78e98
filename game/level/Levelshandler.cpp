#include "game/level/Levelshandler.h"

#include <string>

#include "engine/core/FieldTypes.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/core/StoreManager.h"
#include "game/level/LevelData.h"

PE_COMPONENT(Levelshandler, eng::Component) {
  t.Field("Alllevels", &Levelshandler::Alllevels);
  t.Method("HideLevel", &Levelshandler::HideLevel);
}

int Levelshandler::LevelToPlay(int stored, int count) {
  return stored >= 1 && stored <= count ? stored : 1;
}

void Levelshandler::Created() {
  Obj = this;
  int stored = StoreManager::Totallevelsunlocked();
  int count = NumberOfLevels();
  Levelnumber = LevelToPlay(stored, count);
  // Past the last level the player has passed them all (the game stores one past the last
  // then, and a longer level list of an earlier version may have stored more): that plays
  // level 1 quietly. Below 1 the game never writes, so that is damage and gets a line in the
  // log. Either way the stored number stays until the game writes the next level itself.
  if (count > 0 && stored < 1)
    eng::LogWarning("stored \"" + StoreManager::LEVELS_UNLOCK + "\" = " + std::to_string(stored) +
                    " is outside the levels 1.." + std::to_string(count) + " of " +
                    object().Path() + "; playing level " + std::to_string(Levelnumber));
  for (auto& level : Alllevels)
    if (level) level->SetActive(false);
  if (eng::Object* current = CurrentLevel()) current->SetActive(true);
}

eng::Object* Levelshandler::CurrentLevel() const {
  int i = Levelnumber - 1;
  return i >= 0 && i < NumberOfLevels() ? Alllevels[i].get() : nullptr;
}

eng::Vec3 Levelshandler::GetPlayerPosi() const {
  eng::Object* level = CurrentLevel();
  if (!level) return {};
  auto* data = level->GetComponent<LevelData>();
  if (!data || !data->PlayerPosi) return level->position();
  return data->PlayerPosi->position();
}

void Levelshandler::HideLevel() {
  if (eng::Object* current = CurrentLevel()) current->SetActive(false);
}
