/*
 * Shows a level's result with its number, a row of pointers and a progress bar, storing the
 * progress as soon as the page opens. Levelnumber stays on the finished level while the page is
 * up, and Next moves it on before loading the scene.
 */
#include "game/level/LevelCompletePage.h"

#include <string>

#include "engine/core/FieldTypes.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "game/core/SoundManager.h"
#include "game/level/Levelcompletehandler.h"
#include "game/level/Levelshandler.h"

PE_COMPONENT(LevelCompletePage, eng::Component) {
  t.Field("LevelNo", &LevelCompletePage::LevelNo);
  t.Field("LevelPercentageText", &LevelCompletePage::LevelPercentageText);
  t.Field("AllPointer", &LevelCompletePage::AllPointer);
  t.Field("PointerSprite", &LevelCompletePage::PointerSprite);
  t.Field("LevelProgressBar", &LevelCompletePage::LevelProgressBar);
  t.Method("Open", &LevelCompletePage::Open);
  t.Method("Next", &LevelCompletePage::Next);
  t.Method("Close", &LevelCompletePage::Close);
}

void LevelCompletePage::Open() {
  if (SoundManager* sound = SoundManager::Obj.get()) sound->PlayBgSound(sound->Lc, false);
  if (Levelshandler* levels = Levelshandler::Obj.get()) levels->HideLevel();
  object().SetActive(true);
  int n = Levelshandler::Levelnumber;
  if (LevelNo) LevelNo->text = "Level-" + std::to_string(n);
  // The level passed is stored as on the game's own complete page; the level shown stays.
  Levelcompletehandler::Unlocknextlevel(n);
  // Unlocknextlevel has moved the number on, and Next adds one itself. After level 7 it goes to 8,
  // back to 7 here, and Next makes it 8.
  Levelshandler::Levelnumber = n;
  // Level 7 gives 2: the first two pointers take sprite 0, the others sprite 1, and the bar is
  // half full. Level 5 gives 0 and an empty bar.
  int a = n % 5;
  for (int i = 0; i < int(AllPointer.size()); ++i) {
    size_t which = i < a ? 0 : 1;
    if (AllPointer[i] && which < PointerSprite.size()) AllPointer[i]->sprite = PointerSprite[which];
  }
  if (LevelProgressBar) LevelProgressBar->SetFillAmount(float(a) * 0.25f);
}

void LevelCompletePage::Next() {
  Levelshandler::Levelnumber += 1;
  if (auto* scenes = world().Get<eng::SceneManager>()) scenes->LoadScene("Game");
}

void LevelCompletePage::Close() { object().SetActive(false); }
