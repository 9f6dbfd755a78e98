/*
 * Runs the in-level overlay: it fills in the level number and stored keys at the start, then
 * answers button presses and the hero's win or death. A win starts a timed routine that shows the
 * stars and then opens the complete page, with a second routine beside it when a key is earned.
 * Keycount is the shared state: it is loaded from the prefs, raised on a win, written back and
 * drawn by Showkeys.
 */
#include "game/level/IngameUIhandler.h"

#include <algorithm>
#include <string>

#include "engine/core/FieldTypes.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/prefs/Prefs.h"
#include "engine/tween/Tween.h"
#include "game/core/Settingspagehandler.h"
#include "game/core/SoundManager.h"
#include "game/core/StoreManager.h"
#include "game/level/Levelcompletehandler.h"
#include "game/level/Levelfailhandler.h"
#include "game/level/Levelshandler.h"
#include "game/level/Playercontroller.h"
#include "game/level/SkipLevel.h"
#include "game/session/AdManager.h"

PE_COMPONENT(IngameUIhandler, eng::Component) {
  t.Field("SkipButton", &IngameUIhandler::SkipButton);
  t.Field("KeySpawn", &IngameUIhandler::KeySpawn);
  t.Field("Allkeys", &IngameUIhandler::Allkeys);
  t.Field("Keycount", &IngameUIhandler::Keycount);
  t.Field("Allstars", &IngameUIhandler::Allstars);
  t.Field("Currentlevelnumbertext", &IngameUIhandler::Currentlevelnumbertext);
  t.Method("Skiplevel", &IngameUIhandler::Skiplevel);
  t.Method("ResetGame", &IngameUIhandler::ResetGame);
  t.Method("Showsettingspage", &IngameUIhandler::Showsettingspage);
  t.Method("Showupgradepage", &IngameUIhandler::Showupgradepage);
  t.Method("Showkeys", &IngameUIhandler::Showkeys);
  t.Method("ShowLevelCompletePage", &IngameUIhandler::ShowLevelCompletePage);
  // The hazards' kill hook schedules this method by its string name, so the entry and that string
  // must stay the same.
  t.Method("ShowLevelFailPage", &IngameUIhandler::ShowLevelFailPage);
  t.Method("Showstars", &IngameUIhandler::Showstars);
}

namespace {

void PlayParticlesBelow(eng::Object& o) {
  if (auto* particles = o.GetComponentInChildren<eng::ParticleSystem>(true)) particles->Play();
}

}  // namespace

void IngameUIhandler::Created() { _instance = this; }

void IngameUIhandler::Started() {
  // The level being played: the stored number unless it lies outside the levels, where the
  // level handler has fallen back to the nearest one.
  int level = Levelshandler::Obj ? Levelshandler::Levelnumber : StoreManager::Totallevelsunlocked();
  if (Currentlevelnumbertext) Currentlevelnumbertext->text = "Level " + std::to_string(level);
  if (SoundManager* sound = SoundManager::Obj.get()) sound->PlayBgSound(sound->InGame, true);
  // A stored count wins over the one set in the scene and is held to 0 to 3; with nothing stored
  // yet, the scene's count becomes the stored one.
  if (eng::prefs().HasKey(StoreManager::KEYS))
    Keycount = std::clamp(eng::prefs().GetInt(StoreManager::KEYS), 0, kMaxKeys);
  else
    eng::prefs().SetInt(StoreManager::KEYS, Keycount);
  Showkeys();
  if (Levelcompletehandler::IsLastLevel() && SkipButton) SkipButton->SetActive(false);
  if (AdManager* ads = AdManager::instance.get()) ads->RunActions(AdManager::InGame, Levelshandler::Levelnumber, 0);
}

void IngameUIhandler::Frame() {
  if (!Isskiplevel) return;
  // Cleared before the page opens, so one earned video opens it once.
  Isskiplevel = false;
  if (SkipLevel* skip = SkipLevel::Instance()) skip->Open();
}

void IngameUIhandler::Skiplevel() {
  // Drops a grant left from before, so the flag can only come from the request made next.
  Isskiplevel = false;
  AdManager::ShowRewardVideoFor(*this, [this](bool rewarded) {
    if (rewarded) Isskiplevel = true;
  });
}

// Changes neither Levelnumber nor the stored progress itself before loading the level scene again.
void IngameUIhandler::ResetGame() {
  Levelcompletehandler::LoadLevelScene();
  if (AdManager* ads = AdManager::instance.get()) ads->RunActions(AdManager::LF, Levelshandler::Levelnumber, 0);
}

void IngameUIhandler::Showsettingspage() {
  if (Settingspagehandler* page = Settingspagehandler::Instance()) page->Open();
}

// The roster page lets the hero walk on when it closes.
void IngameUIhandler::Showupgradepage() {
  if (OpenUpgradePage) OpenUpgradePage();
  if (Playercontroller* hero = Playercontroller::Obj.get()) hero->Movetonextpoint = false;
}

void IngameUIhandler::Showkeys() {
  // Every icon goes off first, so slots also empty when the count has dropped. The lit number is
  // then capped by the icons there are.
  for (auto& key : Allkeys)
    if (key) key->object().SetActive(false);
  int shown = std::min(Keycount, int(Allkeys.size()));
  for (int i = 0; i < shown; ++i)
    if (Allkeys[i]) Allkeys[i]->object().SetActive(true);
}

void IngameUIhandler::ShowLevelCompletePage() {
  StartRoutine(ShowStarsAndComplete());
  // Only multiples of 3 earn a key: level 6 does, level 7 stops here.
  if (Levelshandler::Levelnumber % kKeyEveryLevels != 0) return;
  ++Keycount;
  // Tested before the clamp, so a player already holding 3 reaches 4, sees no flying key and goes
  // back to 3.
  if (Keycount >= 1 && Keycount <= kMaxKeys) StartRoutine(ShowKeyEffect());
  Keycount = std::clamp(Keycount, 0, kMaxKeys);
  eng::prefs().SetInt(StoreManager::KEYS, Keycount);
}

void IngameUIhandler::ShowLevelFailPage() {
  if (Levelfailhandler* page = Levelfailhandler::Instance()) page->Open();
}

void IngameUIhandler::Showstars(int i) {
  // A missing star is skipped, so the win sequence can count to three on an overlay with fewer.
  if (i < 0 || i >= int(Allstars.size()) || !Allstars[i]) return;
  eng::Object& star = Allstars[i]->object();
  star.SetActive(true);
  PlayParticlesBelow(star);
  eng::Tween::PunchScale(star, {3, 3, 0}, 0.5f).SetEase(eng::Ease::punch);
  if (SoundManager* sound = SoundManager::Obj.get()) sound->PlayOtherSound(sound->StarClip(i), false, 1);
}

// Each star is followed by its own 0.5 s wait, the last one included, so the complete page opens
// about 1.5 s after the win.
eng::Routine IngameUIhandler::ShowStarsAndComplete() {
  for (int i = 0; i < 3; ++i) {
    Showstars(i);
    co_await eng::WaitSeconds{kStarInterval};
  }
  if (Levelcompletehandler* page = Levelcompletehandler::Instance()) page->Open();
}

eng::Routine IngameUIhandler::ShowKeyEffect() {
  eng::Object* key = KeySpawn.get();
  if (!key) co_return;
  key->SetActive(true);
  co_await eng::WaitSeconds{kKeyShowDelay};
  // The key may have gone during the wait. The raw pointer cannot show that, so the handle is
  // tested again before the pointer is used.
  if (!KeySpawn) co_return;
  PlayParticlesBelow(*key);
  // Keycount already includes the new key: going from 1 to 2 keys gives slot 1, the second icon.
  int slot = Keycount - 1;
  if (slot >= 0 && slot < int(Allkeys.size()) && Allkeys[slot])
    eng::Tween::Move(*key, Allkeys[slot]->object().position(), kKeyFlySeconds).SetEase(eng::Ease::easeInSine);
  // Shrinks for as long as the flight lasts, so the key vanishes just as it reaches its slot.
  eng::Tween::Scale(*key, {0, 0, key->localScale().z}, kKeyFlySeconds).SetEase(eng::Ease::easeInSine);
  co_await eng::WaitSeconds{kKeyFlySeconds};
  if (KeySpawn) KeySpawn->SetActive(false);
  if (SoundManager* sound = SoundManager::Obj.get()) sound->PlayOtherSound(sound->Coins, false, 1);
  // Drawn last, so the slot lights up when the key lands and not when it is awarded.
  Showkeys();
}
