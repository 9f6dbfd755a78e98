/*
 * Shows the level list, locks its buttons by progress, and starts the chosen level. Open makes
 * sure an unlock count is stored before AssignLocks reads it and sets the buttons and strip
 * position. SelectLevel checks the count again before it records the level and loads the scene.
 */
#include "game/core/LevelselectionPage.h"

#include "engine/core/FieldTypes.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "game/core/StoreManager.h"
#include "game/core/UIManager.h"

PE_COMPONENT(LevelselectionPage, eng::Component) {
  t.Field("LevelsParent", &LevelselectionPage::LevelsParent);
  t.Method("Open", &LevelselectionPage::Open);
  t.Method("AssignLocks", &LevelselectionPage::AssignLocks);
  t.Method("SelectLevel", &LevelselectionPage::SelectLevel);
  t.Method("ShowMenu", &LevelselectionPage::ShowMenu);
  t.Method("Close", &LevelselectionPage::Close);
}

void LevelselectionPage::Started() { unlokedlevelcount = 0; }

void LevelselectionPage::Open() {
  object().SetActive(true);
  eng::Prefs& store = eng::prefs();
  if (!store.HasKey(StoreManager::LEVELS_UNLOCK)) store.SetInt(StoreManager::LEVELS_UNLOCK, 1);
  AssignLocks();
}

// Bands by unlocked count: 4 leaves the strip at 0, 5 to 10 give -1212, 11 to 15 give -2400.
float LevelselectionPage::StripX(int unlocked) {
  if (unlocked < 5) return 0;
  if (unlocked <= 10) return -1212;
  if (unlocked <= 15) return -2400;
  return 0;
}

void LevelselectionPage::AssignLocks() {
  eng::Object* strip = LevelsParent.get();
  if (!strip) return;
  const auto& buttons = strip->children();
  totallevels = int(buttons.size());
  unlokedlevelcount = StoreManager::Totallevelsunlocked();
  // Child i stands for level i + 1: with 3 unlocked, children 0 to 2 can be pressed. Children
  // without a Button still use up an index.
  for (int i = 0; i < totallevels; ++i)
    if (auto* button = buttons[i]->GetComponent<eng::Button>())
      button->interactable = i < unlokedlevelcount;
  eng::Vec3 at = strip->localPosition();
  at.x = StripX(unlokedlevelcount);
  strip->SetLocalPosition(at);
  // Only a working value here; SelectLevel asks StoreManager afresh.
  unlokedlevelcount = 0;
}

void LevelselectionPage::SelectLevel(int level) {
  if (level > StoreManager::Totallevelsunlocked()) return;
  CurrentLevel = level;
  if (UIManager* pages = UIManager::Obj.get()) pages->ShowLoadingPage();
  if (auto* scenes = world().Get<eng::SceneManager>()) scenes->LoadScene(kInGameScene);
}

void LevelselectionPage::ShowMenu() {
  if (UIManager* pages = UIManager::Obj.get()) pages->ShowMenuPage();
}

void LevelselectionPage::Close() { object().SetActive(false); }
