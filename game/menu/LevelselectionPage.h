#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

// The menu-template level chooser: one button per level, open up to the stored level number,
// with the strip scrolled so that the furthest open level is in view.
class LevelselectionPage : public eng::Component {
 public:
  static inline const std::string kInGameScene = "InGame";

  // Its children are the level buttons, child i for level i + 1.
  eng::Handle<eng::Object> LevelsParent;
  int totallevels = 0;
  int unlokedlevelcount = 0;
  // The level last chosen here.
  static inline int CurrentLevel = 0;

  void Open();
  void AssignLocks();
  void SelectLevel(int level);
  void ShowMenu();
  void Close();

  // Where the strip sits across for `unlocked` open levels.
  static float StripX(int unlocked);

 protected:
  void Started() override;
};
