#include "game/menu/LevelFailPage.h"

#include <string>

#include "engine/core/FieldTypes.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "game/core/SoundManager.h"
#include "game/level/Levelshandler.h"

PE_COMPONENT(LevelFailPage, eng::Component) {
  t.Method("Open", &LevelFailPage::Open);
  t.Method("Retry", &LevelFailPage::Retry);
  t.Method("Close", &LevelFailPage::Close);
}

void LevelFailPage::Open() {
  if (Levelshandler* levels = Levelshandler::Obj.get()) levels->HideLevel();
  if (SoundManager* sound = SoundManager::Obj.get()) sound->PlayBgSound(sound->LF, false);
  object().SetActive(true);
}

void LevelFailPage::Retry() {
  auto* scenes = world().Get<eng::SceneManager>();
  if (!scenes || scenes->activeScene().empty()) return;
  std::string scene = scenes->activeScene();
  scenes->LoadScene(scene);
}

void LevelFailPage::Close() { object().SetActive(false); }
