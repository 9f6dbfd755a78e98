/*
 * Runs the welcome page and its buttons. The session manager opens it and asks whether it is
 * showing through hooks set in Created. Accepting and claiming are recorded under separate
 * preference keys, and both end in Close, which hides the page and hands control back through
 * CheckWelcomepageClose. The terms and privacy buttons leave the page open.
 */
#include "game/engagement/WelcomePageHandler.h"

#include "engine/core/FieldTypes.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Image.h"
#include "game/engagement/CoinReward.h"
#include "game/engagement/PopupMotion.h"
#include "game/session/AdManager.h"

PE_COMPONENT(WelcomePageHandler, eng::Component) {
  t.Field("PopUp", &WelcomePageHandler::PopUp);
  t.Field("ClaimBtn", &WelcomePageHandler::ClaimBtn);
  t.Field("Desc", &WelcomePageHandler::Desc);
  t.Method("Open", &WelcomePageHandler::Open);
  t.Method("Close", &WelcomePageHandler::Close);
  t.Method("Acceptbuttonclicked", &WelcomePageHandler::Acceptbuttonclicked);
  t.Method("Termsbuttonclicked", &WelcomePageHandler::Termsbuttonclicked);
  t.Method("Privacypolicyclicked", &WelcomePageHandler::Privacypolicyclicked);
  t.Method("Closeappclicked", &WelcomePageHandler::Closeappclicked);
  t.Method("claimBtnClick", &WelcomePageHandler::claimBtnClick);
}

void WelcomePageHandler::Created() {
  instance = this;
  AdManager::Parts.OpenWelcomePage = [this] { Open(); };
  // Tests the whole hierarchy, so a page under an inactive parent counts as not showing.
  AdManager::Parts.IsWelcomePageShowing = [this] { return object().activeInHierarchy(); };
  object().SetActive(false);
}

void WelcomePageHandler::Destroyed() {
  if (instance.get() != this) return;
  AdManager::Parts.OpenWelcomePage = nullptr;
  AdManager::Parts.IsWelcomePageShowing = nullptr;
}

void WelcomePageHandler::Open() {
  eng::Log("----------- welcomegift open");
  object().SetActive(true);
  // The button is set from the stored flag on each opening, so a gift claimed earlier shows as
  // claimed after a restart too.
  ShowClaimButton();
  popup::SlideIn(PopUp.get());
}

void WelcomePageHandler::ShowClaimButton() {
  eng::Button* claim = ClaimBtn.get();
  if (!claim) return;
  const bool claimed = eng::prefs().GetInt(kWelcomeGiftClaimed, 0) == 1;
  claim->interactable = !claimed;
  // A paid gift stays on the page, faded, so the page keeps its shape.
  const eng::Color look = claimed ? eng::Color{1, 1, 1, 0.4f} : eng::Color{1, 1, 1, 1};
  // Images take the whole colour, white at alpha 1 or 0.4, while texts change only their alpha and
  // so keep their own tint.
  for (auto* image : claim->object().GetComponentsInChildren<eng::Image>(true)) image->color = look;
  for (auto* text : claim->object().GetComponentsInChildren<eng::Text>(true)) text->color.a = look.a;
}

// The page is hidden before the manager is told, so IsWelcomePageShowing already answers false
// during CheckWelcomepageClose.
void WelcomePageHandler::Close() {
  object().SetActive(false);
  if (AdManager* ads = AdManager::instance.get()) ads->CheckWelcomepageClose();
}

void WelcomePageHandler::Acceptbuttonclicked() {
  eng::prefs().SetString(AdManager::kIsGotWelcomeGift, "true");
  Close();
}

void WelcomePageHandler::Termsbuttonclicked() {
  if (AdManager* ads = AdManager::instance.get()) ads->Termsofserviceuttonfunction();
}

void WelcomePageHandler::Privacypolicyclicked() {
  if (AdManager* ads = AdManager::instance.get()) ads->Privacypolicybuttonfunction();
}

void WelcomePageHandler::Closeappclicked() { eng::services().app->Quit(); }

void WelcomePageHandler::claimBtnClick() {
  // The stored flag is checked as well as the button's state, because this method is also
  // registered by name and can run without a press on an enabled button.
  if (eng::prefs().GetInt(kWelcomeGiftClaimed, 0) == 1) return;
  const int coins = AdManager::instance ? AdManager::instance->WelcomeGiftReward : 0;
  GrantCoinReward(coins, AdManager::RewardDescType::WelcomeGift, AdManager::RewardType::WelcomeGift);
  eng::prefs().SetInt(kWelcomeGiftClaimed, 1);
  // This only blocks further presses; the faded look comes from ShowClaimButton at the next
  // opening.
  if (eng::Button* claim = ClaimBtn.get()) claim->interactable = false;
  Close();
}
