#include "game/menu/UIManager.h"

#include "engine/core/FieldTypes.h"
#include "game/core/LoadingPage.h"
#include "game/menu/LevelCompletePage.h"
#include "game/menu/LevelFailPage.h"
#include "game/menu/LevelselectionPage.h"
#include "game/menu/MenuPage.h"
#include "game/menu/SettingPage.h"
#include "game/menu/UpgradePage.h"

PE_COMPONENT(UIManager, eng::Component) {
  t.Field("_menupage", &UIManager::_menupage);
  t.Field("_levelselectionpage", &UIManager::_levelselectionpage);
  t.Field("_settingpage", &UIManager::_settingpage);
  t.Field("_upgradepage", &UIManager::_upgradepage);
  t.Field("_levelcompletepage", &UIManager::_levelcompletepage);
  t.Field("_levelfailpage", &UIManager::_levelfailpage);
  t.Field("_loadingpage", &UIManager::_loadingpage);
  t.Method("HideAll", &UIManager::HideAll);
  t.Method("ShowMenuPage", &UIManager::ShowMenuPage);
  t.Method("ShowUpgradePage", &UIManager::ShowUpgradePage);
  t.Method("ShowLevelSelectionPage", &UIManager::ShowLevelSelectionPage);
  t.Method("ShowSettingPage", &UIManager::ShowSettingPage);
  t.Method("ShowLevelCompletePage", &UIManager::ShowLevelCompletePage);
  t.Method("ShowLevelFailPage", &UIManager::ShowLevelFailPage);
  t.Method("ShowLoadingPage", &UIManager::ShowLoadingPage);
}

void UIManager::Created() {
  Obj = this;
  SettingPage::ShowMenuPage = [] {
    if (UIManager* pages = Obj.get()) pages->ShowMenuPage();
  };
}

void UIManager::Destroyed() {
  if (Obj.get() == this) SettingPage::ShowMenuPage = nullptr;
}

void UIManager::Started() { ShowMenuPage(); }

// The level selection, settings and roster pages go too: left open, the one drawn later would cover
// the page being shown.
void UIManager::HideAll() {
  if (MenuPage* p = _menupage.get()) p->Close();
  if (LevelselectionPage* p = _levelselectionpage.get()) p->Close();
  if (SettingPage* p = _settingpage.get()) p->Close();
  if (UpgradePage* p = _upgradepage.get()) p->Close();
  if (LevelCompletePage* p = _levelcompletepage.get()) p->Close();
  if (LevelFailPage* p = _levelfailpage.get()) p->Close();
  if (LoadingPage* p = _loadingpage.get()) p->Close();
}

void UIManager::ShowMenuPage() {
  HideAll();
  if (MenuPage* p = _menupage.get()) p->Open();
}

void UIManager::ShowUpgradePage() {
  HideAll();
  if (UpgradePage* p = _upgradepage.get()) p->Open();
}

void UIManager::ShowLevelSelectionPage() {
  HideAll();
  if (LevelselectionPage* p = _levelselectionpage.get()) p->Open();
}

void UIManager::ShowSettingPage() {
  HideAll();
  if (SettingPage* p = _settingpage.get()) p->Open();
}

void UIManager::ShowLevelCompletePage() {
  if (LevelCompletePage* p = _levelcompletepage.get()) p->Open();
}

void UIManager::ShowLevelFailPage() {
  if (LevelFailPage* p = _levelfailpage.get()) p->Open();
}

void UIManager::ShowLoadingPage() {
  if (LoadingPage* p = _loadingpage.get()) p->Open();
}
