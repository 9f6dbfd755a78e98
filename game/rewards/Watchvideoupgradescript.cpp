/*
 * Opens the shared rotating-panel popup for the video upgrade and, on closing, tells the session
 * manager that the upgrade check is done. A watched video ends in the same close method as the
 * close button, so both ways out report back.
 */
#include "game/rewards/Watchvideoupgradescript.h"

#include "engine/core/FieldTypes.h"
#include "game/session/AdManager.h"

PE_COMPONENT(Watchvideoupgradescript, RotatingPanelsPopup) {
  t.Method("EnableWatchvideoupgradepopup", &Watchvideoupgradescript::EnableWatchvideoupgradepopup);
  t.Method("Closebuttonfunction", &Watchvideoupgradescript::Closebuttonfunction);
  t.Method("WatchvideoUpgradebuttonfunction", &Watchvideoupgradescript::WatchvideoUpgradebuttonfunction);
}

void Watchvideoupgradescript::Created() {
  Obj = this;
  RotatingPanelsPopup::Created();
}

void Watchvideoupgradescript::EnableWatchvideoupgradepopup() { Open(); }

bool Watchvideoupgradescript::Open(int /*unused*/) {
  OpenNextPanel();
  return true;
}

void Watchvideoupgradescript::Closebuttonfunction() {
  Hide();
  // Runs the continuation stored in the manager, if one is waiting; otherwise it does nothing.
  if (AdManager* ads = AdManager::instance.get()) ads->UpgradeUnlockPopupCheckDone();
}

void Watchvideoupgradescript::WatchvideoUpgradebuttonfunction() { CloseOnWatchedVideo(); }
