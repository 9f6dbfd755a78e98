#include "tools/devaids/EngagementShowcase.h"

#include "engine/core/FieldTypes.h"
#include "game/engagement/RatePopHandler.h"
#include "game/engagement/SharePopHandler.h"
#include "game/session/AdManager.h"

PE_COMPONENT(EngagementShowcase, eng::Component) {
  t.Method("ShowRate", &EngagementShowcase::ShowRate);
  t.Method("ChooseFourStars", &EngagementShowcase::ChooseFourStars);
  t.Method("ShowShare", &EngagementShowcase::ShowShare);
  t.Method("Share", &EngagementShowcase::Share);
}

void EngagementShowcase::Started() {
  Invoke("ShowRate", 0.3f);
  Invoke("ChooseFourStars", 1.5f);
  Invoke("ShowShare", kStage);
  Invoke("Share", 2 * kStage);
}

void EngagementShowcase::ShowRate() {
  AdManager* ads = AdManager::instance.get();
  if (!ads) return;
  ads->IsAppReviewOn = 0;  // the game's own popup
  ads->ShowRatePopUp();
}

void EngagementShowcase::ChooseFourStars() {
  if (RatePopHandler* rate = RatePopHandler::instance.get()) rate->StarClick(4);
}

void EngagementShowcase::ShowShare() {
  if (RatePopHandler* rate = RatePopHandler::instance.get()) rate->Close();
  if (AdManager* ads = AdManager::instance.get()) ads->ShowSharePopUp();
}

void EngagementShowcase::Share() {
  if (SharePopHandler* share = SharePopHandler::instance.get()) share->ShareClick();
}
