/*
 * Opens a reveal popup with a randomly picked character picture and, a moment later, starts the
 * next button's animation. The level-complete page opens it through a function slot filled in
 * Created; the player leaves either to the upgrade page or back to the page beneath.
 */
#include "game/rewards/UnlockNewCharacter.h"


#include "engine/core/FieldTypes.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "game/level/Levelcompletehandler.h"
#include "game/rewards/Upgradepagehandler.h"

PE_COMPONENT(UnlockNewCharacter, eng::Component) {
  t.Field("Character", &UnlockNewCharacter::Character);
  t.Field("UnlockCharImage", &UnlockNewCharacter::UnlockCharImage);
  t.Field("NextButton", &UnlockNewCharacter::NextButton);
  t.Field("PopUp", &UnlockNewCharacter::PopUp);
  t.Method("Open", &UnlockNewCharacter::Open);
  t.Method("ShowUpgrade", &UnlockNewCharacter::ShowUpgrade);
  t.Method("ShowLevelComplete", &UnlockNewCharacter::ShowLevelComplete);
  t.Method("Close", &UnlockNewCharacter::Close);
  t.Method("StarNextButtonTween", &UnlockNewCharacter::StarNextButtonTween);
}

void UnlockNewCharacter::Created() {
  _instance = this;
  Levelcompletehandler::OpenNewCharacterReveal = [this] { Open(); };
  object().SetActive(false);
}

void UnlockNewCharacter::Destroyed() {
  // A replaced instance must leave the slot alone, since by then it belongs to the newer one.
  if (_instance.get() == this) Levelcompletehandler::OpenNewCharacterReveal = nullptr;
}

void UnlockNewCharacter::Open() {
  int count = int(UnlockCharImage.size());
  // With no pictures the index stays 0 and the sprite below is left as it was.
  Index = count > 0 ? eng::Random::Of(world()).Range(0, count) : 0;
  object().SetActive(true);
  if (Character && count > 0) Character->sprite = UnlockCharImage[size_t(Index)];
  if (NextButton) NextButton->SetEnabled(false);
  if (eng::Object* panel = PopUp.get()) {
    eng::Tween::Cancel(*panel);
    panel->SetLocalPosition({0, 1000, 0});
    eng::Tween::MoveLocalY(*panel, 0, 0.4f).SetEase(eng::Ease::spring);
  }
  // Drops a start still pending from an earlier opening, so that reopening gives the full
  // one-second wait.
  CancelInvoke("StarNextButtonTween");
  Invoke("StarNextButtonTween", kNextButtonDelay);
}

void UnlockNewCharacter::StarNextButtonTween() {
  if (NextButton) NextButton->SetEnabled(true);
}

void UnlockNewCharacter::ShowUpgrade() {
  Close();
  if (Upgradepagehandler* page = Upgradepagehandler::Instance()) page->Open();
}

void UnlockNewCharacter::ShowLevelComplete() { Close(); }

void UnlockNewCharacter::Close() {
  // Without this the delayed call could still switch the animator on after the popup has closed.
  CancelInvoke("StarNextButtonTween");
  object().SetActive(false);
}
