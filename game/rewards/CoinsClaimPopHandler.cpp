/*
 * Shows a claimed reward and offers a video for more coins. Opening fills the texts, then slides
 * the panel in, counts the amount up and grows the close button last. A rewarded video only sets
 * Isvideowatched; Frame then pays the extra coins and closes the popup.
 */
#include "game/rewards/CoinsClaimPopHandler.h"

#include <cmath>

#include "engine/core/FieldTypes.h"
#include "engine/tween/Tween.h"
#include "game/core/StoreManager.h"
#include "game/rewards/RewardCallbacksHandler.h"

PE_COMPONENT(CoinsClaimPopHandler, eng::Component) {
  t.Field("PopUp", &CoinsClaimPopHandler::PopUp);
  t.Field("CloseBtn", &CoinsClaimPopHandler::CloseBtn);
  t.Field("Desc", &CoinsClaimPopHandler::Desc);
  t.Field("RewardDesc", &CoinsClaimPopHandler::RewardDesc);
  t.Field("Amounttext", &CoinsClaimPopHandler::Amounttext);
  t.Field("Videotext", &CoinsClaimPopHandler::Videotext);
  t.Method("Close", &CoinsClaimPopHandler::Close);
  t.Method("WatchVideoClick", &CoinsClaimPopHandler::WatchVideoClick);
}

namespace {

// Feeds both the "+" label and the payout, so the offer and the payment come from one setting.
// Without an AdManager it is 0.
int ExtraVideoCoins() {
  AdManager* ads = AdManager::instance.get();
  return ads ? ads->RewardToWatchAnotherVideo : 0;
}

}  // namespace

void CoinsClaimPopHandler::Created() {
  instance = this;
  object().SetActive(false);
}

std::string CoinsClaimPopHandler::ThankYouText(AdManager::RewardDescType type) {
  switch (type) {
    case AdManager::RewardDescType::WatchVideo: return "Thank you for Watching!";
    case AdManager::RewardDescType::Sharing: return "Thank you for Sharing!";
    case AdManager::RewardDescType::Rating: return "Thank you for Rating!";
    // Other types give an empty line, which Open writes over the old text, the welcome gift
    // excepted.
    default: return "";
  }
}

std::string CoinsClaimPopHandler::RewardText(int coins) { return "Your reward " + std::to_string(coins) + " Coins"; }

void CoinsClaimPopHandler::Open(int coins, AdManager::RewardDescType rewardDescType) {
  object().SetActive(true);
  // The welcome gift keeps whatever line the popup already shows.
  if (Desc && rewardDescType != AdManager::RewardDescType::WelcomeGift) Desc->text = ThankYouText(rewardDescType);
  if (RewardDesc) RewardDesc->text = RewardText(coins);
  if (Videotext) Videotext->text = "+" + std::to_string(ExtraVideoCoins());
  if (Amounttext) {
    Amounttext->text = "0";
    eng::Handle<eng::Text> label = Amounttext;
    eng::Tween::Cancel(Amounttext->object());
    // The tween runs a fraction and multiplies it in double: 500 coins at 0.5 show 250. At 1 the
    // exact amount appears, even for totals a float could not hold. The delay equals the slide
    // time, so counting starts as the panel arrives.
    eng::Tween::Value(Amounttext->object(), 0.f, 1.f, kCountSeconds, [label, coins](float f) {
      if (label) label->text = std::to_string(std::llround(double(coins) * f));
    }).SetDelay(kSlideSeconds);
  }
  if (eng::Object* panel = PopUp.get()) {
    // Stops a slide left from an earlier opening, which would fight the new one over the position.
    eng::Tween::Cancel(*panel);
    panel->SetLocalPosition({0, 1000, 0});
    eng::Tween::MoveLocalY(*panel, 0, kSlideSeconds).SetEase(eng::Ease::spring);
  }
  if (eng::Object* close = CloseBtn.get()) {
    eng::Tween::Cancel(*close);
    close->SetLocalScale({0, 0, 1});
    eng::Tween::Scale(*close, {1, 1, 1}, kCloseGrowSeconds).SetDelay(kCloseDelay).SetEase(eng::Ease::spring);
  }
}

void CoinsClaimPopHandler::Close() { object().SetActive(false); }

void CoinsClaimPopHandler::WatchVideoClick() {
  // Forgets an earlier result, so that only this video can pay.
  Isvideowatched = false;
  AdManager::ShowRewardVideoFor(*this, [this](bool rewarded) { Isvideowatched = rewarded; });
}

void CoinsClaimPopHandler::Frame() {
  if (!Isvideowatched) return;
  // Lowered before paying, so one video pays once and not in every following frame.
  Isvideowatched = false;
  int coins = ExtraVideoCoins();
  // Without a rewards handler the coins go straight to the store, so a watched video is still
  // paid.
  if (RewardCallbacksHandler* rewards = RewardCallbacksHandler::instance.get())
    rewards->AddCoins(coins, AdManager::RewardDescType::WatchVideo, AdManager::RewardType::WatchVideoAgain);
  else
    StoreManager::ADDCOINS(coins);
  AdManager::ShowToast(std::to_string(coins) + " coins added successfully");
  Close();
  AdManager::ShowToast(std::to_string(coins) + " Coins added successfully");
}
