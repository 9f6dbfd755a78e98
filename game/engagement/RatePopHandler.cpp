/*
 * Runs the rating popup: Open clears the last choice, StarClick keeps the new one in stars_ and
 * shows the button that fits it, and RateClick or ThankYouClick accepts it and ends in Finish. The
 * ad manager reaches the popup through two callbacks in AdManager::Parts. When its review switch
 * is 1, Open hands over to ReviewManagerHandler and the popup stays down.
 */
#include "game/engagement/RatePopHandler.h"

#include <algorithm>

#include "engine/core/FieldTypes.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "game/engagement/PopupMotion.h"
#include "game/engagement/ReviewManagerHandler.h"
#include "game/engagement/WebViewController.h"
#include "game/session/AdManager.h"

PE_COMPONENT(RatePopHandler, eng::Component) {
  t.Field("PopUp", &RatePopHandler::PopUp);
  t.Field("CloseBtn", &RatePopHandler::CloseBtn);
  t.Field("FillStars", &RatePopHandler::FillStars);
  t.Field("RateBtn", &RatePopHandler::RateBtn);
  t.Field("ThankYouBtn", &RatePopHandler::ThankYouBtn);
  t.Field("Desc", &RatePopHandler::Desc);
  t.Field("PackageId", &RatePopHandler::PackageId);
  t.Method("Open", &RatePopHandler::Open);
  t.Method("StarClick", &RatePopHandler::StarClick);
  t.Method("RateClick", &RatePopHandler::RateClick);
  t.Method("ThankYouClick", &RatePopHandler::ThankYouClick);
  t.Method("Close", &RatePopHandler::Close);
}

void RatePopHandler::RateSuccessEvent::Add(const void* owner, RateSuccessCheck check) {
  // Removing first makes a repeated Add replace the owner's earlier check, so an owner is told
  // once per event.
  Remove(owner);
  subscribers.emplace_back(owner, std::move(check));
}

void RatePopHandler::RateSuccessEvent::Remove(const void* owner) {
  std::erase_if(subscribers, [owner](const auto& s) { return s.first == owner; });
}

void RatePopHandler::RateSuccessEvent::Raise() {
  // A subscriber may leave while it is told.
  auto copy = subscribers;
  // Because the copy is walked, a subscriber removed during the event is still called in this
  // round.
  for (auto& [owner, check] : copy)
    if (check) check();
}

namespace {

void Show(const eng::Handle<eng::Object>& object, bool shown) {
  if (eng::Object* o = object.get()) o->SetActive(shown);
}

}  // namespace

void RatePopHandler::Created() {
  instance = this;
  object().SetActive(false);
  // Both callbacks capture a bare this, which is why Destroyed has to clear them.
  AdManager::Parts.OpenRatePopUp = [this] { Open(); };
  AdManager::Parts.CloseRatePopUp = [this] { Close(); };
}

void RatePopHandler::Destroyed() {
  // When a newer popup has taken over instance, the callbacks are that popup's and must stay.
  if (instance.get() != this) return;
  AdManager::Parts.OpenRatePopUp = nullptr;
  AdManager::Parts.CloseRatePopUp = nullptr;
}

bool RatePopHandler::IsShown() const { return object().activeSelf(); }

void RatePopHandler::Open() {
  AdManager* ads = AdManager::instance.get();
  const int reviewOn = ads ? ads->IsAppReviewOn : 0;
  eng::Log("-------- RatePop reviewonoff=" + std::to_string(reviewOn));
  if (reviewOn == 1) {
    if (ReviewManagerHandler* review = ReviewManagerHandler::Instance()) review->OpenReivew();
    return;
  }
  // Opened again while it is up (a second request): the player's choice so far stays.
  if (IsShown()) return;
  object().SetActive(true);
  stars_ = 0;
  for (auto& star : FillStars) Show(star, false);
  Show(RateBtn, false);
  Show(ThankYouBtn, false);
  if (ads && !ads->RateDesc.empty())
    if (eng::Text* desc = Desc.get()) desc->text = ads->RateDesc;
  // The settings page holds the level's time; the popup must still come up over it.
  popup::SlideIn(PopUp.get(), true);
  popup::GrowIn(CloseBtn.get(), kCloseSeconds, kCloseDelay, true);
}

void RatePopHandler::StarClick(int n) {
  if (!IsShown()) return;
  // With five stars, 0 becomes 1 and 9 becomes 5. The inner max keeps the upper bound at 1 when
  // there are no stars, since std::clamp needs bounds in order.
  n = std::clamp(n, 1, std::max(1, int(FillStars.size())));
  stars_ = n;
  Show(RateBtn, false);
  Show(ThankYouBtn, false);
  // A choice of 3 fills entries 0 to 2 and empties the rest, so a lower second choice takes stars
  // away again.
  for (int i = 0; i < int(FillStars.size()); ++i) Show(FillStars[std::size_t(i)], i < n);
  Show(n >= kStoreStars ? RateBtn : ThankYouBtn, true);
}

std::string RatePopHandler::StoreLink() const {
  // A PackageId that fails the check gives way to the built-in id, so the link always names an
  // app.
  const std::string id = WebViewController::IsPackageId(PackageId) ? PackageId : std::string("com.quorbel.pinescape");
  return WebViewController::kStoreLink + id;
}

void RatePopHandler::RateClick() {
  // Only a press on the shown button of four stars or more counts.
  if (!IsShown() || stars_ < kStoreStars) return;
  // This must be read before the next line sets the flag; otherwise it would always be true and no
  // coins would be paid.
  const bool paidBefore = eng::prefs().GetString(AdManager::kIsRated, "false") == AdManager::kTrue;
  eng::prefs().SetString(AdManager::kIsRated, AdManager::kTrue);
  if (!eng::services().links->Open(StoreLink())) AdManager::ShowToast("The store could not be opened");
  // The delayed payment runs as the ad manager's routine, not this object's, because Finish
  // deactivates this object right away.
  AdManager* ads = AdManager::instance.get();
  if (ads && ads->RateCoins > 0 && !paidBefore)
    ads->StartRoutine(ads->AddCoinsWithDelay(AdManager::kEngagementRewardWait, ads->RateCoins,
                                             AdManager::RewardDescType::Rating));
  Finish();
}

void RatePopHandler::ThankYouClick() {
  // Accepts choices below kStoreStars; 0 means no star is picked yet. This path also marks the
  // game as rated, but opens no store and pays nothing.
  if (!IsShown() || stars_ == 0 || stars_ >= kStoreStars) return;
  eng::prefs().SetString(AdManager::kIsRated, AdManager::kTrue);
  Finish();
}

void RatePopHandler::Finish() {
  // Subscribers are told before the popup closes, and only after the callers have stored the
  // rating, so a check that reads the flag finds it set.
  RateSuccessCallBack.Raise();
  Close();
}

void RatePopHandler::Close() {
  // The ad manager hears of every close, whether or not the player rated.
  if (AdManager* ads = AdManager::instance.get()) ads->RatePopupCheckDone();
  object().SetActive(false);
}
