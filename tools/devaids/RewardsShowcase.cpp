/*
 * Plays a timed tour of the reward popups by calling its own methods by name. Started queues four
 * steps, and the last three each clear away the popup of the step before and then open their own.
 * A step skips a handler that does not exist, so the tour carries on in a scene that lacks some of
 * the popups.
 */
#include "tools/devaids/RewardsShowcase.h"

#include "engine/core/FieldTypes.h"
#include "game/rewards/CoinsClaimPopHandler.h"
#include "game/rewards/Dailyrewardscript.h"
#include "game/rewards/UnlockNewCharacter.h"
#include "game/rewards/Watchvideoupgradescript.h"
#include "game/session/AdManager.h"

// The names have to match those Started passes to Invoke.
PE_COMPONENT(RewardsShowcase, eng::Component) {
  t.Method("ShowReveal", &RewardsShowcase::ShowReveal);
  t.Method("ShowClaim", &RewardsShowcase::ShowClaim);
  t.Method("ShowDaily", &RewardsShowcase::ShowDaily);
  t.Method("ShowUpgrade", &RewardsShowcase::ShowUpgrade);
}

void RewardsShowcase::Started() {
  // With a stage of 5 the steps come at 0.2, 5, 10 and 15.
  Invoke("ShowReveal", 0.2f);
  Invoke("ShowClaim", kStage);
  Invoke("ShowDaily", 2 * kStage);
  Invoke("ShowUpgrade", 3 * kStage);
}

void RewardsShowcase::ShowReveal() {
  if (UnlockNewCharacter* reveal = UnlockNewCharacter::Instance()) reveal->Open();
}

void RewardsShowcase::ShowClaim() {
  // The routine is started on the ad manager, which therefore has to exist for the coins to be
  // added.
  if (UnlockNewCharacter* reveal = UnlockNewCharacter::Instance()) reveal->Close();
  if (AdManager* ads = AdManager::instance.get())
    ads->StartRoutine(ads->AddCoinsWithDelay(0.5f, 250, AdManager::RewardDescType::Rating));
}

void RewardsShowcase::ShowDaily() {
  if (CoinsClaimPopHandler* claim = CoinsClaimPopHandler::instance.get()) claim->Close();
  if (Dailyrewardscript* daily = Dailyrewardscript::Obj.get()) daily->EnableDailyrewardpopup();
}

void RewardsShowcase::ShowUpgrade() {
  // The daily popup is left by claiming its reward and not by a plain close.
  if (Dailyrewardscript* daily = Dailyrewardscript::Obj.get()) daily->ClaimRewardbuttonfunction();
  if (Watchvideoupgradescript* upgrade = Watchvideoupgradescript::Obj.get()) upgrade->EnableWatchvideoupgradepopup();
}
