#include "game/menu/PausePage.h"

#include "engine/core/FieldTypes.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/menu/UIManager.h"

PE_COMPONENT(PausePage, eng::Component) {
  t.Method("Open", &PausePage::Open);
  t.Method("Close", &PausePage::Close);
  t.Method("ContinueTheGame", &PausePage::ContinueTheGame);
  t.Method("Retry", &PausePage::Retry);
}

void PausePage::Open() {
  object().SetActive(true);
  world().time().timeScale = 0;
}

void PausePage::Close() {
  object().SetActive(false);
  world().time().timeScale = 1;
}

void PausePage::ContinueTheGame() { Close(); }

void PausePage::Retry() {
  Close();
  if (UIManager* pages = UIManager::Obj.get()) pages->ShowLevelFailPage();
}
