/*
 * Plays a timed tour of the engagement popups by calling its own methods by name. Started queues
 * all the steps at once, and each step looks up the handler it needs and does nothing when there
 * is none. The steps share no state of their own, but their order matters, because later ones
 * close what earlier ones opened.
 */
#include "tools/devaids/EngagementShowcase.h"

#include "engine/core/FieldTypes.h"
#include "engine/platform/Platform.h"
#include "game/engagement/RatePopHandler.h"
#include "game/engagement/SharePopHandler.h"
#include "game/session/AdManager.h"

// Started passes these same names to Invoke, so a renamed step has to change in both places.
PE_COMPONENT(EngagementShowcase, eng::Component) {
  t.Method("ShowRate", &EngagementShowcase::ShowRate);
  t.Method("ChooseFourStars", &EngagementShowcase::ChooseFourStars);
  t.Method("ShowShare", &EngagementShowcase::ShowShare);
  t.Method("Share", &EngagementShowcase::Share);
  t.Method("ShowStoreReview", &EngagementShowcase::ShowStoreReview);
  t.Method("ChooseFourStoreStars", &EngagementShowcase::ChooseFourStoreStars);
}

void EngagementShowcase::Started() {
  // With a stage of 5 the steps come at 0.3, 1.5, 5, 10, 15 and 16.2. The star choices trail their
  // popups so that the popup is there to be clicked.
  Invoke("ShowRate", 0.3f);
  Invoke("ChooseFourStars", 1.5f);
  Invoke("ShowShare", kStage);
  Invoke("Share", 2 * kStage);
  Invoke("ShowStoreReview", 3 * kStage);
  Invoke("ChooseFourStoreStars", 3 * kStage + 1.2f);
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
  // The rate popup is closed first so that the two do not overlap.
  if (RatePopHandler* rate = RatePopHandler::instance.get()) rate->Close();
  if (AdManager* ads = AdManager::instance.get()) ads->ShowSharePopUp();
}

void EngagementShowcase::Share() {
  if (SharePopHandler* share = SharePopHandler::instance.get()) share->ShareClick();
}

void EngagementShowcase::ShowStoreReview() {
  // The share's dialog is left as a player would leave it.
  if (auto* social = dynamic_cast<eng::SocialNetworkModel*>(eng::services().social); social && social->HasPending())
    social->Answer(false, eng::kSocialCancelled);
  if (SharePopHandler* share = SharePopHandler::instance.get()) share->Close();
  AdManager* ads = AdManager::instance.get();
  if (!ads) return;
  ads->IsAppReviewOn = 1;  // the store's own review, as the shipped configuration asks
  ads->ShowRatePopUp();
}

void EngagementShowcase::ChooseFourStoreStars() {
  // Stars can be set from code just on the desktop dialog; with another review service this step
  // does nothing.
  if (auto* store = dynamic_cast<eng::DesktopStoreReview*>(eng::services().review)) store->SetStars(4);
}
