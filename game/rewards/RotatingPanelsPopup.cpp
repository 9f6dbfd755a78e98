/*
 * Shows one panel per opening and lets the claim buttons grow in after a delay. OpenNextPanel
 * picks the panel and stores the following turn; AfterFrame then runs the timer and carries out a
 * watched video's action. Derived classes supply the storage key, the button policy and that
 * action, and their Created must call the one here.
 */
#include "game/rewards/RotatingPanelsPopup.h"

#include "engine/core/FieldTypes.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/tween/Tween.h"
#include "game/session/AdManager.h"

PE_COMPONENT(RotatingPanelsPopup, eng::Component) {
  t.Field("Rewardpopuptypes", &RotatingPanelsPopup::Rewardpopuptypes);
  t.Field("Allclaimsbuttons", &RotatingPanelsPopup::Allclaimsbuttons);
  t.Method("EnableAllcalimsbuttons", &RotatingPanelsPopup::EnableAllcalimsbuttons);
}

void RotatingPanelsPopup::Created() {
  Popuptype = eng::prefs().GetInt(PopupKey(), 0);
  // A stored turn past the panels (or below them) starts the round again.
  if (Popuptype < 0 || Popuptype >= int(Rewardpopuptypes.size())) Popuptype = 0;
  for (auto& panel : Rewardpopuptypes)
    if (panel) panel->SetActive(false);
  object().SetActive(false);
}

void RotatingPanelsPopup::Enabled() { Popupopened = true; }

void RotatingPanelsPopup::Disabled() { Popupopened = false; }

void RotatingPanelsPopup::OpenNextPanel() {
  object().SetActive(true);
  int count = int(Rewardpopuptypes.size());
  if (Popuptype < 0 || Popuptype >= count) Popuptype = 0;
  if (ResetsButtons())
    for (auto& panel : Rewardpopuptypes)
      if (panel) panel->SetActive(false);
  if (Popuptype < count)
    if (eng::Object* panel = Rewardpopuptypes[size_t(Popuptype)].get()) {
      panel->SetActive(true);
      eng::Tween::Cancel(*panel);
      panel->SetLocalPosition({0, 1000, 0});
      eng::Tween::MoveLocalY(*panel, 0, kSlideSeconds).SetEase(eng::Ease::spring);
    }
  for (auto& button : Allclaimsbuttons) {
    if (!button) continue;
    button->SetActive(false);
    if (ResetsButtons()) button->SetLocalScale({1, 1, 1});
  }
  // The turn is passed on at opening, not at claiming. With three panels, turn 1 stores 2, and
  // turn 2 wraps to 0.
  Popuptype = Popuptype + 1 >= count ? 0 : Popuptype + 1;
  eng::prefs().SetInt(PopupKey(), Popuptype);
  timervalue = 0;
  if (AdManager* ads = AdManager::instance.get()) ads->Sessionpopupopened = true;
}

void RotatingPanelsPopup::Hide() { object().SetActive(false); }

void RotatingPanelsPopup::AfterFrame() {
  if (videoWatched_) {
    videoWatched_ = false;
    OnWatchedVideo();
    return;
  }
  AdManager* ads = AdManager::instance.get();
  // The timer keeps its value while the menu ad is up, so the wait resumes instead of starting
  // over.
  if (ads && ads->IsMenuadloaded) return;
  if (!Popupopened) return;
  timervalue += world().time().deltaTime;
  if (timervalue < kRevealSeconds) return;
  EnableAllcalimsbuttons();
  timervalue = 0;
}

void RotatingPanelsPopup::EnableAllcalimsbuttons() {
  for (auto& b : Allclaimsbuttons) {
    eng::Object* button = b.get();
    if (!button || button->activeSelf()) continue;
    button->SetActive(true);
    if (ResetsButtons()) {
      eng::Tween::Cancel(*button);
      button->SetLocalScale({1, 1, 1});
    }
    // Growth starts from zero width and height but keeps the z scale. Buttons already active were
    // skipped above, so a later pass does not restart their animation.
    button->SetLocalScale({0, 0, button->localScale().z});
    eng::Tween::Scale(*button, {1, 1, 1}, kGrowSeconds).SetEase(eng::Ease::spring);
  }
}

void RotatingPanelsPopup::CloseOnWatchedVideo() {
  videoWatched_ = false;
  // The callback just sets a flag; AfterFrame acts on it later. An unrewarded video leaves the
  // popup open.
  AdManager::ShowRewardVideoFor(*this, [this](bool rewarded) { videoWatched_ = rewarded; });
}
