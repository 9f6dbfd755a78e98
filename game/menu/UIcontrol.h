#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class LevelCompletePage;
class LevelFailPage;

// The in-level controller of the menu-template page set.
class UIcontrol : public eng::Component {
 public:
  static inline eng::Handle<UIcontrol> Obj;

  eng::Handle<LevelCompletePage> LCset;
  eng::Handle<LevelFailPage> LFset;

  void Showlevelcomplete();
  void Showlevelfail();

 protected:
  void Created() override;
  void Started() override;
};
