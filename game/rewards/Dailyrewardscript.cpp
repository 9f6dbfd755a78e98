/*
 * Connects the scene's buttons to the shared rotating-panel popup. Opening shows the next panel in
 * turn, while claiming or finishing a video hides the popup again; no coins are credited by these
 * methods.
 */
#include "game/rewards/Dailyrewardscript.h"

#include "engine/core/FieldTypes.h"
#include "engine/prefs/Prefs.h"

PE_COMPONENT(Dailyrewardscript, RotatingPanelsPopup) {
  t.Method("EnableDailyrewardpopup", &Dailyrewardscript::EnableDailyrewardpopup);
  t.Method("Open", &Dailyrewardscript::Open);
  t.Method("ClaimRewardbuttonfunction", &Dailyrewardscript::ClaimRewardbuttonfunction);
  t.Method("Watchvideorewardbuttonfunction", &Dailyrewardscript::Watchvideorewardbuttonfunction);
}

void Dailyrewardscript::Created() {
  Obj = this;
  RotatingPanelsPopup::Created();
}

void Dailyrewardscript::EnableDailyrewardpopup() {
  // Copied for readers of the field; the value does not decide whether the popup opens.
  Sessioncount = eng::prefs().GetInt("SessionCount", 0);
  Open();
}

void Dailyrewardscript::Open() { OpenNextPanel(); }

void Dailyrewardscript::ClaimRewardbuttonfunction() { Hide(); }

void Dailyrewardscript::Watchvideorewardbuttonfunction() { CloseOnWatchedVideo(); }
