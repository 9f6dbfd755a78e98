/*
 * Runs a timed card: opening it queues the title at 0.1 s, the effect at 0.5 s and the move to the
 * next level at 2 s. The card hides itself on creation and waits for
 * Levelcompletehandler::OpenBossFight, which it points at its own Open. The timer and a tap share
 * one continue handler, which loads the level and closes the card.
 */
#include "game/rewards/Bossfighthandler.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Activation.h"
#include "engine/core/FieldTypes.h"
#include "engine/tween/Tween.h"
#include "game/core/StoreManager.h"
#include "game/core/StoredSwitches.h"
#include "game/level/Levelcompletehandler.h"

PE_COMPONENT(Bossfighthandler, eng::Component) {
  t.Field("BossFight", &Bossfighthandler::BossFight);
  t.Field("Crab", &Bossfighthandler::Crab);
  t.Field("Effect", &Bossfighthandler::Effect);
  t.Field("Availablecoinstext", &Bossfighthandler::Availablecoinstext);
  t.Field("Titlesound", &Bossfighthandler::Titlesound);
  t.Field("Effectsound", &Bossfighthandler::Effectsound);
  // Invoke and CancelInvoke below pass these same strings, so a renamed method needs its string
  // changed in both places.
  t.Method("Open", &Bossfighthandler::Open);
  t.Method("Taptocontinuebuttonfunc", &Bossfighthandler::Taptocontinuebuttonfunc);
  t.Method("ShowTitle", &Bossfighthandler::ShowTitle);
  t.Method("ShowEffect", &Bossfighthandler::ShowEffect);
  t.Method("Close", &Bossfighthandler::Close);
  t.Method("Retrybuttonfunc", &Bossfighthandler::Retrybuttonfunc);
}

void Bossfighthandler::Created() {
  _instance = this;
  Levelcompletehandler::OpenBossFight = [this] { Open(); };
  object().SetActive(false);
  if (Availablecoinstext) Availablecoinstext->text = std::to_string(StoreManager::GET_COINS());
}

void Bossfighthandler::Destroyed() {
  // The hook captures this object, so it must not outlive it. The check keeps the hook of a newer
  // card that has taken over _instance.
  if (_instance.get() == this) Levelcompletehandler::OpenBossFight = nullptr;
}

void Bossfighthandler::Open() {
  object().SetActive(true);
  // Read again here because the balance may have changed since Created.
  if (Availablecoinstext) Availablecoinstext->text = std::to_string(StoreManager::GET_COINS());
  Invoke("ShowTitle", kTitleDelay);
  Invoke("ShowEffect", kEffectDelay);
  Invoke("Taptocontinuebuttonfunc", kContinueDelay);
}

// The title slams in from large and the boss drops in, so the card lands as an event.
void Bossfighthandler::ShowTitle() {
  PlayEffect(Titlesound);
  if (eng::Object* title = BossFight.get()) {
    title->SetActive(true);
    eng::Tween::Cancel(*title);
    title->SetLocalScale({2.4f, 2.4f, 1});
    eng::Tween::Scale(*title, {1, 1, 1}, 0.35f).SetEase(eng::Ease::easeOutBack);
  }
  if (eng::Object* crab = Crab.get()) {
    crab->SetActive(true);
    eng::Tween::Cancel(*crab);
    // The resting place is read before the jump: a boss resting at y 100 starts at 1000 and drops
    // back to 100.
    eng::Vec3 at = crab->localPosition();
    crab->SetLocalPosition({at.x, at.y + 900, at.z});
    eng::Tween::MoveLocalY(*crab, at.y, 0.45f).SetEase(eng::Ease::easeOutBack);
  }
}

void Bossfighthandler::ShowEffect() {
  PlayEffect(Effectsound);
  if (eng::Object* effect = Effect.get()) {
    effect->SetActive(true);
    eng::Tween::Cancel(*effect);
    effect->SetLocalScale({0.3f, 0.3f, 1});
    eng::Tween::Scale(*effect, {1, 1, 1}, 0.4f).SetEase(eng::Ease::easeOutBack);
  }
}

void Bossfighthandler::Taptocontinuebuttonfunc() {
  // A tap before the 2 s are up would otherwise leave the timer to fire later.
  CancelInvoke("Taptocontinuebuttonfunc");
  // A closed card ignores a further call, so the level is not loaded a second time.
  if (!object().activeSelf()) return;
  Levelcompletehandler::LoadLevelScene();
  Close();
}

void Bossfighthandler::Close() { object().SetActive(false); }

// The card has no way back: a boss level is already won when it shows.
void Bossfighthandler::Retrybuttonfunc() {}

void Bossfighthandler::PlayEffect(const eng::AudioClip* clip) {
  if (!clip || !StoredSwitches::GetSound()) return;
  if (auto* source = GetComponent<eng::AudioSource>()) source->PlayOneShot(clip);
}
