/*
 * Runs the page that follows a failed level, from its hidden start to retry, skip or reward.
 * Creation registers the static handle and switches the object off, so the page stays out of sight
 * until Open activates it, changes the music, runs the page's ad actions and queues two delayed
 * effects. A skip video only raises a flag, which the next Frame turns into opening the skip page,
 * while a coin video pays inside its own callback.
 */
#include "game/level/Levelfailhandler.h"

#include <string>

#include "engine/core/FieldTypes.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/core/SoundManager.h"
#include "game/core/StoreManager.h"
#include "game/core/UpdateMyCoins.h"
#include "game/level/Levelcompletehandler.h"
#include "game/level/Levelshandler.h"
#include "game/level/SkipLevel.h"
#include "game/session/AdManager.h"

PE_COMPONENT(Levelfailhandler, eng::Component) {
  t.Field("AllButtons", &Levelfailhandler::AllButtons);
  t.Field("MiniVideo", &Levelfailhandler::MiniVideo);
  t.Field("SkipButton", &Levelfailhandler::SkipButton);
  t.Field("CoinsText", &Levelfailhandler::CoinsText);
  t.Field("PopUp", &Levelfailhandler::PopUp);
  t.Field("Growbuttons", &Levelfailhandler::Growbuttons);
  t.Field("Growdelay", &Levelfailhandler::Growdelay);
  t.Method("Open", &Levelfailhandler::Open);
  t.Method("Close", &Levelfailhandler::Close);
  t.Method("ShowMiniAd", &Levelfailhandler::ShowMiniAd);
  t.Method("RandomTween", &Levelfailhandler::RandomTween);
  t.Method("Retrybuttonfunc", &Levelfailhandler::Retrybuttonfunc);
  t.Method("Skiplevelbuttnonfunc", &Levelfailhandler::Skiplevelbuttnonfunc);
  t.Method("Watchvideofunc", &Levelfailhandler::Watchvideofunc);
}

void Levelfailhandler::Created() {
  _instance = this;
  object().SetActive(false);
}

void Levelfailhandler::Frame() {
  Isvideowatched = false;
  // The flag is lowered before the skip page opens, so one earned video opens it once.
  if (!Isskipelevel) return;
  Isskipelevel = false;
  if (SkipLevel* skip = SkipLevel::Instance()) skip->Open();
}

void Levelfailhandler::Open() {
  object().SetActive(true);
  Levelcompletehandler::HideHudSkipButton();
  if (SoundManager* sound = SoundManager::Obj.get()) sound->PlayBgSound(sound->LF, false);
  if (AdManager* ads = AdManager::instance.get())
    ads->RunActions(AdManager::LFPage, Levelshandler::Levelnumber, 0);
  // Both calls go by name and match the Method entries above, so a rename has to change both
  // places. The mini video comes first, the button animation later.
  Invoke("RandomTween", 3);
  Invoke("ShowMiniAd", 1);
  // The last level has no following level to skip to.
  if (Levelcompletehandler::IsLastLevel() && SkipButton) SkipButton->SetActive(false);
  ShowCoins();
  Levelcompletehandler::SlideIn(PopUp.get(), Growbuttons, Growdelay);
}

void Levelfailhandler::Close() { object().SetActive(false); }

void Levelfailhandler::ShowMiniAd() {
  if (MiniVideo) MiniVideo->SetActive(true);
}

// Any button of the list, shown or not.
void Levelfailhandler::RandomTween() {
  if (AllButtons.empty()) return;
  // The size itself is the upper bound, so the index relies on Range leaving it out: three buttons
  // give 0, 1 or 2.
  int pick = eng::Random::Of(world()).Range(0, int(AllButtons.size()));
  if (eng::Animator* anim = AllButtons[size_t(pick)].get()) anim->SetEnabled(true);
}

void Levelfailhandler::Retrybuttonfunc() {
  // Captures nothing, so the ad manager can run it without depending on this page.
  auto retry = [] {
    Levelcompletehandler::LoadLevelScene();
    if (AdManager* ads = AdManager::instance.get())
      ads->RunActions(AdManager::LF, Levelshandler::Levelnumber, 0);
  };
  if (AdManager* ads = AdManager::instance.get())
    ads->CheckUpgradeUnlockPopup(Levelshandler::Levelnumber, retry);
  else
    retry();
}

void Levelfailhandler::Skiplevelbuttnonfunc() {
  // Cleared first, so that only the outcome of the video about to start can raise it.
  Isskipelevel = false;
  AdManager::ShowRewardVideoFor(*this, [this](bool rewarded) {
    if (rewarded) Isskipelevel = true;
  });
}

void Levelfailhandler::Watchvideofunc() {
  Isvideowatched = false;
  AdManager::ShowRewardVideoFor(*this, [this](bool rewarded) { OnCoinVideo(rewarded); });
}

void Levelfailhandler::OnCoinVideo(bool rewarded) {
  if (!rewarded) return;
  Isvideowatched = true;
  // The coins are stored before either label is refreshed, because ShowCoins reads the stored
  // balance.
  StoreManager::ADDCOINS(kVideoReward);
  if (UpdateMyCoins* label = UpdateMyCoins::Obj.get()) label->UpdateCoins();
  ShowCoins();
}

void Levelfailhandler::ShowCoins() {
  if (CoinsText) CoinsText->text = std::to_string(StoreManager::GET_COINS());
}
