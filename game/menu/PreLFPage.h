#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

class LevelFailPage;

// An offer to continue before the fail page; no game flow opens it, a scene may bind it.
class PreLFPage : public eng::Component {
 public:
  static inline eng::Handle<PreLFPage> instance;
  eng::Handle<eng::Object> PopUp;
  eng::Handle<eng::Object> CloseBtn;
  eng::Handle<eng::Text> Desc;
  eng::Handle<eng::Object> WatchToContinueBtn;
  // The menu-template fail page shown when the offer is closed; optional.
  eng::Handle<LevelFailPage> Failpage;

  void Open();
  void WatchVideoBtnClick();
  void Close();

 protected:
  void Created() override;
};
