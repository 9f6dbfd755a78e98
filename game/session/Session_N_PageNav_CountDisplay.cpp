/*
 * Writes one counter from the preferences into the text component on the same object. Started
 * delays the work through Invoke, which is given the method's registered name, so the two strings
 * must stay equal. The flag isSessionNavteCount goes before pageType.
 */
#include "game/session/Session_N_PageNav_CountDisplay.h"

#include "engine/core/FieldTypes.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Text.h"

PE_COMPONENT(Session_N_PageNav_CountDisplay, eng::Component) {
  t.Field("isSessionNavteCount", &Session_N_PageNav_CountDisplay::isSessionNavteCount);
  t.Field("pageType", &Session_N_PageNav_CountDisplay::pageType);
  t.Method("SetNavigationCountDisplay", &Session_N_PageNav_CountDisplay::SetNavigationCountDisplay);
}

void Session_N_PageNav_CountDisplay::Started() { Invoke("SetNavigationCountDisplay", 0.5f); }

void Session_N_PageNav_CountDisplay::SetNavigationCountDisplay() {
  eng::Text* label = GetComponent<eng::Text>();
  if (!label) return;
  if (isSessionNavteCount) {
    // With nothing stored the session number reads 1, while a page count reads 0.
    label->text = "SessionCount=" + std::to_string(eng::prefs().GetInt(AdManager::kSessionCount, 1));
    return;
  }
  const std::string* key = nullptr;
  switch (pageType) {
    case AdManager::Menu: key = &AdManager::kMenuPageNavigationCount; break;
    case AdManager::LvlSelection: key = &AdManager::kLevelsPageNavigationCount; break;
    case AdManager::Upgrade: key = &AdManager::kUpgradePageNavigationCount; break;
    // Pages without a counter leave the label's text as it was.
    default: return;
  }
  label->text = "PageNavigationCount=" + std::to_string(eng::prefs().GetInt(*key, 0));
}
