/*
 * Runs the page shown after a win: it pays the level award, brings in stars and buttons over time,
 * and leads on to the next level, a boss fight, a retry or a fresh start. Activating the object
 * runs Setup, which draws everything that depends on the level number; Open then adds the award,
 * sounds and timed steps. Levelnumber must stay on the finished level until a button is pressed,
 * since only then is progress stored and the number moved on. Each way out loads or hands over
 * first and reports the new level through Leave.
 */
#include "game/level/Levelcompletehandler.h"

#include <algorithm>
#include <string>

#include "engine/core/Activation.h"
#include "engine/core/FieldTypes.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/prefs/Prefs.h"
#include "engine/tween/Tween.h"
#include "game/core/LoadingPage.h"
#include "game/core/SoundManager.h"
#include "game/core/StoreManager.h"
#include "game/level/IngameUIhandler.h"
#include "game/level/Levelshandler.h"
#include "game/session/AdManager.h"

PE_COMPONENT(Levelcompletehandler, eng::Component) {
  t.Field("Nextbutton", &Levelcompletehandler::Nextbutton);
  t.Field("Bossfightbutton", &Levelcompletehandler::Bossfightbutton);
  t.Field("ChestBoxButton", &Levelcompletehandler::ChestBoxButton);
  t.Field("WatchVideoBtn", &Levelcompletehandler::WatchVideoBtn);
  t.Field("Effect", &Levelcompletehandler::Effect);
  t.Field("ChestBoxImg", &Levelcompletehandler::ChestBoxImg);
  t.Field("MiniVideo", &Levelcompletehandler::MiniVideo);
  t.Field("CongratulationsPage", &Levelcompletehandler::CongratulationsPage);
  t.Field("Completedimg", &Levelcompletehandler::Completedimg);
  t.Field("Pendingimg", &Levelcompletehandler::Pendingimg);
  t.Field("Nextlevelimg", &Levelcompletehandler::Nextlevelimg);
  t.Field("Alllevelimgs", &Levelcompletehandler::Alllevelimgs);
  t.Field("Levelnumbertext", &Levelcompletehandler::Levelnumbertext);
  t.Field("Rewardtext", &Levelcompletehandler::Rewardtext);
  t.Field("AllStars", &Levelcompletehandler::AllStars);
  t.Field("FillBar", &Levelcompletehandler::FillBar);
  t.Field("AllButtons", &Levelcompletehandler::AllButtons);
  t.Field("Availablecoinstext", &Levelcompletehandler::Availablecoinstext);
  t.Field("PopUp", &Levelcompletehandler::PopUp);
  t.Field("Growbuttons", &Levelcompletehandler::Growbuttons);
  t.Field("Growdelay", &Levelcompletehandler::Growdelay);
  t.Method("Open", &Levelcompletehandler::Open);
  t.Method("Close", &Levelcompletehandler::Close);
  t.Method("Checkavailablecoins", &Levelcompletehandler::Checkavailablecoins);
  t.Method("Checkchestboxstatus", &Levelcompletehandler::Checkchestboxstatus);
  t.Method("ShowMiniAd", &Levelcompletehandler::ShowMiniAd);
  t.Method("RandomTween", &Levelcompletehandler::RandomTween);
  t.Method("CheckNewCharacterUlock", &Levelcompletehandler::CheckNewCharacterUlock);
  t.Method("Nextbuttonfunc", &Levelcompletehandler::Nextbuttonfunc);
  t.Method("Bossfightbuttonfunc", &Levelcompletehandler::Bossfightbuttonfunc);
  t.Method("Retrybuttonfunc", &Levelcompletehandler::Retrybuttonfunc);
  t.Method("MoreGamesbuttonfunc", &Levelcompletehandler::MoreGamesbuttonfunc);
  t.Method("ResetLevel", &Levelcompletehandler::ResetLevel);
  t.Method("OpenChestBox", &Levelcompletehandler::OpenChestBox);
  t.Method("Watchvideofunc", &Levelcompletehandler::Watchvideofunc);
}

namespace {

int StoredKeys() { return eng::prefs().GetInt(StoreManager::KEYS, 0); }

void ReportPage(int page, int level) {
  if (AdManager* ads = AdManager::instance.get()) ads->RunActions(page, level, 0);
}

}  // namespace

// Without a level handler the number of levels is unknown and the answer is false.
bool Levelcompletehandler::IsLastLevel() {
  return Levelshandler::Obj && Levelshandler::Levelnumber >= Levelshandler::Obj->NumberOfLevels();
}

// After the last level the way on is level 1, as the congratulations panel says. The store
// then holds one past the last level (every level passed), which the level handler plays as
// level 1; on that round the furthest level is counted from level 1 again, so each level passed
// raises the store and the next load and a relaunch go on from there.
void Levelcompletehandler::Unlocknextlevel(int n) {
  Levelshandler* levels = Levelshandler::Obj.get();
  int count = levels ? levels->NumberOfLevels() : 0;
  int stored = StoreManager::Totallevelsunlocked();
  int furthest = count > 0 ? Levelshandler::LevelToPlay(stored, count) : stored;
  // Replaying an old level must not lower the store: with 4 stored, passing 2 leaves it at 4. With
  // 10 levels and 11 stored, the furthest level is 1, so passing level 1 stores 2.
  if (n >= furthest) StoreManager::SetTotallevelsunlocked(n + 1);
  // With 10 levels, 10 leads to 1 and 9 to 10. With no handler the count is 0 and the number
  // simply rises.
  Levelshandler::Levelnumber = count > 0 && n >= count ? 1 : n + 1;
}

// Callers settle Levelnumber before this call. The scene name has to be set before Gotolevel, and
// with no loading page nothing is loaded.
void Levelcompletehandler::LoadLevelScene() {
  LoadingPage::Levelname = "Game";
  if (LoadingPage* page = LoadingPage::Instance()) {
    page->Open();
    page->Gotolevel();
  }
}

void Levelcompletehandler::SlideIn(eng::Object* panel,
                                   const std::vector<eng::Handle<eng::Object>>& buttons, float delay) {
  if (panel) {
    // A tween still running from an earlier opening would pull against the new one, so it is
    // cancelled before the start position is set.
    eng::Tween::Cancel(*panel);
    panel->SetLocalPosition({0, 1000, 0});
    eng::Tween::MoveLocalY(*panel, 0, 0.4f).SetEase(eng::Ease::spring);
  }
  for (const auto& b : buttons) {
    eng::Object* button = b.get();
    if (!button) continue;
    eng::Tween::Cancel(*button);
    // Only x and y start at zero; z stays at 1 throughout.
    button->SetLocalScale({0, 0, 1});
    eng::Tween::Scale(*button, {1, 1, 1}, 0.5f).SetDelay(delay).SetEase(eng::Ease::spring);
  }
}

// The instance is registered before the object hides itself, so the overlay can still find the
// page and open it.
void Levelcompletehandler::Created() {
  _instance = this;
  object().SetActive(false);
  eng::SetActive(CongratulationsPage, false);
}

void Levelcompletehandler::Enabled() { Setup(); }

void Levelcompletehandler::Frame() {
  if (!Isvideowatched) return;
  // Cleared before paying, so each watched video pays once. The coins are added here and not in
  // the video's callback, which only sets the flag.
  Isvideowatched = false;
  StoreManager::ADDCOINS(kVideoReward);
  Checkavailablecoins();
}

void Levelcompletehandler::Setup() {
  int n = Levelshandler::Levelnumber;
  int m = n % kGroupSize;
  eng::SetActive(Nextbutton, false);
  eng::SetActive(Bossfightbutton, false);
  // The boss button takes the place of the next button on the level just before a multiple of
  // kGroupSize. Exactly one of the two shows.
  if (n >= 1 && (n + 1) % kGroupSize == 0)
    eng::SetActive(Bossfightbutton, true);
  else
    eng::SetActive(Nextbutton, true);
  if (FillBar) FillBar->SetFillAmount(float(m) * 0.25f);
  Checkchestboxstatus();

  for (auto& img : Alllevelimgs)
    if (img) img->sprite = Pendingimg;
  int stages = int(Alllevelimgs.size());
  // A remainder of 0 means a group has just been finished, so up to four images count as
  // completed. A remainder of 2 marks images 0 and 1 completed and image 2 as next.
  int completed = m == 0 ? 4 : m;
  for (int i = 0; i < std::min(completed, stages); ++i)
    if (Alllevelimgs[i]) Alllevelimgs[i]->sprite = Completedimg;
  if (m != 0 && m <= 3 && m < stages && Alllevelimgs[m]) Alllevelimgs[m]->sprite = Nextlevelimg;

  if (Levelnumbertext) Levelnumbertext->text = "LEVEL " + std::to_string(n);
  if (Rewardtext) Rewardtext->text = std::to_string(kVideoReward);
  Checkavailablecoins();
}

void Levelcompletehandler::Open() {
  int n = Levelshandler::Levelnumber;
  // Activation runs Enabled and so Setup, which the steps below build on.
  object().SetActive(true);
  HideHudSkipButton();
  eng::SetActive(CongratulationsPage, IsLastLevel());
  // The page is cleared only if there is a panel to take its place; without one the usual buttons
  // stay usable on the last level.
  ShowCongratulationsAlone(IsLastLevel() && CongratulationsPage);
  StoreManager::ADDCOINS(kLevelAward);
  // Setup wrote the coin text before the award was added, so it is refreshed.
  Checkavailablecoins();
  if (SoundManager* sound = SoundManager::Obj.get()) sound->PlayBgSound(sound->Lc, false);
  // The stars come in one by one each time the page opens.
  for (auto& star : AllStars) eng::SetActive(star, false);
  // Off until ShowStars turns it on a second later, so the effect starts with the stars.
  eng::SetActive(Effect, false);
  StartRoutine(ShowStars());
  ReportPage(AdManager::LCPage, n);
  // A stored count above three (from an older game) still opens the round, which spends three.
  if (StoredKeys() >= 3)
    eng::SetActive(ChestBoxButton, true);
  else
    Invoke("RandomTween", 3);
  Invoke("ShowMiniAd", 1);
  // Opening the page twice must leave one pending reveal, not two.
  CancelInvoke("CheckNewCharacterUlock");
  Invoke("CheckNewCharacterUlock", 2);
  SlideIn(PopUp.get(), Growbuttons, Growdelay);
}

// The level is over once an end page covers it: the HUD's skip button, dimmed under the page,
// would only sit behind the page's own bottom row (the social button, the fail page's skip).
void Levelcompletehandler::HideHudSkipButton() {
  if (IngameUIhandler* hud = IngameUIhandler::Instance(); hud && hud->SkipButton) hud->SkipButton->SetActive(false);
}

// A reveal still to come would open over the next level's loading page.
void Levelcompletehandler::Close() {
  CancelInvoke("CheckNewCharacterUlock");
  // Brings back what the panel had hidden, so the next opening starts from the full page.
  ShowCongratulationsAlone(false);
  object().SetActive(false);
}

// After the last level the congratulations panel is the page: the rest of it (its panel with the
// next, retry and video buttons, the social row) goes away while it shows, so nothing sticks out
// below it or can be pressed through it. The coin count stays.
void Levelcompletehandler::ShowCongratulationsAlone(bool alone) {
  if (!alone) {
    // Only objects recorded as hidden by this method come back; those that were already off stay
    // off.
    for (auto& hidden : hiddenForCongratulations_) eng::SetActive(hidden, true);
    hiddenForCongratulations_.clear();
    return;
  }
  const eng::Object* coins = Availablecoinstext ? &Availablecoinstext->object() : nullptr;
  for (const auto& child : object().children()) {
    eng::Object* c = child.get();
    // Skipping inactive children keeps them off the list, and so from being switched on at the
    // restore.
    if (!c || c == CongratulationsPage.get() || !c->activeSelf()) continue;
    bool holdsCoins = false;
    // Walks up from the coin text through its parents; if the child is met on the way, it holds
    // the text and must stay visible.
    for (const eng::Object* o = coins; o && !holdsCoins; o = o->parent()) holdsCoins = o == c;
    if (holdsCoins) continue;
    c->SetActive(false);
    hiddenForCongratulations_.push_back(eng::Handle<eng::Object>(c));
  }
}

void Levelcompletehandler::Checkavailablecoins() {
  if (Availablecoinstext) Availablecoinstext->text = std::to_string(StoreManager::GET_COINS());
}

// This only ever hides the chest button; showing it is left to Open.
void Levelcompletehandler::Checkchestboxstatus() {
  if (StoredKeys() < 3) eng::SetActive(ChestBoxButton, false);
  if (!ChestBoxImg) return;
  ChestBoxImg->SetFillAmount(0);
  // Two keys fill two thirds of the box; a stored count of 5 is held at full.
  ChestBoxImg->SetFillAmount(std::clamp(float(StoredKeys()) / 3.f, 0.f, 1.f));
}

// Waits one second, then brings in the stars half a second apart. A missing star is passed over
// without a wait.
eng::Routine Levelcompletehandler::ShowStars() {
  co_await eng::WaitSeconds{1};
  eng::SetActive(Effect, true);
  if (WatchVideoBtn)
    if (auto* anim = WatchVideoBtn->GetComponent<eng::Animator>()) anim->SetEnabled(true);
  for (int i = 0; i < int(AllStars.size()); ++i) {
    if (!AllStars[i]) continue;
    AllStars[i]->SetActive(true);
    if (SoundManager* sound = SoundManager::Obj.get()) sound->PlayOtherSound(sound->StarClip(i), false, 1);
    co_await eng::WaitSeconds{0.5f};
    // The star may have gone during the wait, so its handle is tested again.
    if (!AllStars[i]) continue;
    if (auto* particles = AllStars[i]->GetComponentInChildren<eng::ParticleSystem>(true)) particles->Play();
  }
}

void Levelcompletehandler::ShowMiniAd() { eng::SetActive(MiniVideo, true); }

void Levelcompletehandler::RandomTween() {
  // Drawing until an active button comes up is the same as drawing among the active ones.
  std::vector<eng::Animator*> shown;
  for (auto& anim : AllButtons)
    if (anim && anim->object().activeInHierarchy()) shown.push_back(anim.get());
  if (shown.empty()) return;
  // The index relies on Range leaving out its upper bound. With nothing active the method has
  // already returned, so the range is not empty.
  shown[size_t(eng::Random::Of(world()).Range(0, int(shown.size())))]->SetEnabled(true);
}

void Levelcompletehandler::CheckNewCharacterUlock() {
  // The level number is read when the delay ends, not when the call was scheduled, which is one
  // more reason for Close to cancel it: by then the number may have moved on.
  if (Levelshandler::Levelnumber % kGroupSize != 0) return;
  if (OpenNewCharacterReveal) OpenNewCharacterReveal();
}

// Takes the level that will be played next, so callers change Levelnumber before they call this.
void Levelcompletehandler::Leave(int levelAfter) {
  Close();
  ReportPage(AdManager::LC, levelAfter);
}

void Levelcompletehandler::Nextbuttonfunc() {
  // The ad manager may run the step later, when this page could be gone. The handle lets the
  // progress and the load go ahead while the page's own part is skipped.
  eng::Handle<Levelcompletehandler> self(this);
  auto next = [self] {
    Unlocknextlevel(Levelshandler::Levelnumber);
    LoadLevelScene();
    if (self) self->Leave(Levelshandler::Levelnumber);
  };
  if (AdManager* ads = AdManager::instance.get())
    ads->CheckUpgradeUnlockPopup(Levelshandler::Levelnumber, next);
  else
    next();
}

// The boss-fight card loads the next level by itself when it is done.
void Levelcompletehandler::Bossfightbuttonfunc() {
  // With no boss-fight card the button acts as the next button, so the player is not stuck.
  if (!OpenBossFight) {
    Nextbuttonfunc();
    return;
  }
  eng::Handle<Levelcompletehandler> self(this);
  auto boss = [self] {
    Unlocknextlevel(Levelshandler::Levelnumber);
    // The page closes before the card opens, so the two do not overlap.
    if (self) self->Leave(Levelshandler::Levelnumber);
    // Tested again because the step may run later than the check at the top.
    if (OpenBossFight) OpenBossFight();
  };
  if (AdManager* ads = AdManager::instance.get())
    ads->CheckUpgradeUnlockPopup(Levelshandler::Levelnumber, boss);
  else
    boss();
}

// Skips Unlocknextlevel, so the level number and the store stay as they are and the same level is
// loaded.
void Levelcompletehandler::Retrybuttonfunc() {
  eng::Handle<Levelcompletehandler> self(this);
  auto retry = [self] {
    LoadLevelScene();
    if (self) self->Leave(Levelshandler::Levelnumber);
  };
  if (AdManager* ads = AdManager::instance.get())
    ads->CheckUpgradeUnlockPopup(Levelshandler::Levelnumber, retry);
  else
    retry();
}

void Levelcompletehandler::ResetLevel() {
  eng::Handle<Levelcompletehandler> self(this);
  auto restart = [self] {
    Levelshandler::Levelnumber = 1;
    // Written directly, since Unlocknextlevel would never lower the stored progress to 1.
    StoreManager::SetTotallevelsunlocked(1);
    LoadLevelScene();
    // The restart is already under way here; without the page only its own closing and report are
    // left out.
    if (!self) return;
    eng::SetActive(self->CongratulationsPage, false);
    self->Leave(1);
  };
  if (AdManager* ads = AdManager::instance.get())
    ads->CheckUpgradeUnlockPopup(Levelshandler::Levelnumber, restart);
  else
    restart();
}

void Levelcompletehandler::OpenChestBox() {
  // Asks the store again instead of trusting that the button is hidden. No keys are taken here, as
  // the round spends them.
  if (StoredKeys() < 3 || !OpenChestRound) return;
  OpenChestRound();
}

void Levelcompletehandler::Watchvideofunc() {
  // Clears an older grant, so only the video asked for next can lead Frame to pay.
  Isvideowatched = false;
  AdManager::ShowRewardVideoFor(*this, [this](bool rewarded) {
    if (rewarded) Isvideowatched = true;
  });
}

void Levelcompletehandler::MoreGamesbuttonfunc() {
  if (AdManager* ads = AdManager::instance.get()) ads->ShowLCMoreGames();
}
