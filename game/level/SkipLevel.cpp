#include "game/level/SkipLevel.h"

#include "engine/core/FieldTypes.h"
#include "game/level/Levelcompletehandler.h"
#include "game/level/Levelshandler.h"

PE_COMPONENT(SkipLevel, eng::Component) {
  t.Field("PopUp", &SkipLevel::PopUp);
  t.Method("Open", &SkipLevel::Open);
  t.Method("LoadNextLevel", &SkipLevel::LoadNextLevel);
}

void SkipLevel::Created() {
  _instance = this;
  object().SetActive(false);
}

void SkipLevel::Open() {
  object().SetActive(true);
  Levelcompletehandler::SlideIn(PopUp.get(), {}, 0);
  // Opened again before it loaded (both the HUD and the fail page can open it): one skip.
  CancelInvoke("LoadNextLevel");
  Invoke("LoadNextLevel", kShowSeconds);
}

void SkipLevel::LoadNextLevel() {
  Levelcompletehandler::Unlocknextlevel(Levelshandler::Levelnumber);
  Levelcompletehandler::LoadLevelScene();
}
