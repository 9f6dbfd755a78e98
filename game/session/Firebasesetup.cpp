/*
 * Prepares the analytics service and sends it the level events. Started asks for a dependency
 * check; a good answer turns collection on, sets the user data and last raises
 * firebaseInitialized, without which SetGameAnalyticsEvent returns at once.
 */
#include "game/session/Firebasesetup.h"

#include "engine/core/FieldTypes.h"
#include "engine/platform/Platform.h"
#include "game/session/AdManager.h"

PE_COMPONENT(Firebasesetup, eng::Component) {}

void Firebasesetup::Created() { _instance = this; }

void Firebasesetup::Destroyed() {
  // A newer instance may have taken the place already and must keep it.
  if (_instance.get() == this) _instance = nullptr;
}

void Firebasesetup::Started() {
  eng::Handle<Firebasesetup> self(this);
  eng::services().analytics->CheckDependencies([self](bool available) {
    Firebasesetup* setup = self.get();
    // The answer can come after this component is gone.
    if (!setup) return;
    setup->dependencyStatus = available;
    if (!available) return;
    eng::AnalyticsSink& analytics = *eng::services().analytics;
    analytics.SetCollectionEnabled(true);
    analytics.SetUserProperty(eng::kAnalyticsPropertySignUpMethod, kSignUpMethod);
    Appname = kProductName;
    analytics.SetUserId(Appname + kUserIdSuffix);
    setup->firebaseInitialized = true;
  });
}

void Firebasesetup::SetGameAnalyticsEvent(int pageType, int LvlNo) {
  if (!firebaseInitialized) return;
  const std::string* contentType = nullptr;
  if (pageType == AdManager::InGame) contentType = &kLevelStart;
  else if (pageType == AdManager::LF) contentType = &kLevelFail;
  else if (pageType == AdManager::LC) contentType = &kLevelComplete;
  if (!contentType) return;
  // The three kinds share one event name and differ in their content type: LC on level 3 sends
  // "Level Complete" with "Level3".
  eng::services().analytics->LogEvent(
      eng::kAnalyticsEventLevelStart,
      {{eng::kAnalyticsParamLevelName, kLevelName + std::to_string(LvlNo)},
       {eng::kAnalyticsParamContentType, *contentType}});
}
