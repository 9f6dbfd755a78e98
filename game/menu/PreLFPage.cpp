#include "game/menu/PreLFPage.h"

#include "engine/core/FieldTypes.h"
#include "engine/tween/Tween.h"
#include "game/menu/LevelFailPage.h"
#include "game/level/Levelcompletehandler.h"
#include "game/session/AdManager.h"

PE_COMPONENT(PreLFPage, eng::Component) {
  t.Field("PopUp", &PreLFPage::PopUp);
  t.Field("CloseBtn", &PreLFPage::CloseBtn);
  t.Field("Desc", &PreLFPage::Desc);
  t.Field("WatchToContinueBtn", &PreLFPage::WatchToContinueBtn);
  t.Field("Failpage", &PreLFPage::Failpage);
  t.Method("Open", &PreLFPage::Open);
  t.Method("WatchVideoBtnClick", &PreLFPage::WatchVideoBtnClick);
  t.Method("Close", &PreLFPage::Close);
}

void PreLFPage::Created() {
  instance = this;
  object().SetActive(false);
}

void PreLFPage::Open() {
  if (AdManager* ads = AdManager::instance.get()) ads->RunActions(AdManager::PreLF, 1, 0);
  object().SetActive(true);
  if (Desc) Desc->text = "You Crashed";
  if (WatchToContinueBtn) WatchToContinueBtn->SetActive(true);
  Levelcompletehandler::SlideIn(PopUp.get(), {}, 0);
  if (CloseBtn) {
    eng::Tween::Cancel(*CloseBtn);
    CloseBtn->SetLocalScale({0, 0, 1});
    eng::Tween::Scale(*CloseBtn, {1, 1, 1}, 0.5f).SetDelay(0.5f).SetEase(eng::Ease::spring);
  }
}

void PreLFPage::WatchVideoBtnClick() { object().SetActive(false); }

void PreLFPage::Close() {
  object().SetActive(false);
  if (LevelFailPage* page = Failpage.get()) page->Open();
}
