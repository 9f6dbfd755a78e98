#include "game/menu/UIcontrol.h"

#include "engine/core/FieldTypes.h"
#include "game/core/SoundManager.h"
#include "game/menu/LevelCompletePage.h"
#include "game/menu/LevelFailPage.h"

PE_COMPONENT(UIcontrol, eng::Component) {
  t.Field("LCset", &UIcontrol::LCset);
  t.Field("LFset", &UIcontrol::LFset);
  t.Method("Showlevelcomplete", &UIcontrol::Showlevelcomplete);
  t.Method("Showlevelfail", &UIcontrol::Showlevelfail);
}

void UIcontrol::Created() { Obj = this; }

void UIcontrol::Started() {
  if (SoundManager* sound = SoundManager::Obj.get()) sound->PlayBgSound(sound->InGame, true);
}

void UIcontrol::Showlevelcomplete() {
  if (LevelCompletePage* p = LCset.get()) p->Open();
}

void UIcontrol::Showlevelfail() {
  if (LevelFailPage* p = LFset.get()) p->Open();
}
