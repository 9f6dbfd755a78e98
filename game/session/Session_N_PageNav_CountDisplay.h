#pragma once

#include "engine/core/Component.h"
#include "game/session/AdManager.h"

// A diagnostic label: half a second after it first runs it shows the session number or how
// often a menu page was opened this session.
class Session_N_PageNav_CountDisplay : public eng::Component {
 public:
  bool isSessionNavteCount = false;
  AdManager::PageType pageType = AdManager::Menu;

  void SetNavigationCountDisplay();

 protected:
  void Started() override;
};
