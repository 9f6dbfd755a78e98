#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class MenuPage;
class LevelselectionPage;
class SettingPage;
class UpgradePage;
class LevelCompletePage;
class LevelFailPage;
class LoadingPage;

// The menu-template page set: switches between the menu, level selection, settings and end
// pages, and opens the loading page.
class UIManager : public eng::Component {
 public:
  static inline eng::Handle<UIManager> Obj;

  eng::Handle<MenuPage> _menupage;
  eng::Handle<LevelselectionPage> _levelselectionpage;
  eng::Handle<SettingPage> _settingpage;
  eng::Handle<UpgradePage> _upgradepage;
  eng::Handle<LevelCompletePage> _levelcompletepage;
  eng::Handle<LevelFailPage> _levelfailpage;
  eng::Handle<LoadingPage> _loadingpage;

  void HideAll();
  void ShowMenuPage();
  void ShowUpgradePage();
  void ShowLevelSelectionPage();
  void ShowSettingPage();
  void ShowLevelCompletePage();
  void ShowLevelFailPage();
  void ShowLoadingPage();

 protected:
  void Created() override;
  void Started() override;
  void Destroyed() override;
};
