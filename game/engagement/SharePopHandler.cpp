/*
 * Shows the share offer when the session manager calls the hook set in Created, and turns a press
 * into a Facebook share. Everything after the press happens in the share's callback, which either
 * shows a toast or records the share, starts the coin payment and closes the popup.
 */
#include "game/engagement/SharePopHandler.h"

#include "engine/core/FieldTypes.h"
#include "engine/prefs/Prefs.h"
#include "game/engagement/PopupMotion.h"
#include "game/session/AdManager.h"

PE_COMPONENT(SharePopHandler, eng::Component) {
  t.Field("PopUp", &SharePopHandler::PopUp);
  t.Field("CloseBtn", &SharePopHandler::CloseBtn);
  t.Field("Desc", &SharePopHandler::Desc);
  t.Method("Open", &SharePopHandler::Open);
  t.Method("ShareClick", &SharePopHandler::ShareClick);
  t.Method("Close", &SharePopHandler::Close);
}

void SharePopHandler::Created() {
  instance = this;
  object().SetActive(false);
  AdManager::Parts.OpenSharePopUp = [this] { Open(); };
}

void SharePopHandler::Destroyed() {
  // Only the current instance clears the hook, so a popup that has been replaced leaves its
  // successor's hook alone.
  if (instance.get() == this) AdManager::Parts.OpenSharePopUp = nullptr;
}

void SharePopHandler::Open() {
  if (IsShown()) return;
  object().SetActive(true);
  AdManager* ads = AdManager::instance.get();
  if (ads && !ads->ShareDesc.empty())
    if (eng::Text* desc = Desc.get()) desc->text = ads->ShareDesc;
  popup::SlideIn(PopUp.get(), true);
  popup::GrowIn(CloseBtn.get(), kCloseSeconds, kCloseDelay, true);
}

void SharePopHandler::ShareClick() {
  AdManager* ads = AdManager::instance.get();
  if (!IsShown() || sharing_ || !ads) return;
  sharing_ = true;
  eng::Handle<SharePopHandler> self(this);
  ads->FacebookShare(0, [self](bool shared) {
    SharePopHandler* popup = self.get();
    if (!popup) return;
    popup->sharing_ = false;
    if (!shared) {
      AdManager::ShowToast(kShareFailed);
      return;
    }
    // Read before the next line writes the same key; in the other order it would hold true every
    // time and no coins would be paid.
    const bool paidBefore = eng::prefs().GetString(AdManager::kIsFBShared, "false") == AdManager::kTrue;
    eng::prefs().SetString(AdManager::kIsFBShared, AdManager::kTrue);
    AdManager* session = AdManager::instance.get();
    // The payment routine starts on the session manager because Close deactivates this object
    // right afterwards.
    if (session && session->ShareCoins > 0 && !paidBefore)
      session->StartRoutine(session->AddCoinsWithDelay(AdManager::kEngagementRewardWait, session->ShareCoins,
                                                       AdManager::RewardDescType::Sharing));
    popup->Close();
  });
}

void SharePopHandler::Close() { object().SetActive(false); }
