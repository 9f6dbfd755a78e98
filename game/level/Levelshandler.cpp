#include "game/level/Levelshandler.h"

#include <algorithm>

#include "engine/core/FieldTypes.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/core/StoreManager.h"
#include "game/level/LevelData.h"

PE_COMPONENT(Levelshandler, eng::Component) {
  t.Field("Alllevels", &Levelshandler::Alllevels);
  t.Method("HideLevel", &Levelshandler::HideLevel);
}

void Levelshandler::Created() {
  Obj = this;
  int stored = StoreManager::Totallevelsunlocked();
  int count = NumberOfLevels();
  Levelnumber = count > 0 ? std::clamp(stored, 1, count) : 1;
  // A damaged or edited store must not end the game; the stored number stays as it is until
  // the game writes the next level itself.
  if (count > 0 && Levelnumber != stored)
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
