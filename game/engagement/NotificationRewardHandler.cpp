/*
 * Takes a gift popup from opening to closing. Open resets the claim state and both buttons,
 * ClaimBtnClick pays through GrantCoinReward and swaps the buttons, and ContinueBtnClick hides the
 * object. The object hides itself on creation but is registered in Instance first, so Open can be
 * called on it later.
 */
#include "game/engagement/NotificationRewardHandler.h"

#include "engine/core/FieldTypes.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "game/engagement/CoinReward.h"
#include "game/engagement/PopupMotion.h"

namespace {

void SetInteractable(eng::Object* o, bool on) {
  if (!o) return;
  if (auto* button = o->GetComponent<eng::Button>()) button->interactable = on;
}

}  // namespace

PE_COMPONENT(NotificationRewardHandler, eng::Component) {
  t.Field("PopUp", &NotificationRewardHandler::PopUp);
  t.Field("ClaimBtn", &NotificationRewardHandler::ClaimBtn);
  t.Field("ContinueBtn", &NotificationRewardHandler::ContinueBtn);
  t.Field("RewardCoins", &NotificationRewardHandler::RewardCoins);
  t.Field("RewardText", &NotificationRewardHandler::RewardText);
  t.Method("Open", &NotificationRewardHandler::Open);
  t.Method("ClaimBtnClick", &NotificationRewardHandler::ClaimBtnClick);
  t.Method("ContinueBtnClick", &NotificationRewardHandler::ContinueBtnClick);
}

void NotificationRewardHandler::Created() {
  Instance = this;
  object().SetActive(false);
}

void NotificationRewardHandler::Open() {
  // The flag covers one showing, so each new opening can pay again.
  claimed_ = false;
  object().SetActive(true);
  if (eng::Text* amount = RewardText.get()) amount->text = "+" + std::to_string(RewardCoins);
  popup::SlideIn(PopUp.get());
  if (eng::Object* next = ContinueBtn.get()) {
    // A grow-in still running from an earlier claim would bring the continue button back; it has
    // to stay at scale 0 until this gift is claimed.
    eng::Tween::Cancel(*next);
    next->SetLocalScale({0, 0, 1});
  }
  // An earlier claim leaves this button disabled.
  SetInteractable(ClaimBtn.get(), true);
  popup::GrowIn(ClaimBtn.get(), kButtonSeconds, kButtonDelay);
}

void NotificationRewardHandler::ClaimBtnClick() {
  // The claim button stays on screen a moment after the press; the gift is paid once.
  if (claimed_) return;
  claimed_ = true;
  GrantCoinReward(RewardCoins, AdManager::RewardDescType::Notification, AdManager::RewardType::Coins);
  if (eng::Object* claim = ClaimBtn.get()) {
    SetInteractable(claim, false);
    // The button takes 0.8 seconds to come in, and a press before that would leave two tweens
    // working on the same scale.
    eng::Tween::Cancel(*claim);
    eng::Tween::Scale(*claim, {0, 0, 1}, kButtonSeconds).SetDelay(kButtonDelay).SetEase(eng::Ease::easeInBack);
  }
  popup::GrowIn(ContinueBtn.get(), kButtonSeconds, kButtonDelay);
}

void NotificationRewardHandler::ContinueBtnClick() { object().SetActive(false); }
